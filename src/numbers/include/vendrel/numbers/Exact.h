#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <limits>
#include <string>
#include <type_traits>

namespace vendrel::calc {

// The one exact integer type of the calculators: a sign and a 256-bit
// magnitude. Counts and prices enter as 64-bit integers; a report
// multiplies at most four of them (252 bits of magnitude) and a plan's sums
// stay far below that. The type is checked: an operation whose result would
// leave the range throws std::overflow_error instead of wrapping, a
// division by zero throws std::domain_error. Quotients are truncated toward
// zero and remainders take the dividend's sign, as the built-in integers'.
//
// The type is our own rather than a multiprecision library's: that
// library's header includes the C++ standard streams, whose set-up then ran
// at every start of the desktop program (360 KiB of memory).
class Exact {
public:
    using Limbs = std::array<std::uint64_t, 4>; // least significant first

    constexpr Exact() = default;
    // Any integer of up to 64 bits is an Exact, so that mixed arithmetic
    // reads as on integers.
    template <typename T>
    requires(std::is_integral_v<T> && sizeof(T) <= sizeof(std::uint64_t))
        // cppcheck-suppress noExplicitConstructor
        constexpr Exact(T value) // NOLINT(google-explicit-constructor)
        : magnitude_{MagnitudeOf(value), 0, 0, 0}, negative_(IsBelowZero(value))
    {
    }

    // A magnitude and a sign; a zero magnitude is never negative.
    static Exact FromMagnitude(const Limbs& magnitude, bool negative)
    {
        Exact result;
        result.magnitude_ = magnitude;
        result.negative_ = negative && (magnitude[0] | magnitude[1] | magnitude[2] | magnitude[3]) != 0;
        return result;
    }
    const Limbs& Magnitude() const { return magnitude_; }
    bool IsNegative() const { return negative_; }
    // The bits of the magnitude, up to its highest one: 0 for zero.
    std::size_t BitLength() const;

    // The value as a built-in integer; throws std::overflow_error when it
    // does not fit.
    template <typename T>
    requires(std::is_integral_v<T> && sizeof(T) <= sizeof(std::uint64_t)) explicit operator T() const
    {
        const std::uint64_t low = magnitude_[0];
        const bool narrow = IsNarrow();
        if constexpr (std::is_signed_v<T>) {
            const auto limit = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
            if (narrow && (low <= limit || (negative_ && low == limit + 1))) {
                return static_cast<T>(negative_ ? std::uint64_t{0} - low : low);
            }
        } else if (narrow && !negative_ && low <= std::numeric_limits<T>::max()) {
            return static_cast<T>(low);
        }
        ThrowOverflow();
    }

    friend Exact operator+(const Exact& a, const Exact& b) { return Sum(a, b, b.negative_); }
    friend Exact operator-(const Exact& a, const Exact& b) { return Sum(a, b, !b.negative_); }
    friend Exact operator*(const Exact& a, const Exact& b);
    friend Exact operator/(const Exact& a, const Exact& b);
    friend Exact operator%(const Exact& a, const Exact& b);
    Exact operator-() const { return FromMagnitude(magnitude_, !negative_); }
    Exact& operator+=(const Exact& other) { return *this = *this + other; }
    Exact& operator-=(const Exact& other) { return *this = *this - other; }
    Exact& operator*=(const Exact& other) { return *this = *this * other; }
    Exact& operator/=(const Exact& other) { return *this = *this / other; }

    // Limb by limb: comparing the arrays whole is a library call.
    friend bool operator==(const Exact& a, const Exact& b)
    {
        const Limbs& x = a.magnitude_;
        const Limbs& y = b.magnitude_;
        return ((x[0] ^ y[0]) | (x[1] ^ y[1]) | (x[2] ^ y[2]) | (x[3] ^ y[3])) == 0 && a.negative_ == b.negative_;
    }
    friend auto operator<=>(const Exact& a, const Exact& b) { return Compare(a, b) <=> 0; }

private:
    // Most figures of a plan fit in the lowest limb: their sums and
    // comparisons are inline, the rest out of line.
    bool IsNarrow() const { return (magnitude_[1] | magnitude_[2] | magnitude_[3]) == 0; }

    // The sum of a and of b with the sign `bNegative`: the difference is the
    // sum with b's sign turned.
    static Exact Sum(const Exact& a, const Exact& b, bool bNegative)
    {
        if (a.IsNarrow() && b.IsNarrow()) [[likely]] {
            const std::uint64_t x = a.magnitude_[0];
            const std::uint64_t y = b.magnitude_[0];
            if (a.negative_ == bNegative) {
                std::uint64_t sum = 0;
                const bool carry = __builtin_add_overflow(x, y, &sum);
                return FromMagnitude({sum, std::uint64_t{carry}, 0, 0}, a.negative_);
            }
            // Opposite signs: the larger magnitude less the smaller, with its sign.
            return x >= y ? FromMagnitude({x - y, 0, 0, 0}, a.negative_) : FromMagnitude({y - x, 0, 0, 0}, bNegative);
        }
        return WideSum(a, b, bNegative);
    }
    static Exact WideSum(const Exact& a, const Exact& b, bool bNegative);

    // Below, equal or above as a negative, zero or positive figure.
    static int Compare(const Exact& a, const Exact& b)
    {
        if (a.negative_ != b.negative_) {
            return a.negative_ ? -1 : 1;
        }
        int order = 0;
        if (a.IsNarrow() && b.IsNarrow()) [[likely]] {
            order = int(a.magnitude_[0] > b.magnitude_[0]) - int(a.magnitude_[0] < b.magnitude_[0]);
        } else {
            order = CompareMagnitudes(a.magnitude_, b.magnitude_);
        }
        return a.negative_ ? -order : order;
    }
    static int CompareMagnitudes(const Limbs& a, const Limbs& b);

    template <typename T> static constexpr bool IsBelowZero(T value)
    {
        if constexpr (std::is_signed_v<T>) {
            return value < 0;
        } else {
            return false;
        }
    }
    template <typename T> static constexpr std::uint64_t MagnitudeOf(T value)
    {
        // Unsigned negation is modular: right for the lowest value too.
        const auto bits = static_cast<std::uint64_t>(value);
        return IsBelowZero(value) ? std::uint64_t{0} - bits : bits;
    }

    [[noreturn]] static void ThrowOverflow();

    Limbs magnitude_{};
    bool negative_ = false;
};

// Signed decimal text: a minus sign for a negative value, no plus sign, no
// leading zeros, no grouping.
void AppendDecimal(std::string& out, const Exact& value);
void AppendDecimal(std::string& out, std::int64_t value);

// The decimal text on a stream, for test messages.
std::ostream& operator<<(std::ostream& out, const Exact& value);

inline std::string ToDecimal(const Exact& value)
{
    std::string text;
    AppendDecimal(text, value);
    return text;
}

} // namespace vendrel::calc
