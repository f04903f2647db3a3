#pragma once

// Random merge programs for the tests of the solver's parts: figures small
// enough to keep bases small, and some of every size.

#include "vendrel/items/Recipes.h"
#include "vendrel/solver/MergeProgram.h"

#include <cstdint>
#include <random>

namespace vendrel::test {

inline std::int64_t Figure(std::mt19937_64& random)
{
    const std::int64_t top = random() % 4 == 0 ? 2147483647 : 12;
    return std::uniform_int_distribution<std::int64_t>(0, top)(random);
}

inline calc::MergeProgram RandomProgram(std::mt19937_64& random)
{
    calc::MergeProgram program;
    program.recipes = random() % 2 == 0 ? &calc::OrbRecipe : &calc::StoneRecipe;
    program.top = std::uniform_int_distribution<int>(2, calc::kMaxLevel)(random);
    program.wanted[static_cast<std::size_t>(program.top)] = 1 + Figure(random);
    for (int level = 1; level <= program.top; ++level) {
        auto& offer = program.offers[static_cast<std::size_t>(level)];
        if (random() % 5 != 0) {
            offer.price = Figure(random);
        }
        if (random() % 2 == 0) {
            offer.owned = Figure(random);
            offer.ownedValue = Figure(random);
        }
    }
    if (random() % 3 == 0) {
        program.moneyLimit = Figure(random);
    }
    return program;
}

} // namespace vendrel::test
