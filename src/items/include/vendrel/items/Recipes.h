#pragma once

// The two item families' merge recipes, and what their items consume.

#include "vendrel/items/Recipe.h"

#include <array>
#include <cstdint>

namespace vendrel::calc {

// The dragon orbs' recipes, indexed by level (entries 0 and 1 are empty).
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

} // namespace vendrel::calc
