#pragma once

// Whole parts of the fraction a / b (b > 0) of the solver's integer types.
// C++ division truncates toward zero, which rounds a negative fraction the
// wrong way for a floor and a positive one the wrong way for a ceiling.

namespace vendrel::calc {

template <typename Num> Num FloorOf(const Num& a, const Num& b)
{
    const Num quotient = a / b;
    return quotient * b != a && a < 0 ? quotient - Num(1) : quotient;
}

template <typename Num> Num CeilOf(const Num& a, const Num& b)
{
    const Num quotient = a / b;
    return quotient * b != a && a > 0 ? quotient + Num(1) : quotient;
}

template <typename Num> bool IsWhole(const Num& a, const Num& b)
{
    return a % b == 0;
}

} // namespace vendrel::calc
