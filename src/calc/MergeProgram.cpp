#include "MergeProgram.h"

#include "Wide.h"

#include "vendrel/calc/Planner.h"

#include <algorithm>
#include <cstddef>
#include <queue>
#include <stdexcept>
#include <unordered_map>
#include <vector>

// Branch and bound over the merge counts; every node's linear relaxation is
// solved exactly by a bounded primal simplex on an integer-preserving
// (fraction-free) tableau. docs/planner.md says why the result is exact.
// The search runs on checked 128-bit integers first and, should a figure
// outgrow them, again on Exact.

namespace vendrel::calc {

namespace {

std::size_t At(int level)
{
    return static_cast<std::size_t>(level);
}

// The ranks of a plan, compared in this order. `Invalid` counts purchases a
// plan may not make (a level of 2 or more without a price) and items it
// would have to throw away; a node whose relaxation cannot bring it to zero
// holds no plan. `Weighted` is the cost times a weight larger than any
// plan's number of merges, plus the merges: one rank that orders plans by
// cost, then merges, so that a relaxation bounds both at once.
enum Rank : std::size_t { Invalid, Missing, Weighted, kRanks };
using Ranks = std::array<Exact, kRanks>;

// More than the merges of any plan of the program: every need is largest
// when everything is merged.
std::int64_t MergeWeight(const MergeProgram& program)
{
    LevelValues need{};
    need[At(program.target)] = program.count;
    Exact merges = 0;
    for (int level = program.target; level > kMinItemLevel; --level) {
        merges += need[At(level)];
        for (const Ingredient& ingredient : (*program.recipes)[At(level)].Items()) {
            need[At(ingredient.level)] += need[At(level)] * ingredient.count;
        }
    }
    return (merges + 1).convert_to<std::int64_t>();
}

Ranks RanksOf(const MergeSolution& solution, std::int64_t weight)
{
    return {Exact(0), solution.missing, solution.cost * weight + solution.merges};
}

// Bounds on the merge counts of one branch-and-bound node.
template <typename Num> struct MergeBounds {
    std::array<Num, kMaxLevel + 1> low{};
    std::array<std::optional<Num>, kMaxLevel + 1> high{};
};

enum class Kind { Merge, Use, Buy, Surplus };

template <typename Num> using RanksOn = std::array<Num, kRanks>;

template <typename Num> struct Column {
    Kind kind = Kind::Buy;
    int level = 0;
    Num low;
    std::optional<Num> high;
    RanksOn<Num> cost{};
};

// The relaxation of one node. Rows are the levels 1..T; every value is kept
// as an integer multiple of the current basis determinant `det_`, and each
// pivot divides exactly (Bareiss), so no fraction is ever rounded.
template <typename Num> class Relaxation {
public:
    Relaxation(const MergeProgram& program, std::int64_t weight, const MergeBounds<Num>& bounds);

    void Solve();

    // The optimum's ranks times det().
    RanksOn<Num> ScaledRanks() const;
    const Num& Det() const { return det_; }
    // The highest level whose merge count is fractional at the optimum, or 0.
    int FractionalLevel() const;

    // Gomory's group relaxation of the optimum: the cheapest way to move
    // non-basic columns off their bounds by whole units so that every basic
    // merge count becomes whole, the basic columns' bounds ignored. Its cost
    // added to the optimum bounds every plan of the node; when the moved
    // point keeps every bound, its merge counts are the node's best plan.
    // None when the basis determinant is too large to search its group.
    struct Group {
        RanksOn<Num> extra{}; // scaled by det(), like ScaledRanks()
        std::optional<LevelValues> merged;
    };
    std::optional<Group> SolveGroup() const;
    // The merge count of a level at the optimum, rounded down or up.
    Num MergedFloor(int level) const;
    Num MergedCeil(int level) const;

private:
    Num& Cell(std::size_t row, std::size_t column) { return cells_[row * width_ + column]; }
    const Num& Cell(std::size_t row, std::size_t column) const { return cells_[row * width_ + column]; }
    Num& Rhs(std::size_t row) { return Cell(row, columns_.size()); }
    const Num& Rhs(std::size_t row) const { return Cell(row, columns_.size()); }

    void AddColumns(const MergeProgram& program, std::int64_t weight, const MergeBounds<Num>& bounds);
    const Column<Num>& MergeColumn(int level) const;
    void SetUpTableau(const MergeProgram& program);
    // The sign of the reduced cost of a column, ranks compared in order.
    int ReducedCostSign(std::size_t column) const;
    std::optional<std::size_t> Entering(bool bland) const;
    bool FasterThan(std::size_t a, int directionA, std::size_t b, int directionB) const;
    // Returns whether the step moved the solution (a degenerate one does not).
    bool Step(std::size_t entering);
    void Pivot(std::size_t row, std::size_t column);
    // The scaled value (times det_) of a column at the current basis.
    Num ScaledValue(std::size_t column) const;
    const Num& NonbasicValue(std::size_t column) const;

    std::size_t rows_ = 0;
    std::vector<Column<Num>> columns_;
    std::vector<std::vector<std::pair<std::size_t, std::int64_t>>> entries_; // per column: row, coefficient
    std::size_t width_ = 0;
    std::vector<Num> cells_;                      // rows_ constraint rows, then kRanks reduced-cost rows
    std::vector<std::size_t> basic_;              // per row: its basic column
    std::vector<std::optional<std::size_t>> row_; // per column: its row when basic
    std::vector<bool> atHigh_;                    // per column, when not basic
    Num det_ = 1;
};

template <typename Num>
Relaxation<Num>::Relaxation(const MergeProgram& program, std::int64_t weight, const MergeBounds<Num>& bounds)
    : rows_(At(program.target))
{
    AddColumns(program, weight, bounds);
    SetUpTableau(program);
}

template <typename Num>
void Relaxation<Num>::AddColumns(const MergeProgram& program, std::int64_t weight, const MergeBounds<Num>& bounds)
{
    const RecipeTable& recipes = *program.recipes;
    for (int level = kMinItemLevel; level <= program.target; ++level) {
        const LevelOffer& offer = program.offers[At(level)];
        const std::size_t row = At(level - 1);
        if (level > kMinItemLevel) {
            Column<Num> merge{Kind::Merge, level, bounds.low[At(level)], bounds.high[At(level)], {}};
            merge.cost[Weighted] = 1;
            columns_.push_back(merge);
            entries_.push_back({{row, 1}});
            for (const Ingredient& ingredient : recipes[At(level)].Items()) {
                entries_.back().push_back({At(ingredient.level - 1), -ingredient.count});
            }
        }
        if (offer.owned > 0) {
            Column<Num> use{Kind::Use, level, Num(0), Num(offer.owned), {}};
            use.cost[Weighted] = Num(offer.ownedValue) * weight;
            columns_.push_back(use);
            entries_.push_back({{row, 1}});
        }
        Column<Num> buy{Kind::Buy, level, Num(0), std::nullopt, {}};
        if (offer.price) {
            buy.cost[Weighted] = Num(*offer.price) * weight;
        } else {
            buy.cost[level == kMinItemLevel ? Missing : Invalid] = 1;
        }
        columns_.push_back(buy);
        entries_.push_back({{row, 1}});
    }
}

template <typename Num> void Relaxation<Num>::SetUpTableau(const MergeProgram& program)
{
    // Every column starts at its lower bound; what that leaves of each
    // level's balance is taken up by its purchase, or, where the merges'
    // lower bounds already overshoot, by a surplus column.
    std::vector<Num> rest(rows_);
    rest[At(program.target - 1)] = program.count;
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        for (const auto& [row, coefficient] : entries_[c]) {
            rest[row] -= columns_[c].low * coefficient;
        }
    }
    std::vector<std::size_t> initial(rows_);
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        if (columns_[c].kind == Kind::Buy) {
            initial[At(columns_[c].level - 1)] = c;
        }
    }
    for (std::size_t row = 0; row < rows_; ++row) {
        if (rest[row] < 0) {
            Column<Num> surplus{Kind::Surplus, static_cast<int>(row) + 1, Num(0), std::nullopt, {}};
            surplus.cost[Invalid] = 1;
            initial[row] = columns_.size();
            columns_.push_back(surplus);
            entries_.push_back({{row, -1}});
        }
    }

    width_ = columns_.size() + 1;
    cells_.assign((rows_ + kRanks) * width_, Num(0));
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        for (const auto& [row, coefficient] : entries_[c]) {
            Cell(row, c) = coefficient;
        }
    }
    row_.assign(columns_.size(), std::nullopt);
    atHigh_.assign(columns_.size(), false);
    basic_ = initial;
    for (std::size_t row = 0; row < rows_; ++row) {
        Rhs(row) = rest[row];
        if (Cell(row, basic_[row]) < 0) {
            for (std::size_t c = 0; c < width_; ++c) {
                Cell(row, c) = -Cell(row, c);
            }
        }
        row_[basic_[row]] = row;
    }
    // Reduced costs: each rank's costs less what the basic columns price in.
    for (std::size_t rank = 0; rank < kRanks; ++rank) {
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            Num reduced = columns_[c].cost[rank];
            for (std::size_t row = 0; row < rows_; ++row) {
                reduced -= columns_[basic_[row]].cost[rank] * Cell(row, c);
            }
            Cell(rows_ + rank, c) = reduced;
        }
    }
}

template <typename Num> int Relaxation<Num>::ReducedCostSign(std::size_t column) const
{
    for (std::size_t rank = 0; rank < kRanks; ++rank) {
        const Num& value = Cell(rows_ + rank, column);
        if (value != 0) {
            return value < 0 ? -1 : 1;
        }
    }
    return 0;
}

// The column that lowers the ranks fastest per unit moved (Dantzig's rule),
// or, under `bland`, the lowest-numbered column that lowers them at all:
// Bland's rule, which cannot cycle through degenerate steps.
template <typename Num> std::optional<std::size_t> Relaxation<Num>::Entering(bool bland) const
{
    std::optional<std::size_t> chosen;
    int chosenDirection = 0;
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        if (row_[c]) {
            continue;
        }
        const int sign = ReducedCostSign(c);
        const Column<Num>& column = columns_[c];
        const bool canRise = !atHigh_[c] && (!column.high || *column.high > column.low);
        const int direction = canRise && sign < 0 ? 1 : (atHigh_[c] && sign > 0 ? -1 : 0);
        if (direction == 0) {
            continue;
        }
        if (bland) {
            return c;
        }
        if (!chosen || FasterThan(c, direction, *chosen, chosenDirection)) {
            chosen = c;
            chosenDirection = direction;
        }
    }
    return chosen;
}

// Whether moving column `a` in `directionA` lowers the ranks faster than
// moving `b` in `directionB`: the rates compared rank by rank.
template <typename Num>
bool Relaxation<Num>::FasterThan(std::size_t a, int directionA, std::size_t b, int directionB) const
{
    for (std::size_t rank = 0; rank < kRanks; ++rank) {
        const Num rateA = Cell(rows_ + rank, a) * directionA;
        const Num rateB = Cell(rows_ + rank, b) * directionB;
        if (rateA != rateB) {
            return rateA < rateB;
        }
    }
    return false;
}

template <typename Num> const Num& Relaxation<Num>::NonbasicValue(std::size_t column) const
{
    return atHigh_[column] ? *columns_[column].high : columns_[column].low;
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
    while (const std::optional<std::size_t> entering = Entering(stalled > rows_)) {
        stalled = Step(*entering) ? 0 : stalled + 1;
    }
}

// Moves the entering column as far as the bounds of the basic columns and
// its own allow: either it reaches its other bound, or a basic column
// reaches one of its bounds and leaves the basis.
template <typename Num> bool Relaxation<Num>::Step(std::size_t entering)
{
    const Column<Num>& in = columns_[entering];
    const int direction = atHigh_[entering] ? -1 : 1;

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
        const Num span = (*in.high - in.low) * direction;
        for (std::size_t row = 0; row < rows_; ++row) {
            Rhs(row) -= Cell(row, entering) * span;
        }
        atHigh_[entering] = !atHigh_[entering];
        return true;
    }

    // Re-express the right-hand side for the new set of non-basic values
    // (the entering column leaves its bound, the blocking one takes one),
    // then pivot.
    const std::size_t row = *row_[blocking];
    const Num& from = NonbasicValue(entering);
    for (std::size_t r = 0; r < rows_; ++r) {
        Rhs(r) += Cell(r, entering) * from;
    }
    Rhs(row) -= (leavesHigh ? *columns_[blocking].high : columns_[blocking].low) * det_;
    Pivot(row, entering);
    row_[blocking] = std::nullopt;
    atHigh_[blocking] = leavesHigh;
    row_[entering] = row;
    atHigh_[entering] = false;
    basic_[row] = entering;
    return best->first != 0;
}

template <typename Num> void Relaxation<Num>::Pivot(std::size_t row, std::size_t column)
{
    const Num pivot = Cell(row, column);
    for (std::size_t r = 0; r < rows_ + kRanks; ++r) {
        if (r == row) {
            continue;
        }
        const Num factor = Cell(r, column);
        if (factor == 0 && pivot == det_) {
            continue; // the row stays as it is
        }
        // The reduced-cost rows carry no right-hand side.
        const std::size_t end = r < rows_ ? width_ : width_ - 1;
        for (std::size_t c = 0; c < end; ++c) {
            Num& cell = Cell(r, c);
            if (factor == 0) {
                if (cell != 0) {
                    cell = cell * pivot / det_;
                }
            } else {
                cell = (cell * pivot - factor * Cell(row, c)) / det_;
            }
        }
    }
    det_ = pivot;
    if (det_ < 0) {
        // Keep the determinant positive so that every sign reads directly.
        for (Num& cell : cells_) {
            cell = -cell;
        }
        det_ = -det_;
    }
}

template <typename Num> RanksOn<Num> Relaxation<Num>::ScaledRanks() const
{
    RanksOn<Num> ranks{};
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        const Num value = ScaledValue(c);
        for (std::size_t rank = 0; rank < kRanks; ++rank) {
            ranks[rank] += columns_[c].cost[rank] * value;
        }
    }
    return ranks;
}

// The largest basis determinant whose group the search walks: the group
// has that many elements.
constexpr std::int64_t kMaxGroupOrder = 1 << 12;

template <typename Num> std::optional<typename Relaxation<Num>::Group> Relaxation<Num>::SolveGroup() const
{
    if (det_ > Num(kMaxGroupOrder)) {
        return std::nullopt;
    }
    const auto order = ToExact(det_).template convert_to<std::int64_t>();
    const auto residue = [order](const Num& value) {
        const auto r = ToExact(value % Num(order)).template convert_to<std::int64_t>();
        return r < 0 ? r + order : r;
    };
    // The rows whose basic column is a merge count: only those must be whole.
    std::vector<std::size_t> rows;
    for (std::size_t row = 0; row < rows_; ++row) {
        if (columns_[basic_[row]].kind == Kind::Merge) {
            rows.push_back(row);
        }
    }
    using State = std::vector<std::int64_t>;
    State target;
    for (const std::size_t row : rows) {
        target.push_back(residue(Rhs(row)));
    }
    // Each non-basic column that can move, in the direction it can move: what
    // a unit step does to the residues, and what it costs.
    struct Move {
        std::size_t column;
        int direction;
        State step;
        RanksOn<Num> cost;
    };
    std::vector<Move> moves;
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        const Column<Num>& column = columns_[c];
        if (row_[c] || (column.high && *column.high == column.low)) {
            continue;
        }
        Move move{c, atHigh_[c] ? -1 : 1, {}, {}};
        bool movesResidues = false;
        for (const std::size_t row : rows) {
            // Moving the column by one lowers the scaled basic value by its
            // entry; the moves must take away the right-hand side's residue.
            move.step.push_back(residue(Cell(row, c) * move.direction));
            movesResidues = movesResidues || move.step.back() != 0;
        }
        for (std::size_t rank = 0; rank < kRanks; ++rank) {
            move.cost[rank] = Cell(rows_ + rank, c) * move.direction;
        }
        if (movesResidues) {
            moves.push_back(std::move(move));
        }
    }

    // Dijkstra from the origin, costs compared rank by rank.
    const auto less = [](const RanksOn<Num>& a, const RanksOn<Num>& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
    };
    struct Reached {
        RanksOn<Num> cost;
        std::optional<std::size_t> move;
        State from;
    };
    const auto hash = [](const State& state) {
        std::size_t h = 0;
        for (const std::int64_t value : state) {
            h = h * 1000003u ^ static_cast<std::size_t>(value);
        }
        return h;
    };
    std::unordered_map<State, Reached, decltype(hash)> reached(64, hash);
    using Entry = std::pair<RanksOn<Num>, State>;
    const auto later = [&less](const Entry& a, const Entry& b) { return less(b.first, a.first); };
    std::priority_queue<Entry, std::vector<Entry>, decltype(later)> queue(later);
    const State origin(rows.size(), 0);
    reached[origin] = Reached{{}, std::nullopt, {}};
    queue.push({RanksOn<Num>{}, origin});
    std::vector<State> settled;
    while (!queue.empty()) {
        const Entry entry = queue.top();
        queue.pop();
        const Reached& here = reached.at(entry.second);
        if (less(here.cost, entry.first)) {
            continue; // a stale entry
        }
        if (entry.second == target) {
            break;
        }
        for (std::size_t i = 0; i < moves.size(); ++i) {
            State next = entry.second;
            for (std::size_t k = 0; k < next.size(); ++k) {
                next[k] = (next[k] + moves[i].step[k]) % order;
            }
            RanksOn<Num> cost = entry.first;
            for (std::size_t rank = 0; rank < kRanks; ++rank) {
                cost[rank] += moves[i].cost[rank];
            }
            const auto known = reached.find(next);
            if (known == reached.end() || less(cost, known->second.cost)) {
                reached[next] = Reached{cost, i, entry.second};
                queue.push({cost, next});
            }
        }
    }
    const auto found = reached.find(target);
    if (found == reached.end()) {
        throw std::logic_error("group target unreachable"); // every basis is unimodular over its group
    }

    Group group;
    group.extra = found->second.cost;
    // The moved point: how far each column moved, then every value.
    std::vector<Num> moved(columns_.size(), Num(0));
    for (const Reached* at = &found->second; at->move; at = &reached.at(at->from)) {
        moved[moves[*at->move].column] += Num(moves[*at->move].direction);
    }
    std::vector<Num> scaledRhs(rows_);
    for (std::size_t row = 0; row < rows_; ++row) {
        scaledRhs[row] = Rhs(row);
    }
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        if (moved[c] != 0) {
            const Num value = NonbasicValue(c) + moved[c];
            const Column<Num>& column = columns_[c];
            if (value < column.low || (column.high && value > *column.high)) {
                return group;
            }
            for (std::size_t row = 0; row < rows_; ++row) {
                scaledRhs[row] -= Cell(row, c) * moved[c];
            }
        }
    }
    LevelValues merged{};
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        const Column<Num>& column = columns_[c];
        Num value = NonbasicValue(c) + moved[c];
        if (row_[c]) {
            const Num& scaled = scaledRhs[*row_[c]];
            if (column.kind == Kind::Merge && scaled % det_ != 0) {
                throw std::logic_error("group solution not whole");
            }
            value = scaled / det_;
            // Whole or not, a basic value must keep its bounds.
            if (scaled < column.low * det_ || (column.high && scaled > *column.high * det_)) {
                return group;
            }
        }
        if (column.kind == Kind::Merge) {
            merged[At(column.level)] = ToExact(value);
        }
    }
    group.merged = merged;
    return group;
}

template <typename Num> int Relaxation<Num>::FractionalLevel() const
{
    for (std::size_t c = columns_.size(); c-- > 0;) {
        if (columns_[c].kind == Kind::Merge && row_[c] && Rhs(*row_[c]) % det_ != 0) {
            return columns_[c].level;
        }
    }
    return 0;
}

template <typename Num> const Column<Num>& Relaxation<Num>::MergeColumn(int level) const
{
    const auto found = std::find_if(columns_.begin(), columns_.end(), [level](const Column<Num>& column) {
        return column.kind == Kind::Merge && column.level == level;
    });
    return *found;
}

template <typename Num> Num Relaxation<Num>::MergedFloor(int level) const
{
    // Never negative, so the quotient rounds down.
    return ScaledValue(static_cast<std::size_t>(&MergeColumn(level) - columns_.data())) / det_;
}

template <typename Num> Num Relaxation<Num>::MergedCeil(int level) const
{
    const Num scaled = ScaledValue(static_cast<std::size_t>(&MergeColumn(level) - columns_.data()));
    const Num floor = scaled / det_;
    return floor * det_ == scaled ? floor : floor + 1;
}

// Whether a node whose relaxation has `scaled` / det as its ranks may hold a
// plan ranked strictly better than `best`. Plans have whole ranks, so a
// fractional rank bounds them by its ceiling; where that ceiling ties with
// `best`, a plan of the node may still win on a later rank.
template <typename Num> bool MayImprove(const RanksOn<Num>& scaled, const Num& det, const Ranks& best)
{
    for (std::size_t rank = 0; rank < kRanks; ++rank) {
        const Num floor = scaled[rank] / det;
        const bool whole = floor * det == scaled[rank];
        const Exact ceiling = ToExact(whole ? floor : floor + 1);
        if (ceiling != best[rank]) {
            return ceiling < best[rank];
        }
        if (!whole) {
            return true;
        }
    }
    return false;
}

// Depth first, the lower branch first; each node's relaxation bounds what
// its plans can reach, and plans rounded from a fractional relaxation give
// the search early incumbents to prune with.
template <typename Num> class BranchAndBound {
public:
    explicit BranchAndBound(const MergeProgram& program) : program_(program), weight_(MergeWeight(program)) {}

    MergeSolution Run()
    {
        std::vector<MergeBounds<Num>> pending{MergeBounds<Num>{}};
        while (!pending.empty()) {
            const MergeBounds<Num> bounds = std::move(pending.back());
            pending.pop_back();
            Explore(bounds, pending);
        }
        if (!best_) {
            throw std::logic_error("no plan found");
        }
        return *best_;
    }

private:
    void Explore(const MergeBounds<Num>& bounds, std::vector<MergeBounds<Num>>& pending)
    {
        Relaxation<Num> relaxation(program_, weight_, bounds);
        relaxation.Solve();
        const RanksOn<Num> scaled = relaxation.ScaledRanks();
        if (scaled[Invalid] > 0) {
            return;
        }
        if (best_ && !MayImprove(scaled, relaxation.Det(), RanksOf(*best_, weight_))) {
            return;
        }
        const int level = relaxation.FractionalLevel();
        Offer(relaxation, false);
        if (level == 0) {
            return;
        }
        if (const auto group = relaxation.SolveGroup()) {
            RanksOn<Num> bound = scaled;
            for (std::size_t rank = 0; rank < kRanks; ++rank) {
                bound[rank] += group->extra[rank];
            }
            if (bound[Invalid] > 0 || (best_ && !MayImprove(bound, relaxation.Det(), RanksOf(*best_, weight_)))) {
                return;
            }
            if (group->merged) {
                OfferMerges(*group->merged);
                return;
            }
        }
        Offer(relaxation, true);
        const Num floor = relaxation.MergedFloor(level);
        MergeBounds<Num> up = bounds;
        up.low[At(level)] = floor + 1;
        pending.push_back(std::move(up));
        MergeBounds<Num> down = bounds;
        down.high[At(level)] = floor;
        pending.push_back(std::move(down));
    }

    // The plan of the relaxation's merge counts, rounded down or up.
    void Offer(const Relaxation<Num>& relaxation, bool up)
    {
        LevelValues merged{};
        for (int level = kMinLevel; level <= program_.target; ++level) {
            merged[At(level)] = ToExact(up ? relaxation.MergedCeil(level) : relaxation.MergedFloor(level));
        }
        OfferMerges(merged);
    }

    void OfferMerges(const LevelValues& merged)
    {
        const std::optional<MergeSolution> solution = SettleMerges(program_, merged);
        if (solution && (!best_ || RanksOf(*solution, weight_) < RanksOf(*best_, weight_))) {
            best_ = solution;
        }
    }

    const MergeProgram& program_;
    std::int64_t weight_;
    std::optional<MergeSolution> best_;
};

// Merge counts by each level's cheapest unit cost, from the target down.
LevelValues UnitCostMerges(const MergeProgram& program)
{
    Prices prices{};
    for (int level = kMinItemLevel; level <= program.target; ++level) {
        prices[At(level)] = program.offers[At(level)].price;
    }
    const Family family{"", "", program.recipes, {}};
    const UnitCosts units = CheapestUnitCosts(family, prices);
    LevelValues need{};
    LevelValues merged{};
    need[At(program.target)] = program.count;
    for (int level = program.target; level > kMinItemLevel; --level) {
        if (units[At(level)].source == Source::Merge) {
            merged[At(level)] = need[At(level)];
            for (const Ingredient& ingredient : (*program.recipes)[At(level)].Items()) {
                need[At(ingredient.level)] += need[At(level)] * ingredient.count;
            }
        }
    }
    return merged;
}

} // namespace

std::optional<MergeSolution> SettleMerges(const MergeProgram& program, const LevelValues& merged)
{
    const RecipeTable& recipes = *program.recipes;
    MergeSolution solution;
    LevelValues need{};
    need[At(program.target)] = program.count;
    for (int level = program.target; level >= kMinItemLevel; --level) {
        const std::size_t at = At(level);
        const Exact made = level > kMinItemLevel ? std::clamp(merged[at], Exact(0), need[at]) : Exact(0);
        solution.merged[at] = made;
        solution.merges += made;
        for (const Ingredient& ingredient : recipes[at].Items()) {
            need[At(ingredient.level)] += made * ingredient.count;
        }
        const LevelOffer& offer = program.offers[at];
        const Exact rest = need[at] - made;
        const bool ownedFirst = !offer.price || offer.ownedValue <= *offer.price;
        solution.used[at] = ownedFirst ? std::min(rest, Exact(offer.owned)) : Exact(0);
        const Exact lacking = rest - solution.used[at];
        if (offer.price) {
            solution.bought[at] = lacking;
            solution.cost += lacking * *offer.price;
        } else if (level == kMinItemLevel) {
            solution.missing = lacking;
        } else if (lacking > 0) {
            return std::nullopt;
        }
        solution.ownedCost += solution.used[at] * offer.ownedValue;
    }
    solution.cost += solution.ownedCost;
    return solution;
}

MergeSolution SolveMergeProgram(const MergeProgram& program)
{
    const bool owns = std::any_of(program.offers.begin(), program.offers.end(),
                                  [](const LevelOffer& offer) { return offer.owned > 0; });
    if (!owns) {
        // Every cost is then the same for each item: the cheapest item is
        // the cheapest unit cost, the plan follows each level's decision.
        return *SettleMerges(program, UnitCostMerges(program));
    }
    try {
        return BranchAndBound<Wide>(program).Run();
    } catch (const std::overflow_error&) {
        return BranchAndBound<Exact>(program).Run();
    }
}

} // namespace vendrel::calc
