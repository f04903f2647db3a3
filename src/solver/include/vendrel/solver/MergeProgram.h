#pragma once

// The planner's integer program and its exact solver (docs/planner.md).
//
// At every level k of 1..T (T the highest level wanted), u(k) owned items
// are used (at most those owned), b(k) are bought (only where k has a price)
// and m(k) are merged (k >= 2), so that u(k) + b(k) + m(k) = need(k), where
// need(k) = want(k) + what the merges above k consume of k. A plan is ranked
// first by the level-1 items it lacks (only when level 1 has no price), then
// by its cost (the purchases plus the sale value of the owned items used),
// then by its number of merges. With a money limit, only plans whose
// purchases cost at most the limit count.

#include "vendrel/items/Recipe.h"
#include "vendrel/numbers/Exact.h"

#include <array>
#include <cstdint>
#include <optional>

namespace vendrel::calc {

// What one level offers a plan.
struct LevelOffer {
    std::optional<std::int64_t> price; // none: it cannot be bought
    std::int64_t owned = 0;
    std::int64_t ownedValue = 0; // what using one owned item costs the player
};

struct MergeProgram {
    const RecipeTable* recipes = nullptr;
    int top = kMinLevel;                              // the highest level wanted
    std::array<std::int64_t, kMaxLevel + 1> wanted{}; // indexed by level
    std::array<LevelOffer, kMaxLevel + 1> offers{};   // indexed by level, entry 0 unused
    std::optional<std::int64_t> moneyLimit;           // purchases may cost at most this
};

using LevelValues = std::array<Exact, kMaxLevel + 1>;

struct MergeSolution {
    LevelValues used{};
    LevelValues bought{};
    LevelValues merged{};
    Exact missing;   // level-1 items lacking when level 1 has no price
    Exact cost;      // purchases plus the sale value of the owned items used
    Exact ownedCost; // the sale value of the owned items used
    Exact merges;    // merge operations over all levels
    // With a money limit, when the search stopped at its work limit before it
    // could rule out a cheaper plan: how much cheaper one could be at most.
    std::optional<Exact> unproven;

    Exact Money() const { return cost - ownedCost; }
};

// The best plan of the program: the fewest missing items, then the lowest
// cost, then the fewest merges; deterministic among equals. None only when a
// money limit leaves no plan. The search has a work limit; a plan it could
// not prove best says so (MergeSolution::unproven). `hint`, when given, is the merge counts of a
// plan known to keep the money limit: the search starts from it.
std::optional<MergeSolution> SolveMergeProgram(const MergeProgram& program, const LevelValues* hint = nullptr);

// Some plan of the program that lacks no item and pays at most `budget` for
// its purchases, when there is one (the program's own limit and sale values
// are ignored: owned items cost nothing); `undecided` when the search
// stopped at its work limit before it found one or ruled them all out.
struct Affordability {
    std::optional<MergeSolution> plan;
    bool undecided = false;
};
Affordability AffordablePlan(const MergeProgram& program, std::int64_t budget);

// What the linear relaxation says of a program within `budget`: whether a
// plan may pay at most it (a test that never says no wrongly: false only when
// not even the relaxation lacks nothing within the budget, so that no plan
// can), and the least money the relaxation pays, about to the coin (none
// when it lacks items).
struct RelaxedMoney {
    bool mayBeAffordable = false;
    std::optional<Exact> money;
};
RelaxedMoney RelaxedMoneyOf(const MergeProgram& program, std::int64_t budget);

// The least money a plan of the program that lacks no item pays; none when
// every plan lacks items.
std::optional<Exact> LeastMoney(const MergeProgram& program);

// The best plan that merges `merged` at each level (levels 2..T), cut to
// what the level needs, each level's need covered by owned items where they
// are no dearer than the market, by the market otherwise. None when it needs
// a level of 2 or more that can be neither bought nor taken from what is
// owned. The money limit is not checked.
std::optional<MergeSolution> SettleMerges(const MergeProgram& program, const LevelValues& merged);

} // namespace vendrel::calc
