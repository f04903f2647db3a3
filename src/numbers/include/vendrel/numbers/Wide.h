#pragma once

#include "vendrel/numbers/Exact.h"

#include <algorithm>
#include <bit>
#include <compare>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

namespace vendrel::calc {

// How a·b compares with c·d, below, equal or above as a negative, zero or
// positive figure.
inline int CompareProducts(const Exact& a, const Exact& b, const Exact& c, const Exact& d)
{
    const auto order = a * b <=> c * d;
    return std::is_lt(order) ? -1 : int(std::is_gt(order));
}

// A 128-bit integer whose every operation either gives the exact result or
// throws std::overflow_error: the fast first attempt of exact computations
// that fall back to Exact when a figure grows past 127 bits.
class Wide {
public:
    __extension__ using Int128 = __int128;
    __extension__ using UInt128 = unsigned __int128;

    constexpr Wide() = default;
    // An integer is a Wide, as it is an Exact.
    // cppcheck-suppress noExplicitConstructor
    constexpr Wide(std::int64_t value) : value_(value) {} // NOLINT(google-explicit-constructor)

    friend Wide operator+(Wide a, Wide b) { return Checked(__builtin_add_overflow(a.value_, b.value_, &a.value_), a); }
    friend Wide operator-(Wide a, Wide b) { return Checked(__builtin_sub_overflow(a.value_, b.value_, &a.value_), a); }
    friend Wide operator*(Wide a, Wide b) { return Checked(!Product(a, b, a.value_), a); }
    friend Wide operator/(Wide a, Wide b)
    {
        CheckDivision(a, b);
        std::int64_t x = 0;
        std::int64_t y = 0;
        if (Narrow(a, x) && Narrow(b, y) && y != -1) {
            return {x / y};
        }
        a.value_ /= b.value_;
        return a;
    }
    friend Wide operator%(Wide a, Wide b)
    {
        CheckDivision(a, b);
        // Most remainders are by a short divisor (a group's order, a
        // determinant), which 64-bit steps take where a 128-bit remainder
        // is a library call (in WebAssembly a loop over the quotient's bits).
        std::int64_t x = 0;
        std::int64_t y = 0;
        if (Narrow(b, y) && y != -1) {
            if (Narrow(a, x)) {
                return {x % y};
            }
            if (const std::uint64_t divisor = Magnitude(y); divisor >> 32 == 0) {
                return {ShortRemainder(a.value_, divisor)};
            }
        }
        a.value_ %= b.value_;
        return a;
    }
    Wide operator-() const { return Wide() - *this; }
    Wide& operator+=(Wide other) { return *this = *this + other; }
    Wide& operator-=(Wide other) { return *this = *this - other; }

    friend bool operator==(Wide a, Wide b) { return a.value_ == b.value_; }
    friend auto operator<=>(Wide a, Wide b) { return a.value_ <=> b.value_; }

    // A positive divisor made ready to divide its multiples: by multiplying
    // with the inverse of its odd part modulo 2^128, once its power of two is
    // shifted out. A pivot divides every cell of its tableau by the same
    // determinant; a 128-bit division is a library call (in WebAssembly a
    // loop over the quotient's bits), the multiplication a few instructions.
    class ExactDivisor {
    public:
        // Throws std::logic_error unless the divisor is positive.
        explicit ExactDivisor(Wide divisor) : divisor_(divisor.value_)
        {
            if (divisor.value_ <= 0) {
                throw std::logic_error("an exact divisor must be positive");
            }
            const auto magnitude = static_cast<UInt128>(divisor.value_);
            const auto low = static_cast<std::uint64_t>(magnitude);
            const auto high = static_cast<std::uint64_t>(magnitude >> 64);
            // cppcheck-suppress knownConditionTrueFalse ; a positive figure's low 64 bits can all be zero
            shift_ = low == 0 ? 64 + std::countr_zero(high) : std::countr_zero(low);
            const UInt128 odd = magnitude >> shift_;
            // Newton's step doubles the bits to which x inverts the odd
            // part o: from x·o ≡ 1 (mod 2^k) to x(2 − x·o)·o ≡ 1 (mod 2^2k).
            // (3o) xor 2 inverts it to 5 bits; four steps on 64 bits, then
            // one on 128.
            const auto oddLow = static_cast<std::uint64_t>(odd);
            std::uint64_t x = (3 * oddLow) ^ 2;
            for (int step = 0; step < 4; ++step) {
                x *= 2 - oddLow * x;
            }
            inverse_ = LowProduct(x, 2 - LowProduct(odd, x));
        }

        Wide Value() const
        {
            Wide value;
            value.value_ = divisor_;
            return value;
        }

        // top / the divisor, where top is a multiple of it (for any other
        // figure the result is meaningless). The quotient's magnitude is at
        // most top's, so it fits where top does, and the product modulo
        // 2^128 (or 2^64) is the quotient itself.
        [[gnu::always_inline]] Wide Quotient(Int128 top) const
        {
            if (const auto narrow = static_cast<std::int64_t>(top); narrow == top) {
                // A multiple of 2^shift in 64 bits is zero where shift passes 63.
                const auto odd = static_cast<std::uint64_t>(narrow >> std::min(shift_, 63));
                return {static_cast<std::int64_t>(odd * static_cast<std::uint64_t>(inverse_))};
            }
            Wide quotient;
            // Most determinants are odd: no shift, which in WebAssembly is
            // a library call.
            const Int128 odd = shift_ == 0 ? top : top >> shift_;
            quotient.value_ = static_cast<Int128>(LowProduct(static_cast<UInt128>(odd), inverse_));
            return quotient;
        }

    private:
        Int128 divisor_ = 1;
        int shift_ = 0;
        UInt128 inverse_ = 1;
    };

    // (a·b − c·d) / e, which divides exactly: the step of an
    // integer-preserving pivot. Its products may outgrow 128 bits where the
    // quotient does not; they are then taken on Exact, and only a quotient
    // beyond 128 bits throws.
    [[gnu::always_inline]] friend Wide PivotStep(Wide a, Wide b, Wide c, Wide d, const ExactDivisor& e)
    {
#if defined(__wasm__)
        // Most steps are of short figures: two products of 62 bits at most,
        // whose difference fits in 64. They take plain 64-bit arithmetic,
        // where each checked 128-bit product below is several operations in
        // WebAssembly. (The machine's own checked products are faster than
        // the test.)
        if (std::int64_t ab = 0, cd = 0; ShortProducts(a, b, c, d, 62, ab, cd)) {
            return e.Quotient(ab - cd);
        }
#endif
        Int128 ab = 0;
        Int128 cd = 0;
        Int128 top = 0;
        if (!Product(a, b, ab) || !Product(c, d, cd) || __builtin_sub_overflow(ab, cd, &top)) {
            return PivotStepOnExact(a, b, c, d, e.Value());
        }
        return e.Quotient(top);
    }

    // How a·b compares with c·d, below, equal or above as a negative, zero
    // or positive figure; on Exact where a product outgrows 128 bits.
    friend int CompareProducts(Wide a, Wide b, Wide c, Wide d)
    {
#if defined(__wasm__)
        // As in PivotStep, products short enough for 64 bits.
        if (std::int64_t ab = 0, cd = 0; ShortProducts(a, b, c, d, 63, ab, cd)) {
            return ab < cd ? -1 : int(ab > cd);
        }
#endif
        Int128 ab = 0;
        Int128 cd = 0;
        if (!Product(a, b, ab) || !Product(c, d, cd)) {
            return CompareProductsOnExact(a, b, c, d);
        }
        return ab < cd ? -1 : int(ab > cd);
    }

    // x·y in full, from products of 32-bit halves. WebAssembly multiplies
    // 64 bits at most; its 128-bit product is a library call that takes two
    // 128-bit factors, several times slower than this.
    static constexpr UInt128 HalvesProduct(std::uint64_t x, std::uint64_t y)
    {
        constexpr std::uint64_t kLow = 0xFFFFFFFFU;
        const std::uint64_t low = (x & kLow) * (y & kLow);
        const std::uint64_t middle1 = (x >> 32) * (y & kLow);
        const std::uint64_t middle2 = (x & kLow) * (y >> 32);
        const std::uint64_t high = (x >> 32) * (y >> 32);
        // Each of the three terms is below 2^64; their sum may not be.
        const UInt128 middle = UInt128{middle1} + middle2 + (low >> 32);
        return (UInt128{high} << 64) + (middle << 32) + (low & kLow);
    }

    // A bound on the length of x·y in bits, from the factors' lengths: its
    // magnitude is below 2 to this power, so at most 63 it fits in 64 bits.
    static constexpr int ProductBits(std::int64_t x, std::int64_t y)
    {
        return 128 - std::countl_zero(Magnitude(x)) - std::countl_zero(Magnitude(y));
    }

    // An Exact in the 128-bit range as a Wide; none beyond it.
    static std::optional<Wide> InRange(const Exact& value)
    {
        const Exact::Limbs& limbs = value.Magnitude();
        const UInt128 magnitude = (static_cast<UInt128>(limbs[1]) << 64) | limbs[0];
        const UInt128 limit = UInt128{1} << 127; // the magnitude of the most negative value
        const bool negative = value.IsNegative();
        if (limbs[2] != 0 || limbs[3] != 0 || magnitude > limit || (!negative && magnitude == limit)) {
            return std::nullopt;
        }
        Wide result;
        result.value_ = Signed(magnitude, negative);
        return result;
    }

    // An Exact in the 128-bit range as a Wide; throws std::overflow_error beyond it.
    static Wide FromExact(const Exact& value)
    {
        const std::optional<Wide> wide = InRange(value);
        Checked(!wide, Wide());
        return *wide;
    }

    Exact ToExact() const
    {
        const UInt128 magnitude = Magnitude(value_);
        return Exact::FromMagnitude(
            {static_cast<std::uint64_t>(magnitude), static_cast<std::uint64_t>(magnitude >> 64), 0, 0}, value_ < 0);
    }

private:
    // Whether the value fits in 64 bits, and the value so when it does. Most
    // figures do: their products and quotients then take one machine
    // instruction where 128-bit ones take a library call (always so in
    // WebAssembly). Always inline: in WebAssembly a call would keep the
    // caller's `narrow` in memory rather than in a local.
    [[gnu::always_inline]] static bool Narrow(Wide value, std::int64_t& narrow)
    {
        narrow = static_cast<std::int64_t>(value.value_);
        return narrow == value.value_;
    }

    // a·b in `product`, unless it overflows: whether it fits.
    [[gnu::always_inline]] static bool Product(Wide a, Wide b, Int128& product)
    {
        std::int64_t x = 0;
        std::int64_t y = 0;
        if (Narrow(a, x) && Narrow(b, y)) {
            // Two 64-bit factors: their product always fits in 128 bits.
#if defined(__wasm__)
            // Most often the product fits in 64 bits by the factors' lengths
            // alone, and is one 64-bit multiplication: checking a 64-bit
            // product for overflow, as below, is a 128-bit multiplication
            // here.
            product = ProductBits(x, y) <= 63 ? Int128{x * y}
                                              : Signed(UnsignedProduct(Magnitude(x), Magnitude(y)), (x < 0) != (y < 0));
#else
            // Most often it fits in 64, where it takes one instruction.
            std::int64_t narrow = 0;
            product = __builtin_mul_overflow(x, y, &narrow) ? static_cast<Int128>(x) * y : narrow;
#endif
            return true;
        }
        return WideProduct(a.value_, b.value_, product);
    }

#if defined(__wasm__)
    // a·b and c·d in `ab` and `cd` when the four are 64-bit figures and
    // ProductBits puts both products within `bits` (63 at most): whether
    // they are. Always inline, as Narrow.
    [[gnu::always_inline]] static bool ShortProducts(Wide a, Wide b, Wide c, Wide d, int bits, std::int64_t& ab,
                                                     std::int64_t& cd)
    {
        std::int64_t x = 0;
        std::int64_t y = 0;
        std::int64_t z = 0;
        std::int64_t w = 0;
        if (!Narrow(a, x) || !Narrow(b, y) || !Narrow(c, z) || !Narrow(d, w) || ProductBits(x, y) > bits ||
            ProductBits(z, w) > bits) {
            return false;
        }
        ab = x * y;
        cd = z * w;
        return true;
    }
#endif

    static UInt128 UnsignedProduct(std::uint64_t x, std::uint64_t y)
    {
#if defined(__wasm__)
        return HalvesProduct(x, y);
#else
        return static_cast<UInt128>(x) * y;
#endif
    }

    // x·y modulo 2^128. In WebAssembly from 64-bit products, where the
    // 128-bit product is a library call.
    static constexpr UInt128 LowProduct(UInt128 x, UInt128 y)
    {
#if defined(__wasm__)
        const auto xLow = static_cast<std::uint64_t>(x);
        const auto yLow = static_cast<std::uint64_t>(y);
        const std::uint64_t cross =
            static_cast<std::uint64_t>(x >> 64) * yLow + xLow * static_cast<std::uint64_t>(y >> 64);
        return HalvesProduct(xLow, yLow) + (UInt128{cross} << 64);
#else
        return x * y;
#endif
    }

    // value % divisor for a divisor below 2^32, with the dividend's sign (as
    // C++ truncates): the magnitude's remainder taken 32 bits at a time,
    // each step's dividend below 2^64.
    static std::int64_t ShortRemainder(Int128 value, std::uint64_t divisor)
    {
        const UInt128 magnitude = Magnitude(value);
        constexpr std::uint64_t kLow = 0xFFFFFFFFU;
        std::uint64_t rest = static_cast<std::uint64_t>(magnitude >> 64) % divisor;
        const auto low = static_cast<std::uint64_t>(magnitude);
        rest = ((rest << 32) | (low >> 32)) % divisor;
        rest = ((rest << 32) | (low & kLow)) % divisor;
        const auto remainder = static_cast<std::int64_t>(rest);
        return value < 0 ? -remainder : remainder;
    }

    // Unsigned arithmetic is modular: both are right for the most negative
    // value too, whose magnitude has no positive counterpart.
    static UInt128 Magnitude(Int128 value)
    {
        return value < 0 ? UInt128{0} - static_cast<UInt128>(value) : static_cast<UInt128>(value);
    }
    static constexpr std::uint64_t Magnitude(std::int64_t value)
    {
        return value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    }
    // The magnitude must be within the range for its sign.
    static Int128 Signed(UInt128 magnitude, bool negative)
    {
        return static_cast<Int128>(negative ? UInt128{0} - magnitude : magnitude);
    }

    // a·b in `product` unless it leaves the 128-bit range: whether it fits.
    // Worked out on 64-bit halves: the toolchain's own overflow check for
    // 128-bit products divides, a library call in WebAssembly that costs
    // far more than these few multiplications.
    static bool WideProduct(Int128 a, Int128 b, Int128& product)
    {
        const UInt128 x = Magnitude(a);
        const UInt128 y = Magnitude(b);
        const auto xHigh = static_cast<std::uint64_t>(x >> 64);
        const auto yHigh = static_cast<std::uint64_t>(y >> 64);
        if (xHigh != 0 && yHigh != 0) {
            return false; // at least 2^128
        }
        const auto xLow = static_cast<std::uint64_t>(x);
        const auto yLow = static_cast<std::uint64_t>(y);
        // One of the two cross products is zero: only the other is taken.
        const UInt128 cross = xHigh != 0 ? UnsignedProduct(xHigh, yLow) : UnsignedProduct(xLow, yHigh);
        if ((cross >> 64) != 0) {
            return false;
        }
        const UInt128 low = UnsignedProduct(xLow, yLow);
        const UInt128 magnitude = low + (cross << 64);
        if (magnitude < low) {
            return false; // carried out of 128 bits
        }
        const bool negative = (a < 0) != (b < 0);
        if (magnitude > (UInt128{1} << 127) - (negative ? 0 : 1)) {
            return false;
        }
        product = Signed(magnitude, negative);
        return true;
    }

    // The rare paths of PivotStep and CompareProducts, kept out of line so
    // that the common ones stay small enough to inline into the loops.
    [[gnu::noinline]] static Wide PivotStepOnExact(Wide a, Wide b, Wide c, Wide d, Wide e)
    {
        return FromExact((a.ToExact() * b.ToExact() - c.ToExact() * d.ToExact()) / e.ToExact());
    }
    [[gnu::noinline]] static int CompareProductsOnExact(Wide a, Wide b, Wide c, Wide d)
    {
        return CompareProducts(a.ToExact(), b.ToExact(), c.ToExact(), d.ToExact());
    }

    // The checks inline into every operation; the throws, kept out of
    // line, do not.
    static Wide Checked(bool overflowed, Wide result)
    {
        if (overflowed) [[unlikely]] {
            ThrowOverflow();
        }
        return result;
    }
    [[noreturn, gnu::cold, gnu::noinline]] static void ThrowOverflow()
    {
        throw std::overflow_error("128-bit overflow");
    }

    // A zero divisor, and the one quotient that leaves the range: the most
    // negative value by -1.
    static void CheckDivision(Wide a, Wide b)
    {
        if (b.value_ == 0) [[unlikely]] {
            ThrowDivisionByZero();
        }
        constexpr auto kHighest = static_cast<Int128>(~UInt128{0} >> 1);
        Checked(b.value_ == -1 && a.value_ == -kHighest - 1, a);
    }
    [[noreturn, gnu::cold, gnu::noinline]] static void ThrowDivisionByZero()
    {
        throw std::domain_error("division by zero");
    }

    Int128 value_ = 0;
};

inline Exact ToExact(const Wide& value)
{
    return value.ToExact();
}

inline const Exact& ToExact(const Exact& value)
{
    return value;
}

// The pivot step of Wide's, on Exact.
inline Exact PivotStep(const Exact& a, const Exact& b, const Exact& c, const Exact& d, const Exact& e)
{
    Exact top = a * b - c * d;
    return e == 1 ? top : Exact(top / e);
}

// What the pivot steps of a tableau on `Num` divide by: a determinant made
// ready for Wide's, a copy of the determinant for Exact's.
inline Wide::ExactDivisor DivisorOf(Wide determinant)
{
    return Wide::ExactDivisor(determinant);
}
inline Exact DivisorOf(const Exact& determinant)
{
    return determinant;
}
// Its type, for the steps that take one made by their caller.
template <typename Num> using DivisorOn = decltype(DivisorOf(std::declval<const Num&>()));

} // namespace vendrel::calc
