#include "vendrel/calc/ExactProduct.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <stdexcept>

namespace vendrel::calc {

namespace {

constexpr std::size_t kMaxFactors = 4;

// Unsigned magnitude in base 2^32, least significant limb first; wide enough
// for the product of four 64-bit magnitudes.
class Magnitude {
public:
    explicit Magnitude(std::uint64_t value)
    {
        limbs_[0] = static_cast<std::uint32_t>(value);
        limbs_[1] = static_cast<std::uint32_t>(value >> 32);
        used_ = 2;
    }

    void MultiplyBy(std::uint64_t factor)
    {
        MultiplyBySmall(static_cast<std::uint32_t>(factor >> 32), static_cast<std::uint32_t>(factor));
    }

    bool IsZero() const
    {
        return std::all_of(limbs_.begin(), limbs_.begin() + static_cast<std::ptrdiff_t>(used_),
                           [](std::uint32_t limb) { return limb == 0; });
    }

    // Divides in place and returns the remainder.
    std::uint32_t DivideBy(std::uint32_t divisor)
    {
        std::uint64_t remainder = 0;
        for (std::size_t i = used_; i-- > 0;) {
            const std::uint64_t current = (remainder << 32) | limbs_[i];
            limbs_[i] = static_cast<std::uint32_t>(current / divisor);
            remainder = current % divisor;
        }
        return static_cast<std::uint32_t>(remainder);
    }

private:
    // this = this * (high * 2^32 + low)
    void MultiplyBySmall(std::uint32_t high, std::uint32_t low)
    {
        std::array<std::uint32_t, kLimbs> result{};
        for (std::size_t i = 0; i < used_; ++i) {
            AddProductAt(result, i, limbs_[i], low);
            AddProductAt(result, i + 1, limbs_[i], high);
        }
        limbs_ = result;
        used_ = std::min(used_ + 2, kLimbs);
    }

    static constexpr std::size_t kLimbs = 2 * kMaxFactors + 1;

    static void AddProductAt(std::array<std::uint32_t, kLimbs>& result, std::size_t at, std::uint32_t a,
                             std::uint32_t b)
    {
        std::uint64_t carry = static_cast<std::uint64_t>(a) * b;
        for (std::size_t i = at; carry != 0 && i < kLimbs; ++i) {
            const std::uint64_t sum = static_cast<std::uint64_t>(result[i]) + (carry & 0xFFFFFFFFu);
            result[i] = static_cast<std::uint32_t>(sum);
            carry = (carry >> 32) + (sum >> 32);
        }
    }

    std::array<std::uint32_t, kLimbs> limbs_{};
    std::size_t used_ = 0;
};

std::uint64_t MagnitudeOf(std::int64_t value)
{
    const auto bits = static_cast<std::uint64_t>(value);
    return value < 0 ? 0 - bits : bits;
}

void AppendInt64(std::string& out, std::int64_t value)
{
    std::array<char, 24> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), result.ptr);
}

void AppendWide(std::string& out, std::span<const std::int64_t> factors)
{
    auto it = factors.begin();
    Magnitude magnitude(MagnitudeOf(*it));
    bool negative = *it < 0;
    for (++it; it != factors.end(); ++it) {
        magnitude.MultiplyBy(MagnitudeOf(*it));
        negative = negative != (*it < 0);
    }

    if (magnitude.IsZero()) {
        out += '0';
        return;
    }

    // Peel off groups of nine decimal digits, least significant first.
    constexpr std::uint32_t kGroup = 1'000'000'000;
    std::array<std::uint32_t, 10> groups{};
    std::size_t groupCount = 0;
    do {
        groups[groupCount++] = magnitude.DivideBy(kGroup);
    } while (!magnitude.IsZero());

    if (negative) {
        out += '-';
    }
    out += std::to_string(groups[groupCount - 1]);
    for (std::size_t i = groupCount - 1; i-- > 0;) {
        std::string digits = std::to_string(groups[i]);
        out.append(9 - digits.size(), '0');
        out += digits;
    }
}

} // namespace

void AppendExactProduct(std::string& out, std::span<const std::int64_t> factors)
{
    if (factors.empty() || factors.size() > kMaxFactors) {
        throw std::invalid_argument("AppendExactProduct takes one to four factors");
    }
    std::int64_t product = 1;
    for (const std::int64_t factor : factors) {
        if (__builtin_mul_overflow(product, factor, &product)) {
            AppendWide(out, factors);
            return;
        }
    }
    AppendInt64(out, product);
}

} // namespace vendrel::calc
