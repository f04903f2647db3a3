#pragma once

#include <string>
#include <string_view>

namespace vendrel::platform {

// Windows-1251 ("ANSI") text to and from UTF-8, by the code page's own table:
// the one conversion of the program's text, for the driver's output and the
// windows' strings alike, the same on every system. Every byte of
// Windows-1251 but 0x98 has a character; that one becomes U+FFFD. A
// character that Windows-1251 lacks, and a byte sequence that is not UTF-8,
// becomes "?", and as many bytes as the sequence's first byte announces are
// passed over.
std::string AnsiToUtf8(std::string_view ansi);
std::string Utf8ToAnsi(std::string_view utf8);

} // namespace vendrel::platform
