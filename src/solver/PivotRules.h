#pragma once

// The simplex's choices and readings, shared by a relaxation and a trial of
// narrowing one (NarrowingTrial): both answer Rows, Columns (for the kinds
// and costs), Low, High, AtHigh, RowOf, BasicOf, Rhs, ReducedCost and Det.

#include "Relaxation.h"

#include "vendrel/numbers/Fraction.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <type_traits>

namespace vendrel::calc::simplex {

// Whether a non-basic column can move off its bound: up from its lower
// bound, or down from its upper one.
template <typename View> bool CanMove(const View& view, std::size_t column)
{
    const auto& high = view.High(column);
    return !high || *high > view.Low(column);
}

template <typename View> const auto& NonbasicValueOf(const View& view, std::size_t column)
{
    return view.AtHigh(column) ? *view.High(column) : view.Low(column);
}

// The sign of the reduced cost of a column, ranks compared in order.
template <typename View> int ReducedCostSign(const View& view, std::size_t column)
{
    for (std::size_t rank = 0; rank < kRanks; ++rank) {
        const auto& value = view.ReducedCost(rank, column);
        if (value != 0) {
            return value < 0 ? -1 : 1;
        }
    }
    return 0;
}

// Whether column `a`'s reduced costs times `scaleA` are below column `b`'s
// times `scaleB`, ranks compared in order: with the directions of moving
// as the scales, whether `a` lowers the ranks faster than `b`.
template <typename View, typename Num>
bool RateBelow(const View& view, std::size_t a, const Num& scaleA, std::size_t b, const Num& scaleB)
{
    for (std::size_t rank = 0; rank < kRanks; ++rank) {
        const Num& costA = view.ReducedCost(rank, a);
        const Num& costB = view.ReducedCost(rank, b);
        // Most columns cost nothing on the ranks before the money's: two
        // zeros tie without their products.
        if (costA == 0 && costB == 0) {
            continue;
        }
        const auto order = CompareProducts(costA, scaleA, costB, scaleB);
        if (order != 0) {
            return order < 0;
        }
    }
    return false;
}

// The column that lowers the ranks fastest per unit moved (Dantzig's rule),
// or, under `bland`, the lowest-numbered column that lowers them at all:
// Bland's rule, which cannot cycle through degenerate steps.
template <typename View> std::optional<std::size_t> PrimalEntering(const View& view, bool bland)
{
    using Num = std::remove_cvref_t<decltype(view.Det())>;
    std::optional<std::size_t> chosen;
    int chosenDirection = 0;
    for (std::size_t c = 0; c < view.Columns().size(); ++c) {
        if (view.RowOf(c)) {
            continue;
        }
        const int sign = ReducedCostSign(view, c);
        const bool canRise = !view.AtHigh(c) && CanMove(view, c);
        const int direction = canRise && sign < 0 ? 1 : (view.AtHigh(c) && sign > 0 ? -1 : 0);
        if (direction == 0) {
            continue;
        }
        if (bland) {
            return c;
        }
        if (!chosen || RateBelow(view, c, Num(direction), *chosen, Num(chosenDirection))) {
            chosen = c;
            chosenDirection = direction;
        }
    }
    return chosen;
}

// Whether the basic column of `row` is outside its bounds.
template <typename View> bool Outside(const View& view, std::size_t row)
{
    const std::size_t basic = view.BasicOf(row);
    const auto& rhs = view.Rhs(row);
    const auto& low = view.Low(basic);
    const auto& high = view.High(basic);
    // Most lower bounds are zero, and most columns have no upper one.
    return (low == 0 ? rhs < 0 : rhs < low * view.Det()) || (high && rhs > *high * view.Det());
}

// The row of the lowest-numbered basic column outside its bounds.
template <typename View> std::optional<std::size_t> InfeasibleRow(const View& view)
{
    std::optional<std::size_t> found;
    for (std::size_t row = 0; row < view.Rows(); ++row) {
        if (Outside(view, row) && (!found || view.BasicOf(row) < view.BasicOf(*found))) {
            found = row;
        }
    }
    return found;
}

// Whether some basic column is outside its bounds.
template <typename View> bool AnyRowOutside(const View& view)
{
    for (std::size_t row = 0; row < view.Rows(); ++row) {
        if (Outside(view, row)) {
            return true;
        }
    }
    return false;
}

// Whether the basic column of an infeasible row must rise to its lower
// bound (rather than fall to its upper one).
template <typename View> bool MustRise(const View& view, std::size_t row)
{
    return view.Rhs(row) < view.Low(view.BasicOf(row)) * view.Det();
}

// The column that enters for the dual simplex when `row` leaves, `entry(c)`
// reading the row's entries: of the non-basic columns whose move brings the
// leaving one back (their coefficient in the row has the opposite sign to
// the leaving column's move), the one that reaches zero reduced cost first
// per unit of the leaving column, compared by cross-multiplying; the
// lowest-numbered on a tie (Bland's rule for the dual, which cannot cycle).
// None when no column can. `forEachMovable(consider)` calls `consider` on
// each non-basic column that can move, in column order.
template <typename View, typename Entry, typename ForEach>
std::optional<std::size_t> DualEntering(const View& view, bool rise, const Entry& entry, const ForEach& forEachMovable)
{
    using Num = std::remove_cvref_t<decltype(view.Det())>;
    std::optional<std::size_t> entering;
    bool enteringFalls = false;
    Num enteringCoefficient = 0;
    // The directions are signs: negating stands for multiplying by them.
    const auto times = [](bool falls, const Num& value) { return falls ? -value : value; };
    forEachMovable([&](std::size_t c) {
        const bool falls = view.AtHigh(c);
        const Num& raw = entry(c);
        if (raw == 0 || ((raw < 0) != falls) != rise) {
            return; // the coefficient, entry times direction, is zero or of the wrong sign
        }
        const Num magnitude = raw < 0 ? -raw : raw;
        if (!entering ||
            RateBelow(view, c, times(falls, enteringCoefficient), *entering, times(enteringFalls, magnitude))) {
            entering = c;
            enteringFalls = falls;
            enteringCoefficient = magnitude;
        }
    });
    return entering;
}

// Calls `consider` on each non-basic column of `view` that can move, in
// column order.
template <typename View, typename Consider> void ForEachMovable(const View& view, const Consider& consider)
{
    for (std::size_t c = 0; c < view.Columns().size(); ++c) {
        if (!view.RowOf(c) && CanMove(view, c)) {
            consider(c);
        }
    }
}

// The ranks of the current point, times the determinant. A column costs on
// one rank at most, and most columns sit at zero: only the products that
// can add anything are taken.
template <typename View> auto ScaledRanksOf(const View& view)
{
    using Num = std::remove_cvref_t<decltype(view.Det())>;
    RanksOn<Num> ranks{};
    const auto& columns = view.Columns();
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const std::size_t rank = columns[c].costRank;
        if (rank == kRanks) {
            continue;
        }
        if (const std::optional<std::size_t> row = view.RowOf(c)) {
            ranks[rank] += columns[c].cost[rank] * view.Rhs(*row);
        } else if (const Num& at = NonbasicValueOf(view, c); at != 0) {
            ranks[rank] += columns[c].cost[rank] * (at * view.Det());
        }
    }
    return ranks;
}

} // namespace vendrel::calc::simplex
