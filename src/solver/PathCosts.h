#pragma once

// The costs of paths through the group: ranks compared in order, or packed
// into one integer of a few 64-bit limbs (PackedCosts).

#include "GroupRelaxation.h"

#include "vendrel/numbers/Wide.h"
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

namespace vendrel::calc::group {

template <typename Num> bool Less(const RanksOn<Num>& a, const RanksOn<Num>& b)
{
    // Ranks in order, the first that differs deciding; written out, since
    // the search compares costs at every move it tries.
    for (std::size_t rank = 0; rank < kRanks; ++rank) {
        if (a[rank] != b[rank]) {
            return a[rank] < b[rank];
        }
    }
    return false;
}

// A path's cost, with one move's added: ranks compared in order, or one
// packed figure (PackedCosts).
template <typename Num> RanksOn<Num> Plus(RanksOn<Num> cost, const RanksOn<Num>& move)
{
    for (std::size_t rank = 0; rank < kRanks; ++rank) {
        cost[rank] += move[rank];
    }
    return cost;
}

// The largest size of each rank over the moves, A(r) below.
template <typename Num> std::array<Exact, kRanks> LargestRanks(const std::vector<Move<Num>>& moves)
{
    std::array<Exact, kRanks> largest{};
    for (const Move<Num>& move : moves) {
        for (std::size_t rank = 0; rank < kRanks; ++rank) {
            const Exact& cost = ToExact(move.cost[rank]);
            largest[rank] = std::max(largest[rank], cost < 0 ? -cost : cost);
        }
    }
    return largest;
}

// A path's cost packed into one integer of `Limbs` 64-bit limbs, least
// significant first: the search then adds and compares a few plain words
// where it added and compared four checked ranks.
template <std::size_t Limbs> using PackedCost = std::array<std::uint64_t, Limbs>;

constexpr std::size_t kMaxPackedLimbs = 3;

// How the ranks of the costs the search meets pack into one integer, which
// orders as the ranks do.
// Its costs are of paths of at most D moves (a shortest path visits an
// element once, and a tentative cost adds one move to one), so rank r of
// any of them is at most R(r) = D·A(r) in size, A(r) the largest of the
// moves' rank r. The ranks are then balanced digits of one integer: rank r
// has the weight W(r) = B(r+1)·…·B(last), the product of the radices
// B(s) = 2·R(s) + 1 of the ranks after it. The digits after rank r of any
// such cost come to at most Σ R(s)·W(s) = (W(r) − 1)/2 in size, so two
// costs whose first differing rank is r differ in the integer by at least
// W(r) − (W(r) − 1) = 1, with that rank's sign: the integers order as the
// ranks do. Each is below P/2 in size, P = B(0)·W(0), so L limbs hold
// them all when P < 2^(64·L). The moves of an optimal basis cost nothing
// or more, ranks in order, so their integers, and the paths', are whole
// numbers, which the limbs hold unsigned.
struct PackedWeights {
    std::array<Exact, kRanks> weight{}; // W(r)
    std::size_t bits = 0;               // of P: the costs fit in L limbs when bits <= 64·L

    // None when P reaches 2^(64·kMaxPackedLimbs).
    template <typename Num>
    static std::optional<PackedWeights> Of(const std::vector<Move<Num>>& moves, std::int64_t order)
    {
        constexpr std::size_t kBits = 64 * kMaxPackedLimbs;
        const std::array<Exact, kRanks> largest = LargestRanks(moves);
        PackedWeights packed;
        Exact product = 1; // the radices so far, from the last rank up
        for (std::size_t rank = kRanks; rank-- > 0;) {
            packed.weight[rank] = product;
            if (largest[rank].BitLength() >= kBits) {
                return std::nullopt; // (and 2·D times it could outgrow the exact type)
            }
            const Exact radix = Exact(2) * Exact(order) * largest[rank] + 1;
            if (product.BitLength() + radix.BitLength() > kBits + 1) {
                return std::nullopt; // the product reaches 2^kBits at least
            }
            product = product * radix;
        }
        packed.bits = product.BitLength();
        if (packed.bits > kBits) {
            return std::nullopt;
        }
        return packed;
    }

    std::size_t Limbs() const { return (bits + 63) / 64; }
};

// The moves' costs packed (PackedWeights) into `Limbs` limbs.
template <std::size_t Limbs> class PackedCosts {
public:
    using Cost = PackedCost<Limbs>;

    // None when a move costs less than nothing; `weights` must fit in
    // `Limbs` limbs. `spread`, for the tests, multiplies the integers by the
    // largest power of two that they fit with, so that they fill the limbs
    // and their sums carry between them: that orders and adds them as
    // before.
    template <typename Num>
    static std::optional<PackedCosts> Of(const std::vector<Move<Num>>& moves, PackedWeights weights, bool spread)
    {
        for (std::size_t bit = weights.bits; spread && bit < 64 * Limbs; ++bit) {
            for (Exact& w : weights.weight) {
                w = w * Exact(2);
            }
        }
        PackedCosts packed;
        packed.moves_.reserve(moves.size());
        for (const Move<Num>& move : moves) {
            Exact sum = 0;
            for (std::size_t rank = 0; rank < kRanks; ++rank) {
                sum = sum + ToExact(move.cost[rank]) * weights.weight[rank];
            }
            if (sum.IsNegative()) {
                return std::nullopt;
            }
            Cost cost{};
            std::copy_n(sum.Magnitude().begin(), Limbs, cost.begin());
            packed.moves_.push_back(cost);
        }
        return packed;
    }

    const std::vector<Cost>& Moves() const { return moves_; }

private:
    PackedCosts() = default;

    std::vector<Cost> moves_;
};

__extension__ using PackedPair = unsigned __int128;

template <std::size_t Limbs> PackedPair PairOf(const PackedCost<Limbs>& cost)
{
    return (PackedPair{cost[1]} << 64) | cost[0];
}

// Two packed costs in order: the top limb first, the two below it as one
// 128-bit figure.
template <std::size_t Limbs> bool Less(const PackedCost<Limbs>& a, const PackedCost<Limbs>& b)
{
    static_assert(Limbs <= kMaxPackedLimbs);
    if constexpr (Limbs == 1) {
        return a[0] < b[0];
    } else if constexpr (Limbs == 2) {
        return PairOf(a) < PairOf(b);
    } else {
        return a[2] != b[2] ? a[2] < b[2] : PairOf(a) < PairOf(b);
    }
}

// Their sum: the two lower limbs as one 128-bit figure, its carry into the
// third (the bound on the costs keeps the sum within the limbs).
template <std::size_t Limbs> PackedCost<Limbs> Plus(const PackedCost<Limbs>& cost, const PackedCost<Limbs>& move)
{
    static_assert(Limbs <= kMaxPackedLimbs);
    if constexpr (Limbs == 1) {
        return {cost[0] + move[0]};
    } else {
        const PackedPair low = PairOf(cost) + PairOf(move);
        PackedCost<Limbs> sum;
        sum[0] = static_cast<std::uint64_t>(low);
        sum[1] = static_cast<std::uint64_t>(low >> 64);
        if constexpr (Limbs == 3) {
            sum[2] = cost[2] + move[2] + (low < PairOf(cost) ? 1U : 0U);
        }
        return sum;
    }
}

} // namespace vendrel::calc::group
