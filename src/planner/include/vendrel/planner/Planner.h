#pragma once

// The planner: the cheapest way to a number of items of one level when every
// level may be bought on the market or merged from lower levels, and some
// items are already owned. Everything is exact; the planner knows no item
// family by name, only its recipes and reference routes (Family).

#include "vendrel/items/Recipe.h"
#include "vendrel/items/UnitCosts.h"
#include "vendrel/numbers/Exact.h"
#include "vendrel/planner/Numbers.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vendrel::calc {

// "Everything merged up from level `from`", offered for targets from
// `minTarget` up: the routes the fixed calculators price.
struct ReferenceRoute {
    int from = 1;
    int minTarget = kMinLevel;
};

struct Family {
    std::string_view name;  // "orb" or "stone", as the commands and JSON name it
    std::string_view title; // the family's Russian name, UTF-8
    const RecipeTable* recipes = nullptr;
    std::span<const ReferenceRoute> routes;
};

const Family& OrbFamily();
const Family& StoneFamily();
// Every family, in the order the front ends offer them.
std::span<const Family* const> Families();
// The family of a name as the commands take it ("orb", "stone"); none for
// any other text.
const Family* FamilyByName(std::string_view name);

using Counts = std::array<std::int64_t, kMaxLevel + 1>;

// Items of one level in a plan or an order.
struct Want {
    int level = kMinLevel;
    std::int64_t count = 0;

    friend bool operator==(const Want&, const Want&) = default;
};

struct PlanRequest {
    const Family* family = &OrbFamily();
    int level = kMinLevel; // the level wanted, 2..12, when `wants` is empty
    std::int64_t count = 0;
    Prices prices{};
    Counts owned{};
    // What an owned item of a level would fetch if sold: using it in the plan
    // costs that much. None: owned items cost nothing.
    Prices sell{};
    // Money to spend. When given, `count` is ignored: the plan is for the
    // largest count (of whole orders, with `wants`) for which some plan pays
    // at most this for its purchases, and it is the best of those plans.
    std::optional<std::int64_t> budget;
    // An order: several levels at once, each level at most once. When given,
    // `level` and `count` are ignored.
    std::vector<Want> wants;
};

struct LevelPlan {
    int level = 0;
    std::optional<std::int64_t> price;
    std::int64_t owned = 0;
    std::optional<std::int64_t> sell;
    Exact used;   // owned items the plan takes
    Exact bought; // items bought on the market
    Exact merged; // items made by merging
    Exact left;   // owned items the plan leaves
    Exact wanted; // items of the level the plan is for
};

struct Consumption {
    int level = 0;
    Exact count;
};

// One step of merging: `merges` items of `level`, consuming in total what
// `consumes` lists, lowest level first.
struct MergeStep {
    int level = 0;
    Exact merges;
    std::vector<Consumption> consumes;
};

struct Purchase {
    int level = 0;
    Exact count;
    std::int64_t price = 0;
    Exact cost;
};

struct RouteCost {
    int from = 1;
    Exact cost;
};

// Items still needed that cannot be bought: level 1 without a price.
struct Shortage {
    int level = 0;
    Exact missing;
};

// A plan is the cheapest there is: it lacks the fewest level-1 items (only
// when level 1 has no price), then costs the least (the purchases plus the
// sale value of the owned items used), then makes the fewest merges.
struct Plan {
    const Family* family = nullptr;
    int level = 0;           // the highest level wanted
    std::int64_t count = 0;  // with one level wanted: how many
    std::vector<Want> wants; // what the plan makes, ascending levels
    bool order = false;      // whether it was asked for as an order (`wants`)
    // With a budget: how many items (or whole orders) it buys, what one order
    // holds, and whether that count is the planner's limit rather than what
    // the money would stretch to.
    std::optional<std::int64_t> budget;
    std::int64_t units = 0;
    std::vector<Want> perUnit;
    bool capped = false;
    // Whether the search for a larger count stopped at its work limit
    // before it could say: the budget may buy more.
    bool countUnproven = false;
    // When the budget buys nothing: the least money the first item (or
    // order) costs; none when it cannot be made at all.
    std::optional<Exact> nextCost;
    // When the search for the best plan within the budget stopped at its
    // work limit: the plan is the best found and keeps the budget, and a
    // better one, if any, is cheaper by at most this.
    std::optional<Exact> unproven;
    std::vector<LevelPlan> levels; // levels 1..the highest wanted, lowest first
    std::vector<MergeStep> steps;  // in the order a player merges: lowest level first
    std::vector<Purchase> shopping;
    Exact total;     // the money paid for purchases
    Exact ownedCost; // the sale value of the owned items used
    std::vector<RouteCost> references;
    std::optional<Exact> saving; // the cheapest reference minus (total + ownedCost)
    std::optional<Shortage> shortage;
    // Owned items above the highest level wanted, which no plan can use.
    std::vector<Want> ownedAbove;

    bool Possible() const { return !shortage.has_value(); }
    // Whether the plan is for more than one level, or counts whole orders.
    bool NamesOrder() const { return wants.size() != 1 || (order && budget.has_value()); }
};

// The levels and counts a request wants, ascending levels; with a budget,
// what one unit of the budget's count holds. Throws
// std::invalid_argument for a level outside 2..12 or given twice, or a count
// outside the plan numbers.
std::vector<Want> WantsOf(const PlanRequest& request);

// Throws std::invalid_argument for inputs outside the ranges above.
Plan MakePlan(const PlanRequest& request);

struct TableRow {
    int level = 0;
    UnitCost unit;
    // The unit cost by each of the family's reference routes, in the order of
    // Family::routes; none where the route has no price or does not reach the
    // level.
    std::vector<std::optional<Exact>> routes;
};

// The merge cost of a route's starting level: the price below which buying
// it beats merging it.
struct BreakEven {
    int level = 0;
    std::optional<Exact> mergeCost;
};

struct CostTable {
    const Family* family = nullptr;
    std::vector<BreakEven> breakEvens; // one for each route that starts above level 1
    std::vector<TableRow> rows;        // levels 2..12
};

CostTable MakeCostTable(const Family& family, const Prices& prices);

} // namespace vendrel::calc
