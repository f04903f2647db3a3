#pragma once

// The linear relaxation of the merge program at one node of the search: the
// program with every count real and bounded by the node's bounds, solved by
// a bounded primal simplex on an integer-preserving tableau. Every value is
// kept as an integer multiple of the current basis determinant and each
// pivot divides exactly (Bareiss), so no fraction is ever rounded.

#include "vendrel/numbers/Wide.h"
#include "vendrel/solver/MergeProgram.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace vendrel::calc {

// The ranks of a plan, compared in this order. `Invalid` counts purchases a
// plan may not make (a level of 2 or more without a price) and what a node's
// starting basis needs to be feasible; a node whose relaxation cannot bring
// it to zero holds no plan. Without a money limit, `Weighted` is the cost
// times a weight larger than any plan's number of merges, plus the merges:
// one rank that orders plans by cost, then merges, so that a relaxation
// bounds both at once, and `Merges` is unused. With a money limit the
// weight is 1 and the merges are a rank of their own: the limit's row holds
// prices, and with the weight on top the tableau's figures would outgrow 128
// bits.
enum Rank : std::size_t { Invalid, Missing, Weighted, Merges, kRanks };
template <typename Num> using RanksOn = std::array<Num, kRanks>;

// Whether ranks times a determinant leave a node no hope of a better plan.
template <typename Num> using HopelessRanks = std::function<bool(const RanksOn<Num>& scaled, const Num& det)>;

// Merges, uses and purchases are counts of items; a slack takes up what the
// money limit leaves unspent and a surplus what a node's starting columns
// overshoot or fall short of (no plan may use one).
enum class Kind { Merge, Use, Buy, Slack, Surplus };
inline constexpr std::size_t kCountKinds = 3; // Merge, Use, Buy

// Bounds on the counts of one node, by kind (Merge, Use, Buy) and level.
template <typename Num> struct NodeBounds {
    std::array<std::array<Num, kMaxLevel + 1>, kCountKinds> low{};
    std::array<std::array<std::optional<Num>, kMaxLevel + 1>, kCountKinds> high{};
};

template <typename Num> struct Column {
    Kind kind = Kind::Buy;
    int level = 0;
    Num low;
    std::optional<Num> high;
    RanksOn<Num> cost{};
    bool whole = false; // whether a plan needs it whole
    // The one rank it costs on, kRanks for none: no column costs on two.
    std::size_t costRank = kRanks;
};

template <typename Num> class Relaxation {
public:
    Relaxation(const MergeProgram& program, std::int64_t weight, const NodeBounds<Num>& bounds);

    void Solve();

    // Narrows the bounds of a basic column of a solved relaxation (raises
    // its lower bound, or lowers its upper one, to `bound`) and solves again
    // from the basis it has, by the dual simplex: every pivot keeps the
    // reduced costs optimal and brings a basic column that breaks its bounds
    // onto them. A child node of the search costs a few pivots this way
    // instead of a whole solve. Says Empty when no point keeps the bounds;
    // after `maxPivots` pivots it gives up, and the relaxation is then to be
    // built afresh.
    enum class Narrowed { Solved, Empty, GaveUp };
    Narrowed Narrow(std::size_t column, bool raiseLow, const Num& bound, std::size_t maxPivots);

    // The optimum's ranks times Det(), worked out when first asked for.
    const RanksOn<Num>& ScaledRanks() const;
    const Num& Det() const { return det_; }

    // The column that must be whole but is not at the optimum: the highest
    // level's merge count first, then purchases and owned items used (which
    // are whole by themselves unless a money limit binds). None when every
    // such column is whole.
    std::optional<std::size_t> Fractional() const;

    // The value of a column at the optimum, rounded down or up.
    Num Floor(std::size_t column) const;
    Num Ceil(std::size_t column) const;
    // Every column's value at the optimum, when each is whole.
    std::vector<Num> WholeValues() const;

    // The node bounds that build this relaxation afresh: its columns' own,
    // narrowed ones included; and those of its child with a basic column
    // narrowed, as Narrow narrows it.
    NodeBounds<Num> Bounds() const;
    NodeBounds<Num> ChildBounds(std::size_t column, bool raiseLow, const Num& bound) const;

    // What the group relaxation reads.
    std::size_t Rows() const { return rows_; }
    const std::vector<Column<Num>>& Columns() const { return columns_; }
    std::optional<std::size_t> RowOf(std::size_t column) const { return row_[column]; }
    std::size_t BasicOf(std::size_t row) const { return basic_[row]; }
    const Num& Cell(std::size_t row, std::size_t column) const { return cells_[row * width_ + column]; }
    const Num& Rhs(std::size_t row) const { return Cell(row, columns_.size()); }
    const Num& ReducedCost(std::size_t rank, std::size_t column) const { return Cell(rows_ + rank, column); }
    const Num& NonbasicValue(std::size_t column) const;
    bool AtHigh(std::size_t column) const { return atHigh_[column] != 0; }
    // The columns beyond the program's own: per row, two bits, 1 where a
    // surplus takes up an overshoot, 2 where one takes up a shortfall. The
    // program's columns and these tell every column of two relaxations of
    // one program apart, and with them a basis's tableau.
    std::uint32_t Surpluses() const { return surpluses_; }
    const Num& Low(std::size_t column) const { return columns_[column].low; }
    const std::optional<Num>& High(std::size_t column) const { return columns_[column].high; }

private:
    Num& MutableCell(std::size_t row, std::size_t column) { return cells_[row * width_ + column]; }

    void AddColumns(const MergeProgram& program, std::int64_t weight, const NodeBounds<Num>& bounds);
    void AddColumn(Column<Num> column, std::vector<std::pair<std::size_t, Num>> entries);
    void SetUpTableau(const MergeProgram& program);
    // Returns whether the step moved the solution (a degenerate one does not).
    bool Step(std::size_t entering);
    // Makes `entering` basic in `row`, whose column leaves at its upper bound
    // or its lower one.
    void Exchange(std::size_t row, std::size_t entering, bool leavesHigh);
    void Pivot(std::size_t row, std::size_t column);
    // The scaled value (times det_) of a column at the current basis.
    Num ScaledValue(std::size_t column) const;

    std::size_t rows_ = 0; // the levels 1..T, then the money limit's row when there is one
    std::vector<Column<Num>> columns_;
    std::vector<std::vector<std::pair<std::size_t, Num>>> entries_; // per column: row, coefficient
    std::size_t width_ = 0;
    std::vector<Num> cells_;                      // rows_ constraint rows, then kRanks reduced-cost rows
    std::vector<std::size_t> basic_;              // per row: its basic column
    std::vector<std::optional<std::size_t>> row_; // per column: its row when basic
    std::vector<std::uint8_t> atHigh_;            // per column, when not basic: 1 at its upper bound
    std::uint32_t surpluses_ = 0;                 // Surpluses()
    Num det_ = 1;
    mutable std::optional<RanksOn<Num>> ranks_; // ScaledRanks, once asked for; cleared as the point moves
};

// The first pivot of narrowing a basic column of a solved relaxation, as
// Relaxation::Narrow takes it, and what it tells of the child: that pivot
// is taken on the right-hand side alone, reading the parent's tableau
// without copying it. Choosing a branch tries each fractional count both
// ways and keeps two children at most; a trial spares the tableaus of the
// others. One trial object serves any number of trials.
template <typename Num> class NarrowingTrial {
public:
    enum class Outcome {
        Solved,   // ScaledRanks over Det is the child's optimum, as Narrow and
                  // then Solve give it (perhaps on another basis)
        Empty,    // no point keeps the bounds
        Bounded,  // the child takes more pivots; ScaledRanks and Det, those of
                  // a basis whose reduced costs are optimal, bound its ranks
                  // from below (they only rise from pivot to pivot)
        Hopeless, // as Bounded, and the bound leaves no hope
    };
    // Readies trials of `parent`'s children, which must then stay as it is
    // while they run: its columns that can enter are listed, and its
    // determinant made ready to divide by, once for all.
    void Begin(const Relaxation<Num>& parent);
    // A trial of the child of the parent begun; throws std::logic_error
    // before any is.
    Outcome Run(std::size_t column, bool raiseLow, const Num& bound, const HopelessRanks<Num>& hopeless = {});

    // After Solved, Bounded or Hopeless: the ranks times Det() after the
    // pivot, and the determinant.
    const RanksOn<Num>& ScaledRanks() const { return ranks_; }
    const Num& Det() const { return det_; }

    // What the simplex's choices read, as on a relaxation. The basis's rows
    // and right-hand side are the trial's own; which row a column is basic
    // in, which bound a non-basic one sits at and the reduced costs are the
    // parent's, as they stand before the pivot, which is all the choice of
    // the pivot reads (after it, only whether a row is outside its bounds
    // is asked).
    std::size_t Rows() const { return parent_->Rows(); }
    const std::vector<Column<Num>>& Columns() const { return parent_->Columns(); }
    std::size_t BasicOf(std::size_t row) const { return basic_[row]; }
    const Num& Rhs(std::size_t row) const { return rhs_[row]; }
    std::optional<std::size_t> RowOf(std::size_t column) const { return parent_->RowOf(column); }
    bool AtHigh(std::size_t column) const { return parent_->AtHigh(column); }
    const Num& ReducedCost(std::size_t rank, std::size_t column) const { return parent_->ReducedCost(rank, column); }
    const Num& Low(std::size_t column) const { return column == column_ ? low_ : parent_->Low(column); }
    const std::optional<Num>& High(std::size_t column) const
    {
        return column == column_ ? high_ : parent_->High(column);
    }

private:
    // The pivot that makes `entering` basic in `row`, as Relaxation::Exchange
    // takes it, on the right-hand side and the basis's rows; `divisor` is
    // the determinant's, which the ranks' steps divide by too.
    void Exchange(std::size_t row, std::size_t entering, bool leavesHigh, const DivisorOn<Num>& divisor);

    const Relaxation<Num>* parent_ = nullptr;
    std::size_t column_ = 0; // the narrowed column, and its bounds
    Num low_;
    std::optional<Num> high_;
    std::vector<std::size_t> movable_;      // the parent's non-basic columns that can move
    std::optional<DivisorOn<Num>> divisor_; // and its determinant's divisor
    std::vector<std::size_t> basic_;
    std::vector<Num> rhs_;
    RanksOn<Num> ranks_{};
    Num det_ = 1;
};

} // namespace vendrel::calc
