#include "vendrel/numbers/ExactProduct.h"

#include "vendrel/numbers/Exact.h"

#include <stdexcept>

namespace vendrel::calc {

namespace {

constexpr std::size_t kMaxFactors = 4;

} // namespace

void AppendExactProduct(std::string& out, std::span<const std::int64_t> factors)
{
    if (factors.empty() || factors.size() > kMaxFactors) {
        throw std::invalid_argument("AppendExactProduct takes one to four factors");
    }
    // Most products of a report fit in 64 bits: multiply there first and go
    // to the exact type only when that would overflow.
    std::int64_t narrow = 1;
    bool fits = true;
    for (const std::int64_t factor : factors) {
        fits = fits && !__builtin_mul_overflow(narrow, factor, &narrow);
    }
    if (fits) {
        AppendDecimal(out, narrow);
        return;
    }
    Exact product = 1;
    for (const std::int64_t factor : factors) {
        product *= factor;
    }
    AppendDecimal(out, product);
}

} // namespace vendrel::calc
