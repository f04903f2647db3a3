#pragma once

#include "vendrel/calculators/ReportLines.h"
#include "vendrel/items/Recipes.h"

#include <array>
#include <cstdint>

namespace vendrel::calc {

// The counts of a merge plan for one orb of a target level:
// made[k], the orbs of level k the plan makes or uses (made[target] == 1);
// levelOneUsed[k], the level-1 orbs consumed once every orb of levels 2..k is made.
struct OrbPlanCounts {
    std::array<std::int64_t, kMaxLevel + 1> made{};
    std::array<std::int64_t, kMaxLevel + 1> levelOneUsed{};
};

constexpr OrbPlanCounts OrbPlan(int target)
{
    OrbPlanCounts plan;
    if (target < kMinLevel || target > kMaxLevel) {
        return plan;
    }
    plan.made[static_cast<std::size_t>(target)] = 1;
    for (int k = target - 1; k >= 1; --k) {
        for (int m = k + 1; m <= target; ++m) {
            plan.made[static_cast<std::size_t>(k)] +=
                OrbRecipe[static_cast<std::size_t>(m)].CountOf(k) * plan.made[static_cast<std::size_t>(m)];
        }
    }
    std::int64_t used = 0;
    for (int k = 2; k <= target; ++k) {
        used += OrbRecipe[static_cast<std::size_t>(k)].CountOf(1) * plan.made[static_cast<std::size_t>(k)];
        plan.levelOneUsed[static_cast<std::size_t>(k)] = used;
    }
    return plan;
}

// The orb report for `count` orbs of level levelIndex + 2 at `price` per
// level-1 orb: two head lines, the merge plan and the total cost. A level
// index outside 0..10 gives no lines.
ReportLines BuildOrbReport(std::int64_t price, std::int64_t count, std::int32_t levelIndex);

} // namespace vendrel::calc
