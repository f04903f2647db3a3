// Feeds any bytes to the field conversion. An accepted text must give the
// value that a plain regular-expression reading of the same rule gives; a
// rejected one must raise the exact message quoting the whole text.

#include "vendrel/platform/Exception.h"
#include "vendrel/platform/StrToInt.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>

namespace {

// Gives the value the conversion must return, or nullopt where it must raise an error.
std::optional<std::int32_t> Reference(const std::string& text)
{
    static const std::regex decimal(R"(^ *([+-]?)([0-9]+)$)");
    // Hexadecimal needs a prefix and takes no sign, so no text fits both patterns.
    static const std::regex hexadecimal(R"(^ *(\$|0x|0X|x|X)([0-9A-Fa-f]+)$)");
    std::smatch match;
    if (std::regex_match(text, match, hexadecimal)) {
        std::string digits = match[2].str();
        // Leading zeros must not count towards the length limit; the min keeps one digit when all
        // are zeros, so "000" becomes "0".
        digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
        if (digits.size() > 8) {
            return std::nullopt;
        }
        // Eight digits fill all 32 bits and wrap to negative: "$FFFFFFFF" gives -1.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16)));
    }
    if (std::regex_match(text, match, decimal)) {
        std::string digits = match[2].str();
        digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
        // More than ten digits cannot fit, and stopping here keeps stoll from overflowing.
        if (digits.size() > 10) {
            return std::nullopt;
        }
        long long value = std::stoll(digits);
        if (match[1].str() == "-") {
            // Negating in 64 bits before the range check lets "-2147483648" through.
            value = -value;
        }
        if (value < INT32_MIN || value > INT32_MAX) {
            return std::nullopt;
        }
        return static_cast<std::int32_t>(value);
    }
    return std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Built with its size, so zero bytes stay part of the text.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> expected = Reference(text);
    try {
        const std::int32_t value = vendrel::platform::StrToInt(text);
        if (!expected || *expected != value) {
            std::abort();
        }
    } catch (const vendrel::platform::EConvertError& error) {
        // An exception of another type is not caught here and ends the run too.
        if (expected || error.Message() != "'" + text + "' is not a valid integer value") {
            std::abort();
        }
    }
    return 0;
}
