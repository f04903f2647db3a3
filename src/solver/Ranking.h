#pragma once

// How the search ranks plans and nodes: cost and merges weighted into one
// figure, a budget's bound, and the tests of whether a node's relaxation may
// still beat the incumbent (the best plan found so far).

#include "Relaxation.h"

#include "vendrel/numbers/WordHash.h"
#include "vendrel/solver/MergeProgram.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>

namespace vendrel::calc::search {

using Ranks = std::array<Exact, kRanks>;

// Every need when everything is merged: the most any plan can need.
inline LevelValues LargestNeeds(const MergeProgram& program)
{
    LevelValues need{};
    for (int level = program.top; level >= kMinItemLevel; --level) {
        need[At(level)] += program.wanted[At(level)];
        if (level > kMinItemLevel) {
            for (const Ingredient& ingredient : (*program.recipes)[At(level)].Items()) {
                need[At(ingredient.level)] += need[At(level)] * ingredient.count;
            }
        }
    }
    return need;
}

// More than the merges of any plan of the program.
inline std::int64_t MergeWeight(const MergeProgram& program)
{
    const LevelValues need = LargestNeeds(program);
    Exact merges = 1;
    for (int level = kMinLevel; level <= program.top; ++level) {
        merges += need[At(level)];
    }
    return static_cast<std::int64_t>(merges);
}

// The ranks of a plan as the relaxations of `program` rank it (Relaxation.h).
inline Ranks RanksOf(const MergeProgram& program, const MergeSolution& solution, std::int64_t weight)
{
    if (program.moneyLimit) {
        return {Exact(0), solution.missing, solution.cost, solution.merges};
    }
    return {Exact(0), solution.missing, solution.cost * weight + solution.merges, Exact(0)};
}

// The weight of the cost in the `Weighted` rank.
inline std::int64_t WeightOf(const MergeProgram& program)
{
    return program.moneyLimit ? 1 : MergeWeight(program);
}

// The ranks of the plans that pay at most `budget` and lack nothing are
// below this, and only theirs: the cost of a plan without sale values is its
// money, and its merges stay below the weight.
inline Ranks AffordableBelow(std::int64_t budget, std::int64_t weight)
{
    return {Exact(0), Exact(0), (Exact(budget) + 1) * weight, Exact(0)};
}

// The program as the money it pays: owned items cost nothing, no limit.
inline MergeProgram MoneyProgram(const MergeProgram& program)
{
    MergeProgram money = program;
    money.moneyLimit.reset();
    for (LevelOffer& offer : money.offers) {
        offer.ownedValue = 0;
    }
    return money;
}

inline bool OwnsAny(const MergeProgram& program)
{
    return std::any_of(program.offers.begin(), program.offers.end(),
                       [](const LevelOffer& offer) { return offer.owned > 0; });
}

// The sign of a - b·d, in Num's arithmetic where b is in its range.
template <typename Num> int CompareWithMultiple(const Num& a, const Exact& b, const Num& d)
{
    if constexpr (std::is_same_v<Num, Exact>) {
        return CompareProducts(a, Exact(1), b, d);
    } else {
        if (const std::optional<Num> near = Num::InRange(b)) {
            return CompareProducts(a, Num(1), *near, d);
        }
        return CompareProducts(ToExact(a), Exact(1), b, ToExact(d));
    }
}

// Merge counts hashed, for a set of them.
struct MergesHash {
    std::size_t operator()(const LevelValues& merged) const
    {
        WordHash hash;
        for (const Exact& value : merged) {
            for (const std::uint64_t limb : value.Magnitude()) {
                hash.Add(limb);
            }
            hash.Add(value.IsNegative() ? 1U : 0U);
        }
        return static_cast<std::size_t>(hash.Value());
    }
};

// Whether a node whose relaxation has `scaled` / det as its ranks may hold a
// plan ranked strictly better than `best`. Plans have whole ranks, so a
// fractional rank bounds them by its ceiling; where that ceiling ties with
// `best`, a plan of the node may still win on a later rank. A ceiling below
// best's, or equal to it and not whole, is a scaled rank below best times
// det, and a whole one equal to it leaves the question to the next rank. So
// the ranks may improve exactly when they come below best times det,
// compared rank by rank in order, without a division.
template <typename Num> bool MayImprove(const RanksOn<Num>& scaled, const Num& det, const Ranks& best)
{
    for (std::size_t rank = 0; rank < kRanks; ++rank) {
        if (const int order = CompareWithMultiple(scaled[rank], best[rank], det); order != 0) {
            return order < 0;
        }
    }
    return false;
}

// MayImprove for many ranks over one determinant, best times det worked out
// once.
template <typename Num> class BelowBest {
public:
    BelowBest(const Ranks& best, const Num& det)
    {
        const Exact scale = ToExact(det);
        for (std::size_t rank = 0; rank < kRanks; ++rank) {
            limit_[rank] = best[rank] * scale;
            if constexpr (std::is_same_v<Num, Exact>) {
                near_[rank] = limit_[rank];
            } else {
                near_[rank] = Num::InRange(limit_[rank]);
            }
        }
    }

    bool operator()(const RanksOn<Num>& scaled) const
    {
        for (std::size_t rank = 0; rank < kRanks; ++rank) {
            // A limit beyond the type's range is compared exactly.
            const std::strong_ordering order =
                near_[rank] ? scaled[rank] <=> *near_[rank] : ToExact(scaled[rank]) <=> limit_[rank];
            if (order != std::strong_ordering::equal) {
                return order == std::strong_ordering::less;
            }
        }
        return false;
    }

private:
    Ranks limit_;
    std::array<std::optional<Num>, kRanks> near_; // each limit as a Num, when in its range
};

} // namespace vendrel::calc::search
