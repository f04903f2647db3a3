#pragma once

#include "vendrel/items/Levels.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vendrel::calc {

// One ingredient of a recipe: `count` items of `level`.
struct Ingredient {
    int level = 0;
    std::int64_t count = 0;
};

// What one item of a level is merged from, ingredients from the lowest level up.
struct Recipe {
    std::array<Ingredient, 3> ingredients{};
    int size = 0;

    constexpr std::span<const Ingredient> Items() const { return {ingredients.data(), static_cast<std::size_t>(size)}; }

    constexpr std::int64_t CountOf(int level) const
    {
        for (const Ingredient& ingredient : Items()) {
            if (ingredient.level == level) {
                return ingredient.count;
            }
        }
        return 0;
    }
};

// The recipes of one item family, indexed by level: entries 0 and 1 are
// empty, since level-1 items are never merged.
using RecipeTable = std::array<Recipe, kMaxLevel + 1>;

// Level-`from` items that one item of each level consumes when everything is
// merged up from level `from`, indexed by level; 0 for the levels below
// `from`, and for any level whose recipes reach below `from`.
constexpr std::array<std::int64_t, kMaxLevel + 1> UnitsFrom(const RecipeTable& recipes, int from)
{
    std::array<std::int64_t, kMaxLevel + 1> units{};
    units[static_cast<std::size_t>(from)] = 1;
    for (int level = from + 1; level <= kMaxLevel; ++level) {
        std::int64_t sum = 0;
        bool reachable = true;
        for (const Ingredient& ingredient : recipes[At(level)].Items()) {
            reachable = reachable && ingredient.level >= from;
            sum += ingredient.count * units[static_cast<std::size_t>(ingredient.level)];
        }
        // cppcheck-suppress containerOutOfBounds ; level runs to kMaxLevel, the last of kMaxLevel + 1 entries
        units[At(level)] = reachable ? sum : 0;
    }
    return units;
}

} // namespace vendrel::calc
