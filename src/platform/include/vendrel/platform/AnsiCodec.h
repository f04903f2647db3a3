#pragma once

#include <iconv.h>

#include <string>
#include <string_view>

namespace vendrel::platform {

// Windows-1251 ("ANSI") text to and from UTF-8, through the C library's
// iconv: the one conversion of the program's text, for the driver's output
// and the windows' strings alike. Every byte of Windows-1251 but 0x98 has a
// character; that one becomes U+FFFD. A character that Windows-1251 lacks
// becomes "?".
class AnsiCodec {
public:
    // Throws Exception when the C library has no converter for `codePage`.
    explicit AnsiCodec(const char* codePage = "WINDOWS-1251");
    ~AnsiCodec();
    AnsiCodec(const AnsiCodec&) = delete;
    AnsiCodec& operator=(const AnsiCodec&) = delete;

    std::string ToUtf8(std::string_view ansi);
    std::string FromUtf8(std::string_view utf8);

private:
    iconv_t toUtf8_;
    iconv_t fromUtf8_;
};

} // namespace vendrel::platform
