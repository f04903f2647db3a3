#pragma once

#include <boost/multiprecision/cpp_int.hpp>

#include <cstdint>
#include <string>

namespace vendrel::calc {

// The one exact integer type of the calculators. Counts and prices enter as
// 64-bit integers; a report multiplies at most four of them (252 bits of
// magnitude) and a plan's sums stay far below that. The type is checked: an
// operation that would leave its range throws std::overflow_error instead of
// wrapping.
using Exact = boost::multiprecision::checked_int256_t;

// Signed decimal text: a minus sign for a negative value, no plus sign, no
// leading zeros, no grouping.
void AppendDecimal(std::string& out, const Exact& value);
void AppendDecimal(std::string& out, std::int64_t value);

inline std::string ToDecimal(const Exact& value)
{
    std::string text;
    AppendDecimal(text, value);
    return text;
}

} // namespace vendrel::calc
