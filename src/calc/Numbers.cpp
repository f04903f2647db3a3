/*
 * Turns decimal text into range-checked integers and words the accepted range for messages,
 * treating bad input as an empty result.
 */
#include "vendrel/calc/Numbers.h"

namespace vendrel::calc {

std::optional<std::int64_t> ParseNumberIn(std::string_view text, NumberRange range)
{
    if (text.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        // The check after each digit bounds the next multiplication: with high 999, "12345" stops
        // at 1234. Leading zeros pass.
        value = value * 10 + (c - '0');
        if (value > range.high) {
            return std::nullopt;
        }
    }
    if (value < range.low) {
        return std::nullopt;
    }
    return value;
}

std::string DescribeNumbers(NumberRange range)
{
    return "plain decimal digits from " + std::to_string(range.low) + " to " + std::to_string(range.high);
}

std::optional<std::int64_t> ParsePlanNumber(std::string_view text)
{
    return ParseNumberIn(text, kPlanNumbers);
}

} // namespace vendrel::calc
