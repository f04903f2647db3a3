#include "GroupRelaxation.h"

#include "Fraction.h"
#include "Wide.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>

// The group's elements are the residues, modulo the determinant D, of the
// scaled basic values that must be whole: at most D of them, each a short
// vector of numbers below D (below 2^12). They live in one flat open-address
// table; Dijkstra's heap holds table slots, so nothing is allocated per
// element.

namespace vendrel::calc {

namespace {

using Residue = std::uint16_t;

template <typename Num> bool Less(const RanksOn<Num>& a, const RanksOn<Num>& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
}

// One non-basic column moved by one unit in the direction it may move: what
// that adds to the residues, and what it costs.
template <typename Num> struct Move {
    std::size_t column = 0;
    int direction = 1;
    std::size_t step = 0; // offset of its residues in the moves' table
    RanksOn<Num> cost{};
};

// The elements reached so far, keyed by their residues.
template <typename Num> class ReachedTable {
public:
    ReachedTable(std::size_t width, std::size_t order) : width_(width)
    {
        std::size_t capacity = 16;
        while (capacity < 2 * order + 2) {
            capacity *= 2;
        }
        mask_ = capacity - 1;
        keys_.assign(capacity * width_, 0);
        filled_.assign(capacity, false);
        settled_.assign(capacity, false);
        cost_.assign(capacity, RanksOn<Num>{});
        from_.assign(capacity, 0);
        move_.assign(capacity, -1);
    }

    // The slot of `key`, claimed if new; `fresh` says whether it was.
    std::size_t Find(const Residue* key, bool& fresh)
    {
        std::uint64_t hash = 1469598103934665603ULL;
        for (std::size_t i = 0; i < width_; ++i) {
            hash = (hash ^ key[i]) * 1099511628211ULL;
        }
        for (std::size_t slot = hash & mask_;; slot = (slot + 1) & mask_) {
            if (!filled_[slot]) {
                filled_[slot] = true;
                std::copy(key, key + width_, &keys_[slot * width_]);
                fresh = true;
                return slot;
            }
            if (std::equal(key, key + width_, &keys_[slot * width_])) {
                fresh = false;
                return slot;
            }
        }
    }

    const Residue* Key(std::size_t slot) const { return &keys_[slot * width_]; }

    std::vector<RanksOn<Num>> cost_;
    std::vector<std::size_t> from_;
    std::vector<std::ptrdiff_t> move_; // -1 at the origin
    std::vector<bool> settled_;

private:
    std::size_t width_;
    std::size_t mask_ = 0;
    std::vector<Residue> keys_;
    std::vector<bool> filled_;
};

} // namespace

template <typename Num> std::optional<GroupSolution<Num>> SolveGroup(const Relaxation<Num>& relaxation)
{
    const Num& det = relaxation.Det();
    if (det > Num(kMaxGroupOrder)) {
        return std::nullopt;
    }
    const auto& columns = relaxation.Columns();
    const auto order = ToExact(det).template convert_to<std::int64_t>();
    const auto residue = [order](const Num& value) {
        const auto r = ToExact(value % Num(order)).template convert_to<std::int64_t>();
        return static_cast<Residue>(r < 0 ? r + order : r);
    };
    // The rows whose basic column a plan needs whole.
    std::vector<std::size_t> rows;
    for (std::size_t row = 0; row < relaxation.Rows(); ++row) {
        if (columns[relaxation.BasicOf(row)].whole) {
            rows.push_back(row);
        }
    }
    const std::size_t width = rows.size();
    std::vector<Residue> target(width);
    for (std::size_t i = 0; i < width; ++i) {
        target[i] = residue(relaxation.Rhs(rows[i]));
    }
    // Moving a column by one unit lowers the scaled basic values by its
    // entries; the moves must take away the right-hand side's residues.
    std::vector<Move<Num>> moves;
    std::vector<Residue> steps;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const Column<Num>& column = columns[c];
        if (relaxation.RowOf(c) || (column.high && *column.high == column.low)) {
            continue;
        }
        Move<Num> move{c, relaxation.AtHigh(c) ? -1 : 1, steps.size(), {}};
        bool movesResidues = false;
        for (const std::size_t row : rows) {
            steps.push_back(residue(relaxation.Cell(row, c) * move.direction));
            movesResidues = movesResidues || steps.back() != 0;
        }
        if (!movesResidues) {
            steps.resize(move.step);
            continue;
        }
        for (std::size_t rank = 0; rank < kRanks; ++rank) {
            move.cost[rank] = relaxation.ReducedCost(rank, c) * move.direction;
        }
        moves.push_back(move);
    }

    // Dijkstra from the origin, costs compared rank by rank; the heap holds
    // (cost, slot) pairs, stale ones skipped when they surface.
    ReachedTable<Num> reached(width, static_cast<std::size_t>(order));
    using Entry = std::pair<RanksOn<Num>, std::size_t>;
    const auto later = [](const Entry& a, const Entry& b) { return Less(b.first, a.first); };
    std::vector<Entry> heap;
    std::vector<Residue> next(width, 0);
    bool fresh = false;
    const std::size_t origin = reached.Find(next.data(), fresh);
    heap.emplace_back(RanksOn<Num>{}, origin);
    std::optional<std::size_t> found;
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), later);
        const auto [cost, slot] = heap.back();
        heap.pop_back();
        if (reached.settled_[slot]) {
            continue;
        }
        reached.settled_[slot] = true;
        const Residue* here = reached.Key(slot);
        if (std::equal(target.begin(), target.end(), here)) {
            found = slot;
            break;
        }
        for (std::size_t m = 0; m < moves.size(); ++m) {
            const Residue* step = &steps[moves[m].step];
            for (std::size_t k = 0; k < width; ++k) {
                const std::int64_t sum = std::int64_t{here[k]} + step[k];
                next[k] = static_cast<Residue>(sum >= order ? sum - order : sum);
            }
            RanksOn<Num> reaching = cost;
            for (std::size_t rank = 0; rank < kRanks; ++rank) {
                reaching[rank] += moves[m].cost[rank];
            }
            const std::size_t to = reached.Find(next.data(), fresh);
            if (fresh || (!reached.settled_[to] && Less(reaching, reached.cost_[to]))) {
                reached.cost_[to] = reaching;
                reached.from_[to] = slot;
                reached.move_[to] = static_cast<std::ptrdiff_t>(m);
                heap.emplace_back(reaching, to);
                std::push_heap(heap.begin(), heap.end(), later);
            }
        }
    }
    GroupSolution<Num> group;
    if (!found) {
        // Columns fixed by the node's bounds do not move, so no whole point
        // of the node exists. (Without a money limit no purchase is ever
        // fixed, and the purchases' columns alone reach every residue.)
        group.none = true;
        return group;
    }
    group.extra = reached.cost_[*found];
    // The moved point: how far each column moved, then every value.
    std::vector<Num> moved(columns.size(), Num(0));
    for (std::size_t at = *found; reached.move_[at] >= 0; at = reached.from_[at]) {
        const Move<Num>& move = moves[static_cast<std::size_t>(reached.move_[at])];
        moved[move.column] += Num(move.direction);
    }
    std::vector<Num> scaledRhs(relaxation.Rows());
    for (std::size_t row = 0; row < relaxation.Rows(); ++row) {
        scaledRhs[row] = relaxation.Rhs(row);
    }
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (moved[c] != 0) {
            for (std::size_t row = 0; row < relaxation.Rows(); ++row) {
                scaledRhs[row] -= relaxation.Cell(row, c) * moved[c];
            }
        }
    }
    std::vector<Num> values(columns.size());
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const Column<Num>& column = columns[c];
        if (const std::optional<std::size_t> row = relaxation.RowOf(c)) {
            const Num& scaled = scaledRhs[*row];
            if (column.whole && !IsWhole(scaled, det)) {
                throw std::logic_error("group solution not whole");
            }
            values[c] = FloorOf(scaled, det);
            if (scaled < column.low * det || (column.high && scaled > *column.high * det)) {
                return group;
            }
        } else {
            values[c] = relaxation.NonbasicValue(c) + moved[c];
            if (values[c] < column.low || (column.high && values[c] > *column.high)) {
                return group;
            }
        }
    }
    group.values = std::move(values);
    return group;
}

template std::optional<GroupSolution<Wide>> SolveGroup(const Relaxation<Wide>&);
template std::optional<GroupSolution<Exact>> SolveGroup(const Relaxation<Exact>&);

} // namespace vendrel::calc
