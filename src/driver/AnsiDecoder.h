#pragma once

#include <iconv.h>

#include <string>
#include <string_view>

namespace vendrel::driver {

// Turns Windows-1251 text into UTF-8 for a terminal, through the C library's
// iconv. Every byte of Windows-1251 but 0x98 has a character; that one
// becomes U+FFFD.
class AnsiDecoder {
public:
    AnsiDecoder();
    ~AnsiDecoder();
    AnsiDecoder(const AnsiDecoder&) = delete;
    AnsiDecoder& operator=(const AnsiDecoder&) = delete;

    std::string ToUtf8(std::string_view ansi);

private:
    iconv_t converter_;
};

} // namespace vendrel::driver
