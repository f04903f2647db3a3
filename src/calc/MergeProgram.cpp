#include "MergeProgram.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <vector>

// Branch and bound over the merge counts; every node's linear relaxation is
// solved exactly by a bounded primal simplex on an integer-preserving
// (fraction-free) tableau. docs/planner.md says why the result is exact.

namespace vendrel::calc {

namespace {

std::size_t At(int level)
{
    return static_cast<std::size_t>(level);
}

// The ranks of a plan, compared in this order. `Invalid` counts purchases a
// plan may not make (a level of 2 or more without a price) and items it
// would have to throw away; a node whose relaxation cannot bring it to zero
// holds no plan.
enum Rank : std::size_t { Invalid, Missing, Cost, Merges, kRanks };
using Ranks = std::array<Exact, kRanks>;

int Compare(const Ranks& a, const Ranks& b)
{
    for (std::size_t i = 0; i < kRanks; ++i) {
        if (a[i] != b[i]) {
            return a[i] < b[i] ? -1 : 1;
        }
    }
    return 0;
}

Ranks RanksOf(const MergeSolution& solution)
{
    return {Exact(0), solution.missing, solution.cost, solution.merges};
}

// Bounds on the merge counts of one branch-and-bound node.
struct MergeBounds {
    LevelValues low{};
    std::array<std::optional<Exact>, kMaxLevel + 1> high{};
};

enum class Kind { Merge, Use, Buy, Surplus };

struct Column {
    Kind kind = Kind::Buy;
    int level = 0;
    Exact low;
    std::optional<Exact> high;
    Ranks cost{};
};

// The relaxation of one node. Rows are the levels 1..T; every value is kept
// as an integer multiple of the current basis determinant `det_`, and each
// pivot divides exactly (Bareiss), so no fraction is ever rounded.
class Relaxation {
public:
    Relaxation(const MergeProgram& program, const MergeBounds& bounds);

    void Solve();

    // The optimum's ranks times det().
    Ranks ScaledRanks() const;
    const Exact& Det() const { return det_; }
    // The highest level whose merge count is fractional at the optimum, or 0.
    int FractionalLevel() const;
    // The merge count of a level at the optimum, rounded down.
    Exact MergedFloor(int level) const;

private:
    Exact& Cell(std::size_t row, std::size_t column) { return cells_[row * width_ + column]; }
    const Exact& Cell(std::size_t row, std::size_t column) const { return cells_[row * width_ + column]; }
    Exact& Rhs(std::size_t row) { return Cell(row, columns_.size()); }
    const Exact& Rhs(std::size_t row) const { return Cell(row, columns_.size()); }

    void AddColumns(const MergeProgram& program, const MergeBounds& bounds);
    void SetUpTableau(const MergeProgram& program);
    // The sign of the reduced cost of a column, ranks compared in order.
    int ReducedCostSign(std::size_t column) const;
    std::optional<std::size_t> Entering() const;
    void Step(std::size_t entering);
    void Pivot(std::size_t row, std::size_t column);
    // The scaled value (times det_) of a column at the current basis.
    Exact ScaledValue(std::size_t column) const;
    const Exact& NonbasicValue(std::size_t column) const;

    std::size_t rows_ = 0;
    std::vector<Column> columns_;
    std::vector<std::vector<std::pair<std::size_t, std::int64_t>>> entries_; // per column: row, coefficient
    std::size_t width_ = 0;
    std::vector<Exact> cells_; // rows_ constraint rows, then kRanks reduced-cost rows
    std::vector<std::size_t> basic_;             // per row: its basic column
    std::vector<std::optional<std::size_t>> row_; // per column: its row when basic
    std::vector<bool> atHigh_;                    // per column, when not basic
    Exact det_ = 1;
};

Relaxation::Relaxation(const MergeProgram& program, const MergeBounds& bounds)
    : rows_(At(program.target))
{
    AddColumns(program, bounds);
    SetUpTableau(program);
}

void Relaxation::AddColumns(const MergeProgram& program, const MergeBounds& bounds)
{
    const RecipeTable& recipes = *program.recipes;
    for (int level = kMinItemLevel; level <= program.target; ++level) {
        const LevelOffer& offer = program.offers[At(level)];
        const std::size_t row = At(level - 1);
        if (level > kMinItemLevel) {
            Column merge{Kind::Merge, level, bounds.low[At(level)], bounds.high[At(level)], {}};
            merge.cost[Merges] = 1;
            columns_.push_back(merge);
            entries_.push_back({{row, 1}});
            for (const Ingredient& ingredient : recipes[At(level)].Items()) {
                entries_.back().push_back({At(ingredient.level - 1), -ingredient.count});
            }
        }
        if (offer.owned > 0) {
            Column use{Kind::Use, level, Exact(0), Exact(offer.owned), {}};
            use.cost[Cost] = offer.ownedValue;
            columns_.push_back(use);
            entries_.push_back({{row, 1}});
        }
        Column buy{Kind::Buy, level, Exact(0), std::nullopt, {}};
        if (offer.price) {
            buy.cost[Cost] = *offer.price;
        } else {
            buy.cost[level == kMinItemLevel ? Missing : Invalid] = 1;
        }
        columns_.push_back(buy);
        entries_.push_back({{row, 1}});
    }
}

void Relaxation::SetUpTableau(const MergeProgram& program)
{
    // Every column starts at its lower bound; what that leaves of each
    // level's balance is taken up by its purchase, or, where the merges'
    // lower bounds already overshoot, by a surplus column.
    std::vector<Exact> rest(rows_);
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
            Column surplus{Kind::Surplus, static_cast<int>(row) + 1, Exact(0), std::nullopt, {}};
            surplus.cost[Invalid] = 1;
            initial[row] = columns_.size();
            columns_.push_back(surplus);
            entries_.push_back({{row, -1}});
        }
    }

    width_ = columns_.size() + 1;
    cells_.assign((rows_ + kRanks) * width_, Exact(0));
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
            Exact reduced = columns_[c].cost[rank];
            for (std::size_t row = 0; row < rows_; ++row) {
                reduced -= columns_[basic_[row]].cost[rank] * Cell(row, c);
            }
            Cell(rows_ + rank, c) = reduced;
        }
    }
}

int Relaxation::ReducedCostSign(std::size_t column) const
{
    for (std::size_t rank = 0; rank < kRanks; ++rank) {
        const Exact& value = Cell(rows_ + rank, column);
        if (value != 0) {
            return value < 0 ? -1 : 1;
        }
    }
    return 0;
}

// Bland's rule: the lowest-numbered column that improves the ranks, so the
// method cannot cycle.
std::optional<std::size_t> Relaxation::Entering() const
{
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        if (row_[c]) {
            continue;
        }
        const int sign = ReducedCostSign(c);
        const Column& column = columns_[c];
        const bool canRise = !atHigh_[c] && (!column.high || *column.high > column.low);
        if ((canRise && sign < 0) || (atHigh_[c] && sign > 0)) {
            return c;
        }
    }
    return std::nullopt;
}

const Exact& Relaxation::NonbasicValue(std::size_t column) const
{
    return atHigh_[column] ? *columns_[column].high : columns_[column].low;
}

Exact Relaxation::ScaledValue(std::size_t column) const
{
    if (row_[column]) {
        return Rhs(*row_[column]);
    }
    return NonbasicValue(column) * det_;
}

void Relaxation::Solve()
{
    while (const std::optional<std::size_t> entering = Entering()) {
        Step(*entering);
    }
}

// Moves the entering column as far as the bounds of the basic columns and
// its own allow: either it reaches its other bound, or a basic column
// reaches one of its bounds and leaves the basis.
void Relaxation::Step(std::size_t entering)
{
    const Column& in = columns_[entering];
    const int direction = atHigh_[entering] ? -1 : 1;

    // The step length as a fraction num / den (den > 0); ties go to the
    // lowest-numbered column, the entering one standing for its own bound.
    std::optional<std::pair<Exact, Exact>> best;
    std::size_t blocking = entering;
    bool leavesHigh = false;
    if (in.high) {
        best = std::pair<Exact, Exact>{*in.high - in.low, Exact(1)};
    }
    for (std::size_t row = 0; row < rows_; ++row) {
        const Exact rate = Cell(row, entering) * direction;
        const Column& out = columns_[basic_[row]];
        std::optional<std::pair<Exact, Exact>> limit;
        bool toHigh = false;
        if (rate > 0) {
            limit = std::pair<Exact, Exact>{Rhs(row) - out.low * det_, rate};
        } else if (rate < 0 && out.high) {
            limit = std::pair<Exact, Exact>{*out.high * det_ - Rhs(row), -rate};
            toHigh = true;
        }
        if (!limit) {
            continue;
        }
        const Exact lhs = limit->first * (best ? best->second : Exact(1));
        const Exact rhs = best ? best->first * limit->second : Exact(0);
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
        const Exact span = (*in.high - in.low) * direction;
        for (std::size_t row = 0; row < rows_; ++row) {
            Rhs(row) -= Cell(row, entering) * span;
        }
        atHigh_[entering] = !atHigh_[entering];
        return;
    }

    // Re-express the right-hand side for the new set of non-basic values
    // (the entering column leaves its bound, the blocking one takes one),
    // then pivot.
    const std::size_t row = *row_[blocking];
    const Exact& from = NonbasicValue(entering);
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
}

void Relaxation::Pivot(std::size_t row, std::size_t column)
{
    const Exact pivot = Cell(row, column);
    for (std::size_t r = 0; r < rows_ + kRanks; ++r) {
        if (r == row) {
            continue;
        }
        const Exact factor = Cell(r, column);
        // The reduced-cost rows carry no right-hand side.
        const std::size_t end = r < rows_ ? width_ : width_ - 1;
        for (std::size_t c = 0; c < end; ++c) {
            Exact& cell = Cell(r, c);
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
        for (Exact& cell : cells_) {
            cell = -cell;
        }
        det_ = -det_;
    }
}

Ranks Relaxation::ScaledRanks() const
{
    Ranks ranks{};
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        const Exact value = ScaledValue(c);
        for (std::size_t rank = 0; rank < kRanks; ++rank) {
            ranks[rank] += columns_[c].cost[rank] * value;
        }
    }
    return ranks;
}

int Relaxation::FractionalLevel() const
{
    for (std::size_t c = columns_.size(); c-- > 0;) {
        if (columns_[c].kind == Kind::Merge && row_[c] && Rhs(*row_[c]) % det_ != 0) {
            return columns_[c].level;
        }
    }
    return 0;
}

Exact Relaxation::MergedFloor(int level) const
{
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        if (columns_[c].kind == Kind::Merge && columns_[c].level == level) {
            return ScaledValue(c) / det_; // never negative, so this rounds down
        }
    }
    return 0;
}

// Whether a node whose relaxation has `scaled` / det as its ranks may hold a
// plan ranked strictly better than `best`. Plans have whole ranks, so a
// fractional rank bounds them by its ceiling; where that ceiling ties with
// `best`, a plan of the node may still win on a later rank.
bool MayImprove(const Ranks& scaled, const Exact& det, const Ranks& best)
{
    for (std::size_t rank = 0; rank < kRanks; ++rank) {
        const Exact floor = scaled[rank] / det;
        const bool whole = floor * det == scaled[rank];
        const Exact ceiling = whole ? floor : floor + 1;
        if (ceiling != best[rank]) {
            return ceiling < best[rank];
        }
        if (!whole) {
            return true;
        }
    }
    return false;
}

class BranchAndBound {
public:
    explicit BranchAndBound(const MergeProgram& program) : program_(program) {}

    MergeSolution Run()
    {
        Explore(MergeBounds{});
        if (!best_) {
            throw std::logic_error("no plan found");
        }
        return *best_;
    }

private:
    void Explore(const MergeBounds& bounds)
    {
        Relaxation relaxation(program_, bounds);
        relaxation.Solve();
        const Ranks scaled = relaxation.ScaledRanks();
        if (scaled[Invalid] > 0) {
            return;
        }
        if (best_ && !MayImprove(scaled, relaxation.Det(), RanksOf(*best_))) {
            return;
        }
        const int level = relaxation.FractionalLevel();
        if (level == 0) {
            Offer(relaxation);
            return;
        }
        const Exact floor = relaxation.MergedFloor(level);
        MergeBounds down = bounds;
        down.high[At(level)] = floor;
        Explore(down);
        MergeBounds up = bounds;
        up.low[At(level)] = floor + 1;
        Explore(up);
    }

    void Offer(const Relaxation& relaxation)
    {
        LevelValues merged{};
        for (int level = kMinLevel; level <= program_.target; ++level) {
            merged[At(level)] = relaxation.MergedFloor(level);
        }
        const std::optional<MergeSolution> solution = SettleMerges(program_, merged);
        if (solution && (!best_ || Compare(RanksOf(*solution), RanksOf(*best_)) < 0)) {
            best_ = solution;
        }
    }

    const MergeProgram& program_;
    std::optional<MergeSolution> best_;
};

} // namespace

std::optional<MergeSolution> SettleMerges(const MergeProgram& program, const LevelValues& merged)
{
    const RecipeTable& recipes = *program.recipes;
    MergeSolution solution;
    LevelValues need{};
    need[At(program.target)] = program.count;
    for (int level = program.target; level >= kMinItemLevel; --level) {
        const std::size_t at = At(level);
        const Exact made = level > kMinItemLevel ? merged[at] : Exact(0);
        if (made < 0 || made > need[at]) {
            return std::nullopt;
        }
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
    return BranchAndBound(program).Run();
}

} // namespace vendrel::calc
