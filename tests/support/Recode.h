#pragma once

#include <string>
#include <string_view>
#include <vector>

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

// Report lines, as the calculators return them, in UTF-8.
inline std::vector<std::string> AnsiLinesToUtf8(const std::vector<std::string>& lines)
{
    std::vector<std::string> decoded;
    decoded.reserve(lines.size());
    for (const std::string& line : lines) {
        decoded.push_back(AnsiToUtf8(line));
    }
    return decoded;
}

} // namespace vendrel::test
