#include "PivotRules.h"
#include "Relaxation.h"

#include "vendrel/numbers/Wide.h"

#include <stdexcept>

namespace vendrel::calc {

using simplex::AnyRowOutside;
using simplex::DualEntering;
using simplex::ForEachMovable;
using simplex::MustRise;
using simplex::NonbasicValueOf;
using simplex::Outside;

template <typename Num> void NarrowingTrial<Num>::Begin(const Relaxation<Num>& parent)
{
    parent_ = &parent;
    divisor_.emplace(DivisorOf(parent.Det()));
    movable_.clear();
    ForEachMovable(parent, [this](std::size_t c) { movable_.push_back(c); });
}

template <typename Num>
typename NarrowingTrial<Num>::Outcome NarrowingTrial<Num>::Run(std::size_t column, bool raiseLow, const Num& bound,
                                                               const HopelessRanks<Num>& hopeless)
{
    if (parent_ == nullptr) {
        throw std::logic_error("a trial before a relaxation is begun");
    }
    const Relaxation<Num>& parent = *parent_;
    if (!parent.RowOf(column)) {
        throw std::logic_error("narrowing a non-basic column");
    }
    column_ = column;
    low_ = raiseLow ? bound : parent.Low(column);
    high_ = raiseLow ? parent.High(column) : bound;
    if (high_ && *high_ < low_) {
        return Outcome::Empty;
    }
    const std::size_t rows = parent.Rows();
    basic_.resize(rows);
    rhs_.resize(rows);
    for (std::size_t r = 0; r < rows; ++r) {
        basic_[r] = parent.BasicOf(r);
        rhs_[r] = parent.Rhs(r);
    }
    det_ = parent.Det();
    // The dual simplex's pivot, chosen as Relaxation::Narrow chooses it: the
    // parent keeps every bound, so only the narrowed column's row can be
    // the one outside them.
    if (const std::size_t row = *parent.RowOf(column); Outside(*this, row)) {
        const bool rise = MustRise(*this, row);
        const std::optional<std::size_t> entering = DualEntering(
            *this, rise, [&](std::size_t c) -> const Num& { return parent.Cell(row, c); },
            [this](const auto& consider) { std::for_each(movable_.begin(), movable_.end(), consider); });
        if (!entering) {
            return Outcome::Empty;
        }
        // The point moves along the entering column alone, until the leaving
        // one comes to its bound: by (bound * det - Rhs) / -pivot units, each
        // changing the ranks by the entering column's reduced costs. Over
        // the new determinant, |pivot|, that is one pivot step of each rank.
        const Num pivot = parent.Cell(row, *entering);
        const Num gap = (rise ? Low(column) : *High(column)) * parent.Det() - parent.Rhs(row);
        const RanksOn<Num>& before = parent.ScaledRanks();
        const auto& divisor = *divisor_;
        for (std::size_t rank = 0; rank < kRanks; ++rank) {
            const Num after = PivotStep(before[rank], pivot, parent.ReducedCost(rank, *entering), gap, divisor);
            ranks_[rank] = pivot < 0 ? -after : after;
        }
        Exchange(row, *entering, !rise, divisor);
        if (AnyRowOutside(*this)) {
            return hopeless && hopeless(ranks_, det_) ? Outcome::Hopeless : Outcome::Bounded;
        }
    } else {
        ranks_ = parent.ScaledRanks(); // the parent's point keeps the narrowed bound
    }
    // Feasible after the pivot, the child is solved. The parent is optimal,
    // and the dual simplex's choice of entering column (the least ratio of
    // reduced cost to entry, ranks in order, over the columns that can move
    // the leaving one back) keeps every column that can move from lowering
    // the ranks: those it compared stay at or above the entering one's
    // ratio, the others' reduced costs move away from zero or (no entry in
    // the pivot's row) only scale. Narrowing a copy and solving it would
    // take no step but, at most, one of no length on a column its bounds
    // fix, to another basis of the same optimum.
    return Outcome::Solved;
}

template <typename Num>
void NarrowingTrial<Num>::Exchange(std::size_t row, std::size_t entering, bool leavesHigh,
                                   const DivisorOn<Num>& divisor)
{
    const Relaxation<Num>& parent = *parent_;
    const std::size_t rows = Rows();
    // The right-hand side for the new non-basic values (the entering column
    // leaves its bound, the leaving one takes one), then the pivot on the
    // right-hand side, as Relaxation::Exchange and Relaxation::Pivot take
    // them on the whole tableau.
    const std::size_t leaving = basic_[row];
    if (const Num& from = NonbasicValueOf(*this, entering); from != 0) {
        for (std::size_t r = 0; r < rows; ++r) {
            rhs_[r] += parent.Cell(r, entering) * from;
        }
    }
    rhs_[row] -= (leavesHigh ? *High(leaving) : Low(leaving)) * det_;
    const Num pivot = parent.Cell(row, entering);
    for (std::size_t r = 0; r < rows; ++r) {
        if (r != row) {
            rhs_[r] = PivotStep(rhs_[r], pivot, parent.Cell(r, entering), rhs_[row], divisor);
        }
    }
    det_ = pivot;
    if (det_ < 0) {
        for (Num& value : rhs_) {
            value = -value;
        }
        det_ = -det_;
    }
    basic_[row] = entering;
}

template class NarrowingTrial<Wide>;
template class NarrowingTrial<Exact>;

} // namespace vendrel::calc
