/*
 * Converts Windows-1251 text to UTF-8 through one iconv descriptor, opened by the constructor,
 * reused by each ToUtf8 call and closed by the destructor. Since calls share the descriptor's
 * state, two threads must not use one object at once.
 */
#include "AnsiDecoder.h"

#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace vendrel::driver {

namespace {

const iconv_t kInvalid = reinterpret_cast<iconv_t>(-1); // NOLINT: iconv's own failure value
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

} // namespace

AnsiDecoder::AnsiDecoder() : converter_(iconv_open("UTF-8", "WINDOWS-1251"))
{
    if (converter_ == kInvalid) {
        throw std::system_error(errno, std::generic_category(), "iconv_open WINDOWS-1251");
    }
}

AnsiDecoder::~AnsiDecoder()
{
    iconv_close(converter_);
}

std::string AnsiDecoder::ToUtf8(std::string_view ansi)
{
    std::string out;
    out.reserve(ansi.size() * 2);
    char buffer[256];
    char* in = const_cast<char*>(ansi.data()); // NOLINT: iconv takes a non-const pointer it does not write through
    std::size_t inLeft = ansi.size();
    // Null arguments return the shared descriptor to its initial state before new text.
    iconv(converter_, nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(converter_, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        // E2BIG only means the buffer filled: `in` has advanced, so the next round continues
        // there. After another failure, skipping one byte keeps the loop moving.
        if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
            out += kReplacement; // a byte with no character
            ++in;
            --inLeft;
        }
    }
    return out;
}

} // namespace vendrel::driver
