#pragma once

#include "vendrel/calc/ReportLines.h"

#include <array>
#include <cstdint>

namespace vendrel::calc {

// One ingredient of an orb recipe: `count` orbs of `level`.
struct OrbIngredient {
    int level = 0;
    std::int64_t count = 0;
};

// What one orb of a level is merged from, ingredients from the lowest level up.
struct OrbRecipeEntry {
    std::array<OrbIngredient, 3> ingredients{};
    int size = 0;

    constexpr std::int64_t CountOf(int level) const
    {
        for (int i = 0; i < size; ++i) {
            if (ingredients[static_cast<std::size_t>(i)].level == level) {
                return ingredients[static_cast<std::size_t>(i)].count;
            }
        }
        return 0;
    }
};

// The fixed merge recipes, indexed by level (entries 0 and 1 are empty).
inline constexpr std::array<OrbRecipeEntry, kMaxLevel + 1> OrbRecipe = [] {
    std::array<OrbRecipeEntry, kMaxLevel + 1> recipe{};
    recipe[2] = {{{{1, 4}}}, 1};
    recipe[3] = {{{{1, 2}, {2, 2}}}, 2};
    recipe[4] = {{{{1, 1}, {2, 1}, {3, 2}}}, 3};
    recipe[5] = {{{{3, 1}, {4, 2}}}, 2};
    recipe[6] = {{{{3, 1}, {5, 2}}}, 2};
    for (int level = 7; level <= kMaxLevel; ++level) {
        recipe[static_cast<std::size_t>(level)] = {{{{level - 3, 1}, {level - 2, 1}, {level - 1, 1}}}, 3};
    }
    return recipe;
}();

// Level-1 orbs that one orb of each level consumes, indexed by level
// (entry 0 is unused, entry 1 is the level-1 orb itself).
inline constexpr std::array<std::int64_t, kMaxLevel + 1> OrbUnits = [] {
    std::array<std::int64_t, kMaxLevel + 1> units{};
    units[1] = 1;
    for (std::size_t level = 2; level <= kMaxLevel; ++level) {
        const OrbRecipeEntry& entry = OrbRecipe[level];
        for (int i = 0; i < entry.size; ++i) {
            const OrbIngredient& ingredient = entry.ingredients[static_cast<std::size_t>(i)];
            units[level] += ingredient.count * units[static_cast<std::size_t>(ingredient.level)];
        }
    }
    return units;
}();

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
