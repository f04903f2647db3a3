/*
 * Converts text to a 32-bit integer, in decimal with an optional sign or in hexadecimal after "$",
 * "x" or "0x". Parse picks the form and ReadDigits does the reading in 64 bits; an empty result at
 * any step ends in StrToInt as an EConvertError quoting the whole text.
 */
#include "vendrel/platform/StrToInt.h"

#include "vendrel/platform/Exception.h"

#include <optional>
#include <string>

namespace vendrel::platform {

namespace {

constexpr std::int64_t kMaxMagnitudeNegative = 2147483648LL;
constexpr std::int64_t kMaxPositive = 2147483647LL;
constexpr std::int64_t kMaxHex = 0xFFFFFFFFLL;

std::optional<int> HexDigitValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return std::nullopt;
}

// Reads all of `digits` in `base`; fails on an empty run, a stray character
// or a value above `limit`.
std::optional<std::int64_t> ReadDigits(std::string_view digits, int base, std::int64_t limit)
{
    if (digits.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (const char c : digits) {
        const std::optional<int> digit = HexDigitValue(c);
        if (!digit || *digit >= base) {
            return std::nullopt;
        }
        // Testing the limit after each digit keeps the value small enough that the next
        // multiplication cannot overflow, however long the text.
        value = value * base + *digit;
        if (value > limit) {
            return std::nullopt;
        }
    }
    return value;
}

std::optional<std::int32_t> Parse(std::string_view text)
{
    // Leading blanks are skipped; a trailing one counts as a stray character and fails.
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view rest = text.substr(start);

    std::size_t hexPrefix = 0;
    if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X')) {
        hexPrefix = 1;
    } else if (rest.starts_with("0x") || rest.starts_with("0X")) {
        hexPrefix = 2;
    }
    if (hexPrefix > 0) {
        const std::optional<std::int64_t> value = ReadDigits(rest.substr(hexPrefix), 16, kMaxHex);
        if (!value) {
            return std::nullopt;
        }
        // Hexadecimal fills all 32 bits, so the upper half wraps to negative: "$FFFFFFFF" gives
        // -1.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(*value));
    }

    // A sign is looked for after the hexadecimal prefixes, so "-$10" fails at the "$".
    const bool negative = rest.starts_with('-');
    if (negative || rest.starts_with('+')) {
        rest.remove_prefix(1);
    }
    // The negative side reaches one further, so "-2147483648" is accepted and "2147483648" is not.
    const std::optional<std::int64_t> magnitude = ReadDigits(rest, 10, negative ? kMaxMagnitudeNegative : kMaxPositive);
    if (!magnitude) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -*magnitude : *magnitude);
}

} // namespace

std::int32_t StrToInt(std::string_view text)
{
    if (const std::optional<std::int32_t> value = Parse(text)) {
        return *value;
    }
    throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
}

} // namespace vendrel::platform
