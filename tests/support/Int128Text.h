#pragma once

#include <string>

namespace vendrel::test {

// __extension__ keeps -Wpedantic quiet and takes only a typedef.
__extension__ typedef __int128 Int128;           // NOLINT(modernize-use-using)
__extension__ typedef unsigned __int128 UInt128; // NOLINT(modernize-use-using)

// Decimal text of a 128-bit value, written independently of the library's
// own formatting.
inline std::string Int128Text(Int128 value)
{
    if (value == 0) {
        return "0";
    }
    const bool negative = value < 0;
    UInt128 magnitude = negative ? 0 - static_cast<UInt128>(value) : static_cast<UInt128>(value);
    std::string digits;
    while (magnitude != 0) {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
        magnitude /= 10;
    }
    return negative ? "-" + digits : digits;
}

} // namespace vendrel::test
