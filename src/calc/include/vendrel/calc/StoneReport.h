#pragma once

#include "vendrel/calc/Recipe.h"
#include "vendrel/calc/ReportLines.h"

#include <array>
#include <cstdint>

namespace vendrel::calc {

// Stones of level n - 1 merged into one stone of level n; grows by one every
// three levels: 3 for levels 2..4, 4 for 5..7, 5 for 8..10, 6 for 11..12.
constexpr std::int64_t StoneMergeRatio(int level)
{
    return 3 + (level - 2) / 3;
}

// The level from which the level-5 route is offered.
inline constexpr int kLevel5RouteFrom = 6;

// The stone recipes: one stone of level n from StoneMergeRatio(n) stones of
// level n - 1.
inline constexpr RecipeTable StoneRecipe = [] {
    RecipeTable recipe{};
    for (int level = 2; level <= kMaxLevel; ++level) {
        recipe[At(level)] = {{{{level - 1, StoneMergeRatio(level)}}}, 1};
    }
    return recipe;
}();

// Level-1 stones that one stone of each level consumes, indexed by level.
inline constexpr std::array<std::int64_t, kMaxLevel + 1> StoneUnits = UnitsFrom(StoneRecipe, 1);

// Level-5 stones that one stone of each level from 6 up consumes, indexed by
// level (0 below level 6).
inline constexpr std::array<std::int64_t, kMaxLevel + 1> Level5StoneUnits = [] {
    std::array<std::int64_t, kMaxLevel + 1> units = UnitsFrom(StoneRecipe, kLevel5RouteFrom - 1);
    units[kLevel5RouteFrom - 1] = 0;
    return units;
}();

// The stone report for `count` stones of level levelIndex + 2: the level-1
// route and, from level 6 up, the level-5 route, each with its cost. A level
// index outside 0..10 gives no lines.
ReportLines BuildStoneReport(std::int64_t priceLevel1, std::int64_t priceLevel5, std::int64_t count,
                             std::int32_t levelIndex);

} // namespace vendrel::calc
