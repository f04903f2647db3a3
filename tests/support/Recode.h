#pragma once

#include <string>
#include <string_view>

namespace vendrel::test {

// Recodes text between two encodings with the C library's iconv; throws on
// a character that the target encoding lacks.
std::string Recode(std::string_view text, const char* from, const char* to);

inline std::string Utf8ToAnsi(std::string_view utf8)
{
    return Recode(utf8, "UTF-8", "WINDOWS-1251");
}

inline std::string AnsiToUtf8(std::string_view ansi)
{
    return Recode(ansi, "WINDOWS-1251", "UTF-8");
}

} // namespace vendrel::test
