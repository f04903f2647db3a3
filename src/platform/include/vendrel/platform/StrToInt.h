#pragma once

#include <cstdint>
#include <string_view>

namespace vendrel::platform {

// Converts a field's text to a signed 32-bit integer.
//
// Accepted: leading spaces, then either an optional "+" or "-" and one or more
// decimal digits within -2147483648..2147483647, or a hexadecimal number
// introduced by "$", "x", "X", "0x" or "0X" (no sign, digits in either case)
// of at most FFFFFFFF, read as 32-bit two's complement. Nothing may follow.
//
// Anything else throws EConvertError with the message
// "'<text>' is not a valid integer value", quoting the whole text.
std::int32_t StrToInt(std::string_view text);

} // namespace vendrel::platform
