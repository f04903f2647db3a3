#include "Relaxation.h"

#include "PivotRules.h"

#include "vendrel/numbers/Fraction.h"
#include "vendrel/numbers/Wide.h"

#include <algorithm>
#include <stdexcept>
#include <type_traits>

namespace vendrel::calc {

using simplex::DualEntering;
using simplex::ForEachMovable;
using simplex::InfeasibleRow;
using simplex::MustRise;
using simplex::NonbasicValueOf;
using simplex::PrimalEntering;
using simplex::ScaledRanksOf;

template <typename Num>
Relaxation<Num>::Relaxation(const MergeProgram& program, std::int64_t weight, const NodeBounds<Num>& bounds)
    : rows_(At(program.top) + (program.moneyLimit ? 1 : 0))
{
    AddColumns(program, weight, bounds);
    SetUpTableau(program);
}

template <typename Num>
void Relaxation<Num>::AddColumn(Column<Num> column, std::vector<std::pair<std::size_t, Num>> entries)
{
    for (std::size_t rank = 0; rank < kRanks; ++rank) {
        if (column.cost[rank] != 0) {
            if (column.costRank != kRanks) {
                throw std::logic_error("a column that costs on two ranks");
            }
            column.costRank = rank;
        }
    }
    columns_.push_back(std::move(column));
    entries_.push_back(std::move(entries));
}

template <typename Num>
void Relaxation<Num>::AddColumns(const MergeProgram& program, std::int64_t weight, const NodeBounds<Num>& bounds)
{
    const RecipeTable& recipes = *program.recipes;
    const bool limited = program.moneyLimit.has_value();
    const std::size_t moneyRow = At(program.top);
    const auto bounded = [&bounds](Kind kind, int level, Num low, std::optional<Num> high) {
        const auto k = static_cast<std::size_t>(kind);
        low = std::max(low, bounds.low[k][At(level)]);
        const std::optional<Num>& cut = bounds.high[k][At(level)];
        if (cut && (!high || *cut < *high)) {
            high = cut;
        }
        return std::pair<Num, std::optional<Num>>{low, high};
    };
    for (int level = kMinItemLevel; level <= program.top; ++level) {
        const LevelOffer& offer = program.offers[At(level)];
        const std::size_t row = At(level - 1);
        if (level > kMinItemLevel) {
            const auto [low, high] = bounded(Kind::Merge, level, Num(0), std::nullopt);
            Column<Num> merge{Kind::Merge, level, low, high, {}, true};
            merge.cost[limited ? Merges : Weighted] = 1;
            std::vector<std::pair<std::size_t, Num>> entries{{row, Num(1)}};
            for (const Ingredient& ingredient : recipes[At(level)].Items()) {
                entries.emplace_back(At(ingredient.level - 1), Num(-ingredient.count));
            }
            AddColumn(merge, std::move(entries));
        }
        if (offer.owned > 0) {
            const auto [low, high] = bounded(Kind::Use, level, Num(0), Num(offer.owned));
            Column<Num> use{Kind::Use, level, low, high, {}, limited};
            use.cost[Weighted] = Num(offer.ownedValue) * weight;
            AddColumn(use, {{row, Num(1)}});
        }
        // With a money limit, no plan buys more of a level than the limit
        // pays for whole. Every plan keeps that bound, and it keeps the
        // relaxation from spending the last coins on a fraction of an item:
        // where the limit is below a price, that fraction held the optimum
        // apart from every whole point, and the search stepped through the
        // owned items' counts a unit a branch to close the gap.
        std::optional<Num> affordable;
        if (limited && offer.price && *offer.price > 0 && *program.moneyLimit >= 0) {
            affordable = Num(*program.moneyLimit / *offer.price);
        }
        const auto [low, high] = bounded(Kind::Buy, level, Num(0), affordable);
        Column<Num> buy{Kind::Buy, level, low, high, {}, limited};
        std::vector<std::pair<std::size_t, Num>> entries{{row, Num(1)}};
        if (offer.price) {
            buy.cost[Weighted] = Num(*offer.price) * weight;
            if (limited) {
                entries.emplace_back(moneyRow, Num(*offer.price));
            }
        } else {
            buy.cost[level == kMinItemLevel ? Missing : Invalid] = 1;
        }
        AddColumn(buy, std::move(entries));
    }
    if (limited) {
        AddColumn(Column<Num>{Kind::Slack, 0, Num(0), std::nullopt, {}, false}, {{moneyRow, Num(1)}});
    }
}

template <typename Num> void Relaxation<Num>::SetUpTableau(const MergeProgram& program)
{
    // Every column starts at its lower bound. What that leaves of each
    // level's balance is taken up by its purchase or, where the bounds
    // already overshoot, by a surplus column, or where they cap the
    // purchase below it, by the purchase at its cap and a shortfall column;
    // what it leaves of the money limit, once those purchases are paid, by
    // the slack or a surplus. The surplus and shortfall columns cost on the
    // first rank, so the simplex drives them out wherever the node holds a
    // point: the start keeps every bound.
    const std::size_t levels = At(program.top);
    std::vector<Num> rest(rows_);
    for (std::size_t row = 0; row < levels; ++row) {
        rest[row] = program.wanted[row + 1];
    }
    if (program.moneyLimit) {
        rest[levels] = *program.moneyLimit;
    }
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        for (const auto& [row, coefficient] : entries_[c]) {
            rest[row] -= columns_[c].low * coefficient;
        }
    }
    // A column no plan may use (it costs on the first rank) that takes up
    // what the starting columns overshoot (-1) or fall short of (+1).
    static_assert(2 * (kMaxLevel + 1) <= 32, "two bits a row fit Surpluses()");
    const auto addSurplus = [this](std::size_t row, int sign) {
        Column<Num> surplus{Kind::Surplus, 0, Num(0), std::nullopt, {}, false};
        surplus.cost[Invalid] = 1;
        AddColumn(surplus, {{row, Num(sign)}});
        surpluses_ |= (sign < 0 ? 1U : 2U) << (2 * row);
        return columns_.size() - 1;
    };
    std::vector<std::size_t> initial(rows_);
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        const Column<Num>& column = columns_[c];
        if (column.kind == Kind::Buy) {
            initial[At(column.level - 1)] = c;
        } else if (column.kind == Kind::Slack) {
            initial[levels] = c;
        }
    }
    // The starting right-hand side leaves out only the non-basic columns.
    std::vector<Num> rhs = rest;
    std::vector<std::size_t> startHigh; // purchases that start at their upper bound
    for (std::size_t row = 0; row < levels; ++row) {
        if (rest[row] < 0) {
            initial[row] = addSurplus(row, -1);
            continue;
        }
        const Column<Num>& buy = columns_[initial[row]];
        if (buy.high && rest[row] > *buy.high - buy.low) {
            // The node's bounds cap the purchase below its level's rest: it
            // starts at its upper bound, paying for it, and the remainder
            // falls short.
            const Num span = *buy.high - buy.low;
            for (const auto& [at, coefficient] : entries_[initial[row]]) {
                rest[at] -= span * coefficient;
                rhs[at] -= span * coefficient;
            }
            startHigh.push_back(initial[row]);
            initial[row] = addSurplus(row, 1);
            continue;
        }
        for (const auto& [at, coefficient] : entries_[initial[row]]) {
            rhs[at] += columns_[initial[row]].low * coefficient;
            if (at == levels) {
                // The purchase takes up its level's rest, and pays for it.
                rest[levels] -= rest[row] * coefficient;
            }
        }
    }
    if (program.moneyLimit && rest[levels] < 0) {
        initial[levels] = addSurplus(levels, -1);
    }

    width_ = columns_.size() + 1;
    cells_.assign((rows_ + kRanks) * width_, Num(0));
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        for (const auto& [row, coefficient] : entries_[c]) {
            MutableCell(row, c) = coefficient;
        }
        for (std::size_t rank = 0; rank < kRanks; ++rank) {
            MutableCell(rows_ + rank, c) = columns_[c].cost[rank];
        }
    }
    for (std::size_t row = 0; row < rows_; ++row) {
        MutableCell(row, columns_.size()) = rhs[row];
    }
    row_.assign(columns_.size(), std::nullopt);
    atHigh_.assign(columns_.size(), 0);
    for (const std::size_t column : startHigh) {
        atHigh_[column] = 1;
    }
    basic_ = initial;
    // Each starting column has a coefficient of ±1 in its row: pivoting them
    // in keeps the determinant at 1 and turns the cost rows into reduced costs.
    for (std::size_t row = 0; row < rows_; ++row) {
        Pivot(row, initial[row]);
        row_[initial[row]] = row;
    }
    entries_ = {}; // read only by the set-up: copies of a relaxation need not carry them
}

template <typename Num> const Num& Relaxation<Num>::NonbasicValue(std::size_t column) const
{
    return NonbasicValueOf(*this, column);
}

template <typename Num> Num Relaxation<Num>::ScaledValue(std::size_t column) const
{
    if (row_[column]) {
        return Rhs(*row_[column]);
    }
    return NonbasicValue(column) * det_;
}

template <typename Num> void Relaxation<Num>::Solve()
{
    // After a run of degenerate steps, Bland's rule until one moves again.
    std::size_t stalled = 0;
    while (const std::optional<std::size_t> entering = PrimalEntering(*this, stalled > rows_)) {
        stalled = Step(*entering) ? 0 : stalled + 1;
    }
}

// Moves the entering column as far as the bounds of the basic columns and
// its own allow: either it reaches its other bound, or a basic column
// reaches one of its bounds and leaves the basis.
template <typename Num> bool Relaxation<Num>::Step(std::size_t entering)
{
    const Column<Num>& in = columns_[entering];
    const int direction = atHigh_[entering] != 0 ? -1 : 1;

    // The step length as a fraction num / den (den > 0); ties go to the
    // lowest-numbered column, the entering one standing for its own bound.
    std::optional<std::pair<Num, Num>> best;
    std::size_t blocking = entering;
    bool leavesHigh = false;
    if (in.high) {
        best = std::pair<Num, Num>{*in.high - in.low, Num(1)};
    }
    for (std::size_t row = 0; row < rows_; ++row) {
        const Num rate = Cell(row, entering) * direction;
        const Column<Num>& out = columns_[basic_[row]];
        std::optional<std::pair<Num, Num>> limit;
        bool toHigh = false;
        if (rate > 0) {
            limit = std::pair<Num, Num>{Rhs(row) - out.low * det_, rate};
        } else if (rate < 0 && out.high) {
            limit = std::pair<Num, Num>{*out.high * det_ - Rhs(row), -rate};
            toHigh = true;
        }
        if (!limit) {
            continue;
        }
        const Num lhs = limit->first * (best ? best->second : Num(1));
        const Num rhs = best ? best->first * limit->second : Num(0);
        if (!best || lhs < rhs || (lhs == rhs && basic_[row] < blocking)) {
            best = limit;
            blocking = basic_[row];
            leavesHigh = toHigh;
        }
    }
    if (!best) {
        // Every cost is at least zero, so no direction lowers the ranks
        // without end.
        throw std::logic_error("unbounded plan relaxation");
    }

    if (blocking == entering) {
        ranks_.reset();
        const Num span = (*in.high - in.low) * direction;
        for (std::size_t row = 0; row < rows_; ++row) {
            MutableCell(row, columns_.size()) -= Cell(row, entering) * span;
        }
        atHigh_[entering] = atHigh_[entering] != 0 ? 0 : 1;
        return true;
    }

    Exchange(*row_[blocking], entering, leavesHigh);
    return best->first != 0;
}

template <typename Num> void Relaxation<Num>::Exchange(std::size_t row, std::size_t entering, bool leavesHigh)
{
    ranks_.reset();
    // Re-express the right-hand side for the new set of non-basic values
    // (the entering column leaves its bound, the leaving one takes one),
    // then pivot.
    const std::size_t leaving = basic_[row];
    const Num from = NonbasicValue(entering);
    for (std::size_t r = 0; r < rows_; ++r) {
        MutableCell(r, columns_.size()) += Cell(r, entering) * from;
    }
    MutableCell(row, columns_.size()) -= (leavesHigh ? *columns_[leaving].high : columns_[leaving].low) * det_;
    Pivot(row, entering);
    row_[leaving] = std::nullopt;
    atHigh_[leaving] = leavesHigh ? 1 : 0;
    row_[entering] = row;
    atHigh_[entering] = 0;
    basic_[row] = entering;
}

template <typename Num>
typename Relaxation<Num>::Narrowed Relaxation<Num>::Narrow(std::size_t column, bool raiseLow, const Num& bound,
                                                           std::size_t maxPivots)
{
    if (!row_[column]) {
        throw std::logic_error("narrowing a non-basic column");
    }
    Column<Num>& narrowed = columns_[column];
    if (raiseLow) {
        narrowed.low = bound;
    } else {
        narrowed.high = bound;
    }
    if (narrowed.high && *narrowed.high < narrowed.low) {
        return Narrowed::Empty;
    }
    // Bland's rule for the dual simplex: the lowest-numbered column outside
    // its bounds leaves (InfeasibleRow), and the column that reaches zero
    // reduced cost first enters (DualEntering). It cannot cycle.
    for (std::size_t pivots = 0;; ++pivots) {
        const std::optional<std::size_t> row = InfeasibleRow(*this);
        if (!row) {
            return Narrowed::Solved;
        }
        if (pivots == maxPivots) {
            return Narrowed::GaveUp;
        }
        const bool rise = MustRise(*this, *row);
        const std::optional<std::size_t> entering = DualEntering(
            *this, rise, [this, &row](std::size_t c) -> const Num& { return Cell(*row, c); },
            [this](const auto& consider) { ForEachMovable(*this, consider); });
        if (!entering) {
            return Narrowed::Empty;
        }
        Exchange(*row, *entering, !rise);
    }
}

template <typename Num> void Relaxation<Num>::Pivot(std::size_t row, std::size_t column)
{
    // The determinant is kept positive, so that every sign reads directly:
    // a negative pivot negates the new tableau, which the steps take by
    // negating the pivot and each row's factor, (a·(−p) − (−f)·b) / d.
    const Num pivot = Cell(row, column);
    const bool negate = pivot < 0;
    const Num scale = negate ? -pivot : pivot;
    const auto& divisor = DivisorOf(det_);
    for (std::size_t r = 0; r < rows_ + kRanks; ++r) {
        if (r == row) {
            continue;
        }
        // The reduced-cost rows carry no right-hand side.
        const std::size_t end = r < rows_ ? width_ : width_ - 1;
        const Num factor = negate ? -Cell(r, column) : Cell(r, column);
        if (factor == 0 && scale == det_) {
            continue; // the row stays as it is
        }
        // Two loops, so that neither asks of every cell which it is.
        Num* cells = &MutableCell(r, 0);
        if (factor == 0) {
            for (std::size_t c = 0; c < end; ++c) {
                if (cells[c] != 0) {
                    cells[c] = PivotStep(cells[c], scale, Num(0), Num(0), divisor);
                }
            }
            continue;
        }
        const Num* pivotRow = &Cell(row, 0);
        for (std::size_t c = 0; c < end; ++c) {
            if (cells[c] != 0 || pivotRow[c] != 0) { // zero in both rows: stays zero
                cells[c] = PivotStep(cells[c], scale, factor, pivotRow[c], divisor);
            }
        }
    }
    if (negate) {
        for (std::size_t c = 0; c < width_; ++c) {
            Num& cell = MutableCell(row, c);
            cell = -cell;
        }
    }
    det_ = scale;
}

template <typename Num> const RanksOn<Num>& Relaxation<Num>::ScaledRanks() const
{
    if (!ranks_) {
        ranks_ = ScaledRanksOf(*this);
    }
    return *ranks_;
}

template <typename Num> std::optional<std::size_t> Relaxation<Num>::Fractional() const
{
    for (const bool merges : {true, false}) {
        for (std::size_t c = columns_.size(); c-- > 0;) {
            const Column<Num>& column = columns_[c];
            if (column.whole && (column.kind == Kind::Merge) == merges && row_[c] && !IsWhole(Rhs(*row_[c]), det_)) {
                return c;
            }
        }
    }
    return std::nullopt;
}

template <typename Num> Num Relaxation<Num>::Floor(std::size_t column) const
{
    return FloorOf(ScaledValue(column), det_);
}

template <typename Num> Num Relaxation<Num>::Ceil(std::size_t column) const
{
    return CeilOf(ScaledValue(column), det_);
}

template <typename Num> std::vector<Num> Relaxation<Num>::WholeValues() const
{
    std::vector<Num> values;
    values.reserve(columns_.size());
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        values.push_back(Floor(c));
    }
    return values;
}

template <typename Num> NodeBounds<Num> Relaxation<Num>::Bounds() const
{
    // A column's bounds are the node's cut to the column's own (none below
    // zero, no more owned items used than owned), so as node bounds they
    // give the same columns again.
    NodeBounds<Num> bounds;
    for (const Column<Num>& column : columns_) {
        if (const auto kind = static_cast<std::size_t>(column.kind); kind < kCountKinds) {
            bounds.low[kind][At(column.level)] = column.low;
            bounds.high[kind][At(column.level)] = column.high;
        }
    }
    return bounds;
}

template <typename Num>
NodeBounds<Num> Relaxation<Num>::ChildBounds(std::size_t column, bool raiseLow, const Num& bound) const
{
    NodeBounds<Num> bounds = Bounds();
    const auto kind = static_cast<std::size_t>(columns_[column].kind);
    const std::size_t level = At(columns_[column].level);
    if (raiseLow) {
        bounds.low[kind][level] = bound;
    } else {
        bounds.high[kind][level] = bound;
    }
    return bounds;
}

template class Relaxation<Wide>;
template class Relaxation<Exact>;

} // namespace vendrel::calc
