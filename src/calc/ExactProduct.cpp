/*
 * Multiplies 64-bit factors in Exact and appends the product in decimal.
 */
#include "vendrel/calc/ExactProduct.h"

#include "vendrel/calc/Exact.h"

#include <stdexcept>

namespace vendrel::calc {

namespace {

// Four factors of magnitude 2^63 reach 2^252, within the 2^256 AppendDecimal reckons with.
constexpr std::size_t kMaxFactors = 4;

} // namespace

void AppendExactProduct(std::string& out, std::span<const std::int64_t> factors)
{
    // Thrown before anything is appended, so `out` stays unchanged.
    if (factors.empty() || factors.size() > kMaxFactors) {
        throw std::invalid_argument("AppendExactProduct takes one to four factors");
    }
    Exact product = 1;
    for (const std::int64_t factor : factors) {
        product *= factor;
    }
    AppendDecimal(out, product);
}

} // namespace vendrel::calc
