/*
 * Converts a whole text in a single iconv call into a buffer sized in advance, and turns each
 * iconv failure it detects into an exception.
 */
#include "Recode.h"

#include <iconv.h>

#include <cerrno>
#include <memory>
#include <stdexcept>
#include <system_error>

namespace vendrel::test {

std::string Recode(std::string_view text, const char* from, const char* to)
{
    iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1)) { // NOLINT: iconv's failure value
        throw std::system_error(errno, std::generic_category(), "iconv_open");
    }
    // Closes the converter on every way out, including the throw below.
    const std::unique_ptr<void, int (*)(iconv_t)> closer(converter, iconv_close);

    // Allows four output bytes per input byte plus four spare; the unused rest is cut off at the
    // end.
    std::string out(text.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(text.data()); // NOLINT: iconv does not write through it
    std::size_t inLeft = text.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    if (iconv(converter, &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
        throw std::runtime_error("iconv cannot recode the text");
    }
    out.resize(out.size() - outLeft);
    return out;
}

} // namespace vendrel::test
