#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

namespace vendrel::calc {

// Appends the signed decimal text of the exact product of the factors: a minus
// sign for a negative value, no plus sign, no leading zeros, no grouping.
// Products that leave the 64-bit range are still written exactly; at most
// four factors are taken, which covers every number of a report.
void AppendExactProduct(std::string& out, std::span<const std::int64_t> factors);

inline void AppendExactProduct(std::string& out, std::initializer_list<std::int64_t> factors)
{
    AppendExactProduct(out, std::span(factors.begin(), factors.size()));
}

// The same text as a string of its own.
inline std::string ExactProduct(std::span<const std::int64_t> factors)
{
    std::string text;
    AppendExactProduct(text, factors);
    return text;
}

inline std::string ExactProduct(std::initializer_list<std::int64_t> factors)
{
    return ExactProduct(std::span(factors.begin(), factors.size()));
}

} // namespace vendrel::calc
