#pragma once

// What one item of each level costs at market prices by the cheapest way:
// bought, or merged from items so priced.

#include "vendrel/items/Recipe.h"
#include "vendrel/numbers/Exact.h"

#include <array>
#include <cstdint>
#include <optional>

namespace vendrel::calc {

// Per-level tables, indexed by level (entry 0 unused).
using Prices = std::array<std::optional<std::int64_t>, kMaxLevel + 1>;

enum class Source { Buy, Merge };

// The cheapest cost of one item of a level at market prices, and whether the
// items of the level are bought (the price is at most the merge cost; ties
// buy, since that means fewer merges) or merged. `cost` is none
// when the level can be neither bought nor merged from what can be bought;
// `mergeCost` is none at level 1 and wherever merging cannot be priced.
struct UnitCost {
    std::optional<Exact> cost;
    std::optional<Exact> mergeCost;
    Source source = Source::Buy;
};
using UnitCosts = std::array<UnitCost, kMaxLevel + 1>;

// Each level's cheapest cost of one item at `prices` by the recipes.
UnitCosts CheapestUnitCosts(const RecipeTable& recipes, const Prices& prices);

} // namespace vendrel::calc
