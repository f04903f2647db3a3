#include "vendrel/numbers/Exact.h"

#include "vendrel/numbers/Wide.h"

#include <array>
#include <bit>
#include <charconv>
#include <limits>
#include <ostream>
#include <stdexcept>

namespace vendrel::calc {

namespace {

using Limbs = Exact::Limbs;
using UInt128 = Wide::UInt128;
constexpr std::size_t kLimbs = std::tuple_size_v<Limbs>;
constexpr std::size_t kLimbBits = 64;

UInt128 LimbProduct(std::uint64_t x, std::uint64_t y)
{
#if defined(__wasm__)
    return Wide::HalvesProduct(x, y);
#else
    return static_cast<UInt128>(x) * y;
#endif
}

// Below, equal or above as a negative, zero or positive figure.
int MagnitudeOrder(const Limbs& a, const Limbs& b)
{
    for (std::size_t i = kLimbs; i-- > 0;) {
        if (a[i] != b[i]) {
            return a[i] < b[i] ? -1 : 1;
        }
    }
    return 0;
}

// a + b in `sum`, unless it carries out of the top limb: whether it fits.
bool AddMagnitudes(const Limbs& a, const Limbs& b, Limbs& sum)
{
    bool carry = false;
    for (std::size_t i = 0; i < kLimbs; ++i) {
        std::uint64_t partial = 0;
        const bool first = __builtin_add_overflow(a[i], b[i], &partial);
        const bool second = __builtin_add_overflow(partial, std::uint64_t{carry}, &sum[i]);
        carry = first || second;
    }
    return !carry;
}

// a − b, for a at least b.
Limbs SubtractMagnitudes(const Limbs& a, const Limbs& b)
{
    Limbs difference{};
    bool borrow = false;
    for (std::size_t i = 0; i < kLimbs; ++i) {
        std::uint64_t partial = 0;
        const bool first = __builtin_sub_overflow(a[i], b[i], &partial);
        const bool second = __builtin_sub_overflow(partial, std::uint64_t{borrow}, &difference[i]);
        borrow = first || second;
    }
    return difference;
}

// a · b in `product`, unless it outgrows the limbs: whether it fits.
bool MultiplyMagnitudes(const Limbs& a, const Limbs& b, Limbs& product)
{
    product = {};
    for (std::size_t i = 0; i < kLimbs; ++i) {
        if (a[i] == 0) {
            continue;
        }
        // Limb i of a times limb j of b lands at i + j; beyond the top limb
        // only zeros may land, and nothing may carry out.
        std::uint64_t carry = 0;
        for (std::size_t j = 0; i + j < kLimbs; ++j) {
            // At most (2^64 − 1)² + 2·(2^64 − 1) = 2^128 − 1: no wrap.
            const UInt128 term = LimbProduct(a[i], b[j]) + product[i + j] + carry;
            product[i + j] = static_cast<std::uint64_t>(term);
            carry = static_cast<std::uint64_t>(term >> kLimbBits);
        }
        if (carry != 0) {
            return false;
        }
        for (std::size_t j = kLimbs - i; j < kLimbs; ++j) {
            if (b[j] != 0) {
                return false;
            }
        }
    }
    return true;
}

std::size_t BitLength(const Limbs& value)
{
    for (std::size_t i = kLimbs; i-- > 0;) {
        if (value[i] != 0) {
            return i * kLimbBits + static_cast<std::size_t>(std::bit_width(value[i]));
        }
    }
    return 0;
}

// value · 2^shift, for a shift that keeps every bit.
Limbs ShiftLeft(const Limbs& value, std::size_t shift)
{
    const std::size_t limbs = shift / kLimbBits;
    const std::size_t bits = shift % kLimbBits;
    Limbs shifted{};
    for (std::size_t i = kLimbs; i-- > limbs;) {
        shifted[i] = value[i - limbs] << bits;
        if (bits != 0 && i > limbs) {
            shifted[i] |= value[i - limbs - 1] >> (kLimbBits - bits);
        }
    }
    return shifted;
}

Limbs HalveMagnitude(const Limbs& value)
{
    Limbs half{};
    for (std::size_t i = 0; i < kLimbs; ++i) {
        half[i] = value[i] >> 1U;
        if (i + 1 < kLimbs) {
            half[i] |= value[i + 1] << (kLimbBits - 1);
        }
    }
    return half;
}

// The quotient and remainder of a by a nonzero b.
void DivideMagnitudes(const Limbs& a, const Limbs& b, Limbs& quotient, Limbs& remainder)
{
    quotient = {};
    remainder = a;
    if (MagnitudeOrder(a, b) < 0) {
        return;
    }
    if (BitLength(b) <= kLimbBits) {
        // A one-limb divisor: long division a limb at a time, each step a
        // two-limb figure whose quotient fits in one limb.
        const std::uint64_t divisor = b[0];
        UInt128 rest = 0;
        for (std::size_t i = kLimbs; i-- > 0;) {
            const UInt128 current = (rest << kLimbBits) | a[i];
            quotient[i] = static_cast<std::uint64_t>(current / divisor);
            rest = current % divisor;
        }
        remainder = {static_cast<std::uint64_t>(rest), 0, 0, 0};
        return;
    }
    // Wider divisors: a bit of the quotient at a time, from the highest
    // place where the divisor fits. Such divisions are rare (the exact
    // pivots of very large plans) and the quotients short.
    const std::size_t top = BitLength(a) - BitLength(b);
    Limbs shifted = ShiftLeft(b, top);
    for (std::size_t place = top + 1; place-- > 0;) {
        if (MagnitudeOrder(remainder, shifted) >= 0) {
            remainder = SubtractMagnitudes(remainder, shifted);
            quotient[place / kLimbBits] |= std::uint64_t{1} << (place % kLimbBits);
        }
        shifted = HalveMagnitude(shifted);
    }
}

const Limbs& NonzeroDivisor(const Exact& divisor)
{
    if (divisor == 0) [[unlikely]] {
        throw std::domain_error("division by zero");
    }
    return divisor.Magnitude();
}

} // namespace

std::size_t Exact::BitLength() const
{
    return vendrel::calc::BitLength(magnitude_);
}

void Exact::ThrowOverflow()
{
    throw std::overflow_error("256-bit overflow");
}

Exact Exact::WideSum(const Exact& a, const Exact& b, bool bNegative)
{
    if (a.negative_ == bNegative) {
        Limbs sum{};
        if (!AddMagnitudes(a.magnitude_, b.magnitude_, sum)) [[unlikely]] {
            ThrowOverflow();
        }
        return FromMagnitude(sum, a.negative_);
    }
    // Opposite signs: the larger magnitude less the smaller, with its sign.
    return MagnitudeOrder(a.magnitude_, b.magnitude_) >= 0
               ? FromMagnitude(SubtractMagnitudes(a.magnitude_, b.magnitude_), a.negative_)
               : FromMagnitude(SubtractMagnitudes(b.magnitude_, a.magnitude_), bNegative);
}

Exact operator*(const Exact& a, const Exact& b)
{
    const bool negative = a.negative_ != b.negative_;
    if (a.IsNarrow() && b.IsNarrow()) [[likely]] {
        const UInt128 product = LimbProduct(a.magnitude_[0], b.magnitude_[0]);
        return Exact::FromMagnitude(
            {static_cast<std::uint64_t>(product), static_cast<std::uint64_t>(product >> kLimbBits), 0, 0}, negative);
    }
    Limbs product{};
    if (!MultiplyMagnitudes(a.magnitude_, b.magnitude_, product)) [[unlikely]] {
        Exact::ThrowOverflow();
    }
    return Exact::FromMagnitude(product, negative);
}

Exact operator/(const Exact& a, const Exact& b)
{
    Limbs quotient{};
    Limbs remainder{};
    DivideMagnitudes(a.magnitude_, NonzeroDivisor(b), quotient, remainder);
    return Exact::FromMagnitude(quotient, a.negative_ != b.negative_);
}

Exact operator%(const Exact& a, const Exact& b)
{
    Limbs quotient{};
    Limbs remainder{};
    DivideMagnitudes(a.magnitude_, NonzeroDivisor(b), quotient, remainder);
    return Exact::FromMagnitude(remainder, a.negative_);
}

int Exact::CompareMagnitudes(const Limbs& a, const Limbs& b)
{
    return MagnitudeOrder(a, b);
}

void AppendDecimal(std::string& out, std::int64_t value)
{
    std::array<char, 24> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), result.ptr);
}

void AppendDecimal(std::string& out, const Exact& value)
{
    if (value >= std::numeric_limits<std::int64_t>::min() && value <= std::numeric_limits<std::int64_t>::max()) {
        AppendDecimal(out, static_cast<std::int64_t>(value));
        return;
    }
    // Wider values go out in chunks of 18 digits, most significant first.
    constexpr std::int64_t kChunk = 1'000'000'000'000'000'000;
    constexpr std::size_t kChunkDigits = 18;
    Limbs rest = value.Magnitude();
    const Limbs chunkDivisor = {static_cast<std::uint64_t>(kChunk), 0, 0, 0};
    std::array<std::int64_t, 16> chunks{}; // 2^256 has 78 digits: 5 chunks
    std::size_t count = 0;
    while (MagnitudeOrder(rest, chunkDivisor) >= 0) {
        Limbs quotient{};
        Limbs remainder{};
        DivideMagnitudes(rest, chunkDivisor, quotient, remainder);
        chunks.at(count++) = static_cast<std::int64_t>(remainder[0]);
        rest = quotient;
    }
    if (value.IsNegative()) {
        out += '-';
    }
    AppendDecimal(out, static_cast<std::int64_t>(rest[0]));
    while (count > 0) {
        std::array<char, kChunkDigits> digits{};
        const std::int64_t chunk = chunks.at(--count);
        const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), chunk);
        const auto written = static_cast<std::size_t>(result.ptr - digits.data());
        out.append(kChunkDigits - written, '0');
        out.append(digits.data(), written);
    }
}

std::ostream& operator<<(std::ostream& out, const Exact& value)
{
    return out << ToDecimal(value);
}

} // namespace vendrel::calc
