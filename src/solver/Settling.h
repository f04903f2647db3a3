#pragma once

// Plans from merge counts, the search's incumbents: each level's need split
// between owned items and the market (SettleMerges), a budget's money left
// spent on exchanges that save the most (SpendLeft), and the plan each
// level's cheapest unit cost makes (UnitCostPlan).

#include "Ranking.h"
#include "Relaxation.h"

#include "vendrel/items/UnitCosts.h"
#include "vendrel/numbers/Wide.h"
#include "vendrel/solver/MergeProgram.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace vendrel::calc::search {

// Works out a plan's cost, the sale value of its owned items and its merges
// again from its counts.
inline void Recount(const MergeProgram& program, MergeSolution& solution)
{
    solution.ownedCost = 0;
    solution.cost = 0;
    solution.merges = 0;
    // Most levels use, buy or merge nothing: their terms are skipped.
    for (int level = kMinItemLevel; level <= program.top; ++level) {
        const std::size_t at = At(level);
        if (solution.used[at] != 0) {
            solution.ownedCost += solution.used[at] * program.offers[at].ownedValue;
        }
        if (solution.bought[at] != 0) {
            solution.cost += solution.bought[at] * program.offers[at].price.value_or(0);
        }
        if (solution.merged[at] != 0) {
            solution.merges += solution.merged[at];
        }
    }
    solution.cost += solution.ownedCost;
}

// The plan of whole column values.
template <typename Num>
MergeSolution SolutionOf(const MergeProgram& program, const std::vector<Column<Num>>& columns,
                         const std::vector<Num>& values)
{
    MergeSolution solution;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const Column<Num>& column = columns[c];
        const Exact value = ToExact(values[c]);
        const LevelOffer& offer = program.offers[At(column.level)];
        switch (column.kind) {
        case Kind::Merge:
            solution.merged[At(column.level)] = value;
            break;
        case Kind::Use:
            solution.used[At(column.level)] = value;
            break;
        case Kind::Buy:
            if (offer.price) {
                solution.bought[At(column.level)] = value;
            } else {
                solution.missing += value; // only level 1: elsewhere the node would be invalid
            }
            break;
        case Kind::Slack:
        case Kind::Surplus:
            break;
        }
    }
    Recount(program, solution);
    return solution;
}

// An Exact figure as a `Num`; throws std::overflow_error where a Wide
// cannot hold it (its search then starts again on Exact).
template <typename Num> Num NumOf(const Exact& value)
{
    if constexpr (std::is_same_v<Num, Exact>) {
        return value;
    } else {
        return Num::FromExact(value);
    }
}

// How a plan of given merges splits each level's need between owned items
// and purchases: the cheapest way (owned items first where they sell for
// at most the price), or the least money (every owned item that can stand
// in for a purchase does, for a plan that pays more than a money limit).
enum class Split { Cheapest, LeastMoney };

// SettleMerges, worked out on `Num` with either split: a search on Wide
// settles the plans it offers on its own figures, which take no calls
// where Exact's do, and every count and cost of a plan fits in them (a
// count is below 2^58, a price below 2^31).
template <typename Num>
std::optional<MergeSolution> SettleMergesOn(const MergeProgram& program, const LevelValues& merged, Split split)
{
    const RecipeTable& recipes = *program.recipes;
    MergeSolution solution;
    std::array<Num, kMaxLevel + 1> need{};
    Num merges = 0;
    Num cost = 0;
    Num ownedCost = 0;
    for (int level = program.top; level >= kMinItemLevel; --level) {
        const std::size_t at = At(level);
        need[at] += Num(program.wanted[at]);
        const Num made = level > kMinItemLevel ? std::clamp(NumOf<Num>(merged[at]), Num(0), need[at]) : Num(0);
        solution.merged[at] = ToExact(made);
        // Most levels merge, use or buy nothing: their products are skipped.
        if (made != 0) {
            merges += made;
            for (const Ingredient& ingredient : recipes[at].Items()) {
                need[At(ingredient.level)] += made * Num(ingredient.count);
            }
        }
        const LevelOffer& offer = program.offers[at];
        const Num rest = need[at] - made;
        const bool ownedFirst = split == Split::LeastMoney || !offer.price || offer.ownedValue <= *offer.price;
        const Num used = ownedFirst ? std::min(rest, Num(offer.owned)) : Num(0);
        solution.used[at] = ToExact(used);
        const Num lacking = rest - used;
        if (offer.price) {
            solution.bought[at] = ToExact(lacking);
            if (lacking != 0) {
                cost += lacking * Num(*offer.price);
            }
        } else if (level == kMinItemLevel) {
            solution.missing = ToExact(lacking);
        } else if (lacking > 0) {
            return std::nullopt;
        }
        if (used != 0) {
            ownedCost += used * Num(offer.ownedValue);
        }
    }
    solution.merges = ToExact(merges);
    solution.ownedCost = ToExact(ownedCost);
    solution.cost = ToExact(cost + ownedCost);
    return solution;
}

// Each level's cheapest way to one item made fresh from the market, in money
// (owned items left aside): bought, or merged from items so made.
inline UnitCosts MarketUnitCosts(const MergeProgram& program)
{
    Prices prices{};
    for (int level = kMinItemLevel; level <= program.top; ++level) {
        prices[At(level)] = program.offers[At(level)].price;
    }
    return CheapestUnitCosts(*program.recipes, prices);
}

// Adds `count` items of `level` to a plan, made fresh from the market by
// each level's cheapest way (MarketUnitCosts).
inline void MakeFresh(const MergeProgram& program, const UnitCosts& units, int level, const Exact& count,
                      MergeSolution& solution)
{
    const std::size_t at = At(level);
    if (units[at].source == Source::Buy) {
        solution.bought[at] += count;
        return;
    }
    solution.merged[at] += count;
    for (const Ingredient& ingredient : (*program.recipes)[at].Items()) {
        MakeFresh(program, units, ingredient.level, count * ingredient.count, solution);
    }
}

// What a search within a money limit keeps of the market: each level's
// cheapest way to an item made fresh (MarketUnitCosts), and the levels whose
// owned items sell for more than that, those that save the most per coin
// first (items that cost nothing to make before all).
struct Market {
    UnitCosts units{};
    std::vector<int> savers;
};

inline Market MarketOf(const MergeProgram& program)
{
    Market market{MarketUnitCosts(program), {}};
    const UnitCosts& units = market.units;
    for (int level = kMinItemLevel; level <= program.top; ++level) {
        const std::size_t at = At(level);
        if (units[at].cost && program.offers[at].ownedValue > *units[at].cost) {
            market.savers.push_back(level);
        }
    }
    // Saving per coin: (sale value - cost to make) / cost to make; the
    // lower level first of two that save as much.
    std::sort(market.savers.begin(), market.savers.end(), [&](int a, int b) {
        const Exact& costA = *units[At(a)].cost;
        const Exact& costB = *units[At(b)].cost;
        const Exact savingA = (program.offers[At(a)].ownedValue - costA) * costB;
        const Exact savingB = (program.offers[At(b)].ownedValue - costB) * costA;
        return savingA > savingB || (savingA == savingB && a < b);
    });
    return market;
}

// A plan within the money limit, with the money it leaves spent on items
// made fresh from the market, each standing in for an owned item whose sale
// value is more than the item costs to make, in the order of
// `market.savers`. Every exchange lowers the cost, so the plan is never
// worse; the search only bounds by it.
inline MergeSolution SpendLeft(const MergeProgram& program, const Market& market, MergeSolution solution)
{
    const UnitCosts& units = market.units;
    if (std::none_of(market.savers.begin(), market.savers.end(),
                     [&](int level) { return solution.used[At(level)] > 0; })) {
        return solution;
    }
    Exact left = Exact(*program.moneyLimit) - solution.Money();
    for (const int level : market.savers) {
        const std::size_t at = At(level);
        const Exact& cost = *units[at].cost;
        const Exact count = cost == 0 ? solution.used[at] : std::min(solution.used[at], left / cost);
        if (count == 0) {
            continue;
        }
        solution.used[at] -= count;
        MakeFresh(program, units, level, count, solution);
        left -= count * cost;
    }
    Recount(program, solution);
    return solution;
}

// Merge counts by each level's cheapest unit cost, from the top down.
inline LevelValues UnitCostMerges(const MergeProgram& program)
{
    const UnitCosts units = MarketUnitCosts(program);
    LevelValues need{};
    LevelValues merged{};
    for (int level = program.top; level > kMinItemLevel; --level) {
        need[At(level)] += program.wanted[At(level)];
        if (units[At(level)].source == Source::Merge) {
            merged[At(level)] = need[At(level)];
            for (const Ingredient& ingredient : (*program.recipes)[At(level)].Items()) {
                need[At(ingredient.level)] += need[At(level)] * ingredient.count;
            }
        }
    }
    return merged;
}

// The cheapest plan when nothing is owned: every item of a level then costs
// the same, so each level follows its cheapest unit cost.
inline MergeSolution UnitCostPlan(const MergeProgram& program)
{
    return *SettleMerges(program, UnitCostMerges(program));
}

} // namespace vendrel::calc::search
