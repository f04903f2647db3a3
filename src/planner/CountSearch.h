#pragma once

#include "vendrel/numbers/Fraction.h"
#include "vendrel/solver/MergeProgram.h"

#include "vendrel/numbers/Exact.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

// The search for the count of items (or orders) whose linear relaxation a
// budget may afford: the bound from above that a budget's exact count is
// looked for below (docs/planner.md, "Budgets: money").

namespace vendrel::calc {

// How many counts a search guesses at most before it only halves. The money
// is rounded to a coin and need not be a line, so a guess can miss; a guess
// that costs more than the budget and leaves more than half of what was open
// is followed by a halving.
constexpr int kMaxCountGuesses = 12;

// The largest count in [0, high] whose relaxation `relax` (RelaxedMoneyOf)
// says may be affordable within `budget`. That is a threshold, since the
// relaxation's least money never falls as the count grows, and 0 is always
// affordable. Every count is asked of the relaxation itself, so the answer
// is the one plain halving finds; only which counts are asked is guessed.
// The least money is a convex function of the count (the optimum of a linear
// program whose right-hand side grows with it), so the line through the two
// lowest counts known to cost more than the budget, extended below them,
// stays below it: where that line comes down to the budget, every higher
// count costs more. That count is asked next. On the last straight piece of
// the money it is the answer, or one above it; halving asks 31 counts.
template <typename Relax> std::int64_t LargestRelaxedCount(std::int64_t high, std::int64_t budget, Relax relax)
{
    RelaxedMoney at = relax(high);
    if (at.mayBeAffordable) {
        return high;
    }
    std::int64_t low = 0;
    std::optional<Exact> highMoney = at.money;
    std::optional<std::pair<std::int64_t, Exact>> above; // the lowest count above `high` that pays more, and its money
    int guesses = 0;
    bool halve = false;
    while (high - low > 1) {
        const std::int64_t open = high - low;
        std::int64_t count = low + open / 2;
        const bool guess = !halve && guesses < kMaxCountGuesses && highMoney && above && above->second > *highMoney;
        if (guess) {
            // The line through the two: each count below `high` pays at least
            // `rise` / `run` less, so more than the budget until `steps` below.
            const Exact rise = above->second - *highMoney;
            const Exact run = Exact(above->first - high);
            const Exact steps = CeilOf((*highMoney - Exact(budget)) * run, rise);
            const Exact guessed = Exact(high) - steps;
            count = guessed <= Exact(low) ? low + 1 : static_cast<std::int64_t>(std::min(guessed, Exact(high - 1)));
            ++guesses;
        }
        at = relax(count);
        if (at.mayBeAffordable) {
            low = count;
        } else {
            if (highMoney && at.money) {
                above.emplace(high, *highMoney);
            } else {
                above.reset();
            }
            high = count;
            highMoney = at.money;
        }
        halve = guess && !at.mayBeAffordable && 2 * (high - low) > open;
    }
    return low;
}

} // namespace vendrel::calc
