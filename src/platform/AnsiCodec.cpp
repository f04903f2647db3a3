#include "vendrel/platform/AnsiCodec.h"

#include "vendrel/platform/Exception.h"

#include <cerrno>

namespace vendrel::platform {

namespace {

const iconv_t kInvalid = reinterpret_cast<iconv_t>(-1); // NOLINT: iconv's own failure value
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

iconv_t Open(const char* to, const char* from, const char* codePage)
{
    const iconv_t converter = iconv_open(to, from);
    if (converter == kInvalid) {
        throw Exception(std::string("the system has no ") + codePage + " text converter, which every report needs");
    }
    return converter;
}

// Converts all of `in`; where a byte sequence has no counterpart, appends
// `replacement` and skips `skip(in)` bytes.
template <typename Skip>
std::string Convert(iconv_t converter, std::string_view in, std::string_view replacement, Skip skip)
{
    std::string out;
    out.reserve(in.size() * 2);
    char buffer[256];
    char* next = const_cast<char*>(in.data()); // NOLINT: iconv takes a non-const pointer it does not write through
    std::size_t left = in.size();
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    while (left > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(converter, &next, &left, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
            out += replacement;
            const std::size_t skipped = std::min(left, skip(std::string_view(next, left)));
            next += skipped;
            left -= skipped;
        }
    }
    return out;
}

// The length of the UTF-8 sequence that starts `text` (1 for a stray byte).
std::size_t SequenceLength(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text.front());
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return length;
}

} // namespace

AnsiCodec::AnsiCodec(const char* codePage) : toUtf8_(Open("UTF-8", codePage, codePage)), fromUtf8_(kInvalid)
{
    try {
        fromUtf8_ = Open(codePage, "UTF-8", codePage);
    } catch (...) {
        iconv_close(toUtf8_);
        throw;
    }
}

AnsiCodec::~AnsiCodec()
{
    iconv_close(toUtf8_);
    iconv_close(fromUtf8_);
}

std::string AnsiCodec::ToUtf8(std::string_view ansi)
{
    return Convert(toUtf8_, ansi, kReplacement, [](std::string_view) { return std::size_t{1}; });
}

std::string AnsiCodec::FromUtf8(std::string_view utf8)
{
    return Convert(fromUtf8_, utf8, "?", SequenceLength);
}

} // namespace vendrel::platform
