#pragma once

#include "vendrel/calc/Recipe.h"
#include "vendrel/calc/ReportLines.h"

#include <array>
#include <cstdint>

namespace vendrel::calc {

// The fixed merge recipes, indexed by level (entries 0 and 1 are empty).
inline constexpr RecipeTable OrbRecipe = [] {
    RecipeTable recipe{};
    recipe[2] = {{{{1, 4}}}, 1};
    recipe[3] = {{{{1, 2}, {2, 2}}}, 2};
    recipe[4] = {{{{1, 1}, {2, 1}, {3, 2}}}, 3};
    recipe[5] = {{{{3, 1}, {4, 2}}}, 2};
    recipe[6] = {{{{3, 1}, {5, 2}}}, 2};
    for (int level = 7; level <= kMaxLevel; ++level) {
        recipe[At(level)] = {{{{level - 3, 1}, {level - 2, 1}, {level - 1, 1}}}, 3};
    }
    return recipe;
}();

// Level-1 orbs that one orb of each level consumes, indexed by level
// (entry 0 is unused, entry 1 is the level-1 orb itself).
inline constexpr std::array<std::int64_t, kMaxLevel + 1> OrbUnits = UnitsFrom(OrbRecipe, 1);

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
