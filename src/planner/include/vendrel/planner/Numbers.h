#pragma once

// The numbers the planner takes, the one rule every front end reads them by,
// and what a new plan starts with.

#include "vendrel/items/Levels.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vendrel::calc {

// The largest count, price, owned count, sale value or budget the planner takes.
inline constexpr std::int64_t kMaxPlanInput = 2147483647;

// The numbers the commands and the page take, each written as plain decimal
// digits (leading zeros allowed; no sign, blanks or hex) within a range.
struct NumberRange {
    std::int64_t low = 0;
    std::int64_t high = 0;
};
inline constexpr NumberRange kTargetLevels{kMinLevel, kMaxLevel};   // a level planned, wanted or reported
inline constexpr NumberRange kItemLevels{kMinItemLevel, kMaxLevel}; // the level of a price, owned count or sale value
inline constexpr NumberRange kPlanNumbers{0, kMaxPlanInput}; // counts, prices, owned counts, sale values, budgets

// The number `text` writes, when it is plain decimal digits within `range`.
std::optional<std::int64_t> ParseNumberIn(std::string_view text, NumberRange range);

// How a number of `range` is written: "plain decimal digits from 2 to 12".
std::string DescribeNumbers(NumberRange range);

// A count, price, owned count, sale value or budget: ParseNumberIn with
// kPlanNumbers.
std::optional<std::int64_t> ParsePlanNumber(std::string_view text);

// The blanks a form may show around a number or between its digit groups
// (UTF-8): space, tab, no-break space, thin space, narrow no-break space.
inline constexpr std::array<std::string_view, 5> kTypedBlanks = {" ", "\t", "\u00A0", "\u2009", "\u202F"};

// A number as a player types it into a form, and as the forms show it:
// ParseNumberIn's digits, optionally grouped by three ("1 000 000") with
// spaces, no-break spaces (U+00A0, U+202F) or thin spaces (U+2009), with
// blanks of those kinds or tabs around it. The command line and links keep
// to plain digits.
std::optional<std::int64_t> ParseTypedNumber(std::string_view text, NumberRange range);

// What a new planner starts with: a level-7 orb, one of it, level 1 at 1 000.
struct PlanDefaults {
    std::string_view family = "orb";
    int level = 7;
    std::int64_t count = 1;
    int pricedLevel = 1;
    std::int64_t price = 1000;
};
inline constexpr PlanDefaults kPlanDefaults{};

} // namespace vendrel::calc
