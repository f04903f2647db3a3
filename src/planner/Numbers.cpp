#include "vendrel/planner/Numbers.h"

#include <array>

namespace vendrel::calc {

namespace {

// The length of the blank `text` starts with, 0 when it starts otherwise.
std::size_t BlankAt(std::string_view text)
{
    for (const std::string_view blank : kTypedBlanks) {
        if (text.starts_with(blank)) {
            return blank.size();
        }
    }
    return 0;
}

// The length of the blank `text` ends with, 0 when it ends otherwise.
std::size_t BlankBefore(std::string_view text)
{
    for (const std::string_view blank : kTypedBlanks) {
        if (text.ends_with(blank)) {
            return blank.size();
        }
    }
    return 0;
}

} // namespace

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

std::optional<std::int64_t> ParseTypedNumber(std::string_view text, NumberRange range)
{
    while (const std::size_t blank = BlankAt(text)) {
        text.remove_prefix(blank);
    }
    while (const std::size_t blank = BlankBefore(text)) {
        text.remove_suffix(blank);
    }
    std::string digits;
    std::size_t group = 0; // digits since the last separator
    bool grouped = false;
    while (!text.empty()) {
        if (const std::size_t blank = BlankAt(text)) {
            // A separator follows a first group of one to three digits or a
            // later group of exactly three, and is followed by a digit.
            if (group == 0 || group > 3 || (grouped && group != 3) || text.front() == '\t') {
                return std::nullopt;
            }
            text.remove_prefix(blank);
            grouped = true;
            group = 0;
            continue;
        }
        if (text.front() < '0' || text.front() > '9') {
            return std::nullopt;
        }
        digits += text.front();
        text.remove_prefix(1);
        ++group;
    }
    if (grouped && group != 3) {
        return std::nullopt;
    }
    return ParseNumberIn(digits, range);
}

} // namespace vendrel::calc
