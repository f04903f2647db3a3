#include "GroupRelaxation.h"

#include "GroupNumbering.h"
#include "PathCosts.h"
#include "ShortestPath.h"
#include "Tuning.h"

#include "vendrel/numbers/Fraction.h"
#include "vendrel/numbers/Wide.h"
#include "vendrel/numbers/WordHash.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <limits>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace vendrel::calc {

using group::CyclicGroup;
using group::Images;
using group::LatticeGroup;
using group::Less;
using group::Move;
using group::PackedCosts;
using group::PackedWeights;
using group::PairGroup;
using group::Path;
using group::Plus;
using group::Residue;
using group::Residues;
using group::SearchKey;
using group::ShortestPath;

SearchOwner::SearchOwner() : id(Next()) {}
SearchOwner::SearchOwner(const SearchOwner& /*other*/) : id(Next()) {}
SearchOwner& SearchOwner::operator=(const SearchOwner& other)
{
    if (this != &other) {
        id = Next();
    }
    return *this;
}

std::uint64_t SearchOwner::Next()
{
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

namespace {

// The shortest-path search over one numbering of the group, on packed costs
// where they fit, in as few limbs as they fit in (or, for the tests, in two
// or three at least), on ranks otherwise: the same search, the same path.
// With `key` (not null), a search it runs may be kept on the thread, and
// takes up the one kept there when that is the same memory's search of the
// same basis.
template <typename Num> class PathSearch {
public:
    PathSearch(const Residues& residues, const std::vector<Move<Num>>& moves, const Hopeless<Num>& hopeless,
               GroupCosts costs, const SearchKey* key)
        : hopeless_(hopeless), key_(key)
    {
        const std::optional<PackedWeights> weights =
            costs == GroupCosts::Ranked ? std::nullopt : PackedWeights::Of(moves, residues.order);
        if (weights) {
            const std::size_t least = costs == GroupCosts::PackedInThree ? 3 : costs == GroupCosts::PackedInTwo ? 2 : 1;
            const bool spread = costs != GroupCosts::PackedWhereTheyFit;
            switch (std::max(least, weights->Limbs())) {
            case 1:
                packedInOne_ = PackedCosts<1>::Of(moves, *weights, spread);
                break;
            case 2:
                packedInTwo_ = PackedCosts<2>::Of(moves, *weights, spread);
                break;
            default:
                packedInThree_ = PackedCosts<3>::Of(moves, *weights, spread);
                break;
            }
        }
        ranked_.reserve(moves.size());
        for (const Move<Num>& move : moves) {
            ranked_.push_back(move.cost);
        }
    }

    // The cheapest path over `slots` elements from element 0: `next(slot,
    // move)` is where a move leads, `reaches(slot)` whether an element is the
    // target. `keepable` where both depend on the slot alone, so that a
    // search kept can be taken up.
    template <typename Next, typename Reaches>
    std::optional<Path<Num>> operator()(std::size_t slots, bool keepable, Next next, Reaches reaches) const
    {
        // Each settled element's cost in ranks, from its predecessor's.
        const auto settle = [this](RanksOn<Num>& ranks, const RanksOn<Num>* from, std::size_t via) {
            ranks = from == nullptr ? RanksOn<Num>{} : Plus(*from, ranked_[via]);
        };
        const auto stops = [this](const RanksOn<Num>& ranks) { return hopeless_ && hopeless_(ranks); };
        const auto run = [&](const auto& moveCosts) {
            return ShortestPath<RanksOn<Num>>(keepable ? key_ : nullptr, slots, 0, moveCosts, settle, stops, next,
                                              reaches);
        };
        const auto end = packedInOne_     ? run(packedInOne_->Moves())
                         : packedInTwo_   ? run(packedInTwo_->Moves())
                         : packedInThree_ ? run(packedInThree_->Moves())
                                          : run(ranked_);
        if (!end) {
            return std::nullopt;
        }
        return Path<Num>{end->first.moves, end->second, end->first.hopeless};
    }

private:
    const Hopeless<Num>& hopeless_;
    const SearchKey* key_;
    std::optional<PackedCosts<1>> packedInOne_;
    std::optional<PackedCosts<2>> packedInTwo_;
    std::optional<PackedCosts<3>> packedInThree_;
    std::vector<RanksOn<Num>> ranked_;
};

// The search over a cyclic group: a move adds a fixed amount to an
// element's number, and an element's residues are worked out when asked.
template <typename Num>
std::optional<Path<Num>> SearchCyclic(const Residues& residues, std::size_t moveCount, const CyclicGroup& cyclic,
                                      const PathSearch<Num>& search)
{
    const auto order = static_cast<std::size_t>(residues.order);
    std::vector<std::size_t> steps;
    for (std::size_t m = 0; m < moveCount; ++m) {
        steps.push_back(static_cast<std::size_t>(cyclic.Number(residues.Step(m))));
    }
    std::vector<Residue> at(residues.width);
    return search(
        order, true,
        [&](std::size_t slot, std::size_t m) {
            const std::size_t sum = slot + steps[m];
            return sum >= order ? sum - order : sum;
        },
        [&](std::size_t slot) {
            cyclic.ResiduesOf(static_cast<std::int64_t>(slot), at);
            return residues.Reaches(at.data());
        });
}

// The search over a group of two cyclic factors, numbered by a pair of
// sums: each element's residues are kept beside, written when it is first
// reached.
template <typename Num>
std::optional<Path<Num>> SearchPair(const Residues& residues, std::size_t moveCount, const PairGroup& pair,
                                    const PathSearch<Num>& search)
{
    const std::size_t width = residues.width;
    std::vector<PairGroup::Step> steps;
    for (std::size_t m = 0; m < moveCount; ++m) {
        steps.push_back(pair.StepOf(residues.Step(m)));
    }
    const auto order = static_cast<std::size_t>(residues.order);
    std::vector<Residue> all(order * width, 0);
    std::vector<std::uint8_t> known(order, 0);
    known[0] = 1;
    // Two residues' sum, modulo the order.
    const auto add = [modulus = residues.order](Residue a, Residue b) {
        const std::int64_t sum = std::int64_t{a} + b;
        return static_cast<Residue>(sum >= modulus ? sum - modulus : sum);
    };
    // The element last asked about, as (i, j): the search asks about one
    // element for every move in turn.
    std::size_t asked = order;
    PairGroup::Step here;
    return search(
        order, false,
        [&](std::size_t slot, std::size_t m) {
            if (slot != asked) {
                asked = slot;
                here = pair.Of(slot);
            }
            const std::size_t to = pair.Next(here.i, here.j, steps[m]);
            if (known[to] == 0) {
                known[to] = 1;
                const Residue* step = residues.Step(m);
                for (std::size_t row = 0; row < width; ++row) {
                    all[to * width + row] = add(all[slot * width + row], step[row]);
                }
            }
            return to;
        },
        [&](std::size_t slot) { return residues.Reaches(&all[slot * width]); });
}

// The search over the group that the rows that must come out whole make
// (elements that differ in the other rows alone are one element there),
// numbered by the digits of its lattice.
template <typename Num>
std::optional<Path<Num>> SearchLattice(const Residues& residues, std::size_t moveCount, const PathSearch<Num>& search)
{
    std::vector<std::size_t> kept;
    for (std::size_t row = 0; row < residues.width; ++row) {
        if (residues.whole[row]) {
            kept.push_back(row);
        }
    }
    const LatticeGroup lattice(residues, std::move(kept));
    std::vector<LatticeGroup::Digits> steps;
    steps.reserve(moveCount);
    for (std::size_t m = 0; m < moveCount; ++m) {
        steps.push_back(*lattice.Of(residues.Step(m))); // a move's residues are the group's
    }
    // The target's number; Size(), which no element has, when the target
    // is not in the group.
    const std::optional<LatticeGroup::Digits> target = lattice.Of(residues.target.data());
    const std::size_t goal = target ? lattice.NumberOf(*target) : lattice.Size();
    // The element last asked about, as digits: the search asks about one
    // element for every move in turn.
    std::size_t asked = lattice.Size();
    LatticeGroup::Digits here(lattice.Width());
    LatticeGroup::Digits sum(lattice.Width());
    return search(
        lattice.Size(), true,
        [&](std::size_t slot, std::size_t m) {
            if (slot != asked) {
                asked = slot;
                lattice.DigitsOfNumber(slot, here);
            }
            return lattice.Next(here, steps[m], sum);
        },
        [&](std::size_t slot) { return slot == goal; });
}

// The cheapest way through the group, by the first numbering that fits it
// among those `numbering` allows: one weighted sum, a pair of them, the
// lattice's digits.
template <typename Num>
std::optional<Path<Num>> SearchGroup(const Residues& residues, const std::vector<Move<Num>>& moves,
                                     GroupNumbering numbering, const Hopeless<Num>& hopeless, GroupCosts costs,
                                     const SearchKey* key)
{
    const PathSearch<Num> search(residues, moves, hopeless, costs, key);
    Images images(residues);
    if (numbering == GroupNumbering::Best) {
        if (const std::optional<CyclicGroup> cyclic = CyclicGroup::Find(residues, images)) {
            return SearchCyclic(residues, moves.size(), *cyclic, search);
        }
    }
    if (numbering != GroupNumbering::Lattice) {
        if (const std::optional<PairGroup> pair = PairGroup::Find(residues, images)) {
            return SearchPair(residues, moves.size(), *pair, search);
        }
    }
    return SearchLattice(residues, moves.size(), search);
}

} // namespace

// Whether a column's bounds fix it: it does not move, and only spans the
// group. The basis key and the group's moves must agree on it.
template <typename Num> bool Fixed(const Column<Num>& column)
{
    return column.high && *column.high == column.low;
}

// The key of a relaxation's basis and bounds: the determinant and the
// numbering, the program's columns and the surpluses beyond them, the
// column basic in each row, and for each column whether it sits at its
// upper bound and whether its bounds fix it. The group reads those of the
// non-basic columns only; a basic column's may tell two keys of one group
// apart, never one key of two groups.
template <typename Num>
std::vector<std::uint64_t> BasisKey(const Relaxation<Num>& relaxation, std::int64_t order, GroupNumbering numbering)
{
    const auto& columns = relaxation.Columns();
    std::vector<std::uint64_t> key{static_cast<std::uint64_t>(order), static_cast<std::uint64_t>(numbering),
                                   relaxation.Rows(), columns.size(), relaxation.Surpluses()};
    for (std::size_t row = 0; row < relaxation.Rows(); ++row) {
        key.push_back(relaxation.BasicOf(row));
    }
    // Two bits a column, thirty-two columns a word.
    constexpr std::size_t kPerWord = 32;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (c % kPerWord == 0) {
            key.push_back(0);
        }
        const bool fixed = Fixed(columns[c]);
        const std::uint64_t bits = (relaxation.AtHigh(c) ? 1U : 0U) | (fixed ? 2U : 0U);
        key.back() |= bits << (2 * (c % kPerWord));
    }
    return key;
}

// The basis `paths` knows by `key`, a new one (its residues not worked out,
// of no rows) when it has room for one: none otherwise.
template <typename Num>
typename GroupPaths<Num>::Basis* KnownBasis(GroupPaths<Num>& paths, const std::vector<std::uint64_t>& key)
{
    WordHash words;
    for (const std::uint64_t word : key) {
        words.Add(word);
    }
    const std::uint64_t hash = words.Value();
    for (typename GroupPaths<Num>::Basis& basis : paths.bases) {
        if (basis.hash == hash && basis.key == key) {
            return &basis;
        }
    }
    if (paths.bases.size() == kMaxKnownGroups) {
        return nullptr;
    }
    typename GroupPaths<Num>::Basis& basis = paths.bases.emplace_back();
    basis.hash = hash;
    basis.key = key;
    return &basis;
}

// What `paths` knows of the group of `basis` with the target its residues
// hold, a new entry when it has room for one: none otherwise.
template <typename Num>
typename GroupPaths<Num>::Known* KnownGroup(GroupPaths<Num>& paths, typename GroupPaths<Num>::Basis& basis)
{
    for (typename GroupPaths<Num>::Known& known : basis.known) {
        if (known.target == basis.residues.target) {
            return &known;
        }
    }
    if (paths.known == kMaxKnownGroups) {
        return nullptr;
    }
    ++paths.known;
    typename GroupPaths<Num>::Known& known = basis.known.emplace_back();
    known.target = basis.residues.target;
    return &known;
}

// The path to the goal of the group that `residues` and `moves` make (none
// when no moves reach it), or the search stopped at a hopeless cost: from
// what `known` (when given) tells of the group where that settles it,
// searched otherwise (by `key`, as SearchGroup, kept and taking up the
// search kept), and what the search finds kept.
template <typename Num>
std::optional<Path<Num>> SearchKnownGroup(typename GroupPaths<Num>::Known* known, const Residues& residues,
                                          const std::vector<Move<Num>>& moves, GroupNumbering numbering,
                                          const Hopeless<Num>& hopeless, GroupCosts costs, const SearchKey* key)
{
    if (known != nullptr && known->reached) {
        if (!known->reachable) {
            return std::nullopt;
        }
        // As the search would have stopped, at this cost or a lower one.
        return Path<Num>{known->moves, known->cost, hopeless && hopeless(known->cost)};
    }
    if (known != nullptr && known->bounded && hopeless && hopeless(known->cost)) {
        return Path<Num>{{}, known->cost, true};
    }
    std::optional<Path<Num>> path = SearchGroup(residues, moves, numbering, hopeless, costs, key);
    if (known == nullptr) {
        return path;
    }
    if (!path) {
        known->reached = true;
    } else if (path->hopeless) {
        if (!known->bounded || Less(known->cost, path->cost)) {
            known->cost = path->cost;
        }
        known->bounded = true;
    } else {
        known->reached = true;
        known->reachable = true;
        known->moves = path->moves;
        known->cost = path->cost;
    }
    return path;
}

// The residues of the non-basic columns and the moves of `relaxation`'s
// group, its target left as it is.
template <typename Num, typename ResidueOf>
void GroupOf(const Relaxation<Num>& relaxation, ResidueOf residue, Residues& residues, std::vector<Move<Num>>& moves)
{
    const auto& columns = relaxation.Columns();
    residues.width = relaxation.Rows();
    for (std::size_t row = 0; row < relaxation.Rows(); ++row) {
        residues.whole.push_back(columns[relaxation.BasicOf(row)].whole);
    }
    // Moving a column by one unit lowers the scaled basic values by its
    // entries; the moves must take away the right-hand side's residues.
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const Column<Num>& column = columns[c];
        if (relaxation.RowOf(c)) {
            continue;
        }
        const bool fixed = Fixed(column);
        const std::size_t start = residues.steps.size();
        Move<Num> move{c, relaxation.AtHigh(c) ? -1 : 1, {}};
        bool movesResidues = false;
        for (std::size_t row = 0; row < residues.width; ++row) {
            const Residue r = residue(relaxation.Cell(row, c) * move.direction);
            residues.columns.push_back(r);
            if (!fixed) {
                residues.steps.push_back(r);
            }
            movesResidues = movesResidues || r != 0;
        }
        if (fixed || !movesResidues) {
            residues.steps.resize(start);
            continue;
        }
        for (std::size_t rank = 0; rank < kRanks; ++rank) {
            move.cost[rank] = relaxation.ReducedCost(rank, c) * move.direction;
        }
        moves.push_back(move);
    }
}

template <typename Num>
std::optional<GroupSolution<Num>> SolveGroup(const Relaxation<Num>& relaxation, GroupNumbering numbering,
                                             const Hopeless<Num>& hopeless, GroupPaths<Num>* paths, GroupCosts costs)
{
    const Num& det = relaxation.Det();
    if (det > Num(kMaxGroupOrder)) {
        return std::nullopt;
    }
    const auto& columns = relaxation.Columns();
    const auto order = static_cast<std::int64_t>(ToExact(det));
    const auto residue = [order](const Num& value) {
        const auto r = static_cast<std::int64_t>(ToExact(value % Num(order)));
        return static_cast<Residue>(r < 0 ? r + order : r);
    };
    // The group and its moves, those of a basis met before where `paths`
    // knows it.
    typename GroupPaths<Num>::Basis* basis =
        paths != nullptr ? KnownBasis(*paths, BasisKey(relaxation, order, numbering)) : nullptr;
    Residues ownResidues;
    std::vector<Move<Num>> ownMoves;
    Residues& residues = basis != nullptr ? basis->residues : ownResidues;
    std::vector<Move<Num>>& moves = basis != nullptr ? basis->moves : ownMoves;
    if (residues.width == 0) {
        residues.order = order;
        GroupOf(relaxation, residue, residues, moves);
    }
    residues.target.resize(relaxation.Rows());
    for (std::size_t row = 0; row < relaxation.Rows(); ++row) {
        residues.target[row] = residue(relaxation.Rhs(row));
    }

    GroupSolution<Num> group;
    typename GroupPaths<Num>::Known* known = basis != nullptr ? KnownGroup(*paths, *basis) : nullptr;
    // A basis's search is kept for its next node, which mostly follows
    // straight after with another target or hope.
    const std::optional<SearchKey> key =
        basis != nullptr
            ? std::optional<SearchKey>({paths->owner.id, static_cast<std::size_t>(basis - paths->bases.data()), costs})
            : std::nullopt;
    const std::optional<Path<Num>> path =
        SearchKnownGroup(known, residues, moves, numbering, hopeless, costs, key ? &*key : nullptr);
    if (!path) {
        // Columns fixed by the node's bounds do not move, so no whole point
        // of the node exists. (Without a money limit no purchase is ever
        // fixed, and the purchases' columns alone reach every residue.)
        group.none = true;
        return group;
    }
    group.extra = path->cost;
    if (path->hopeless) {
        group.hopeless = true;
        return group;
    }
    // The moved point: how far each column moved, then every value.
    std::vector<Num> moved(columns.size(), Num(0));
    for (const std::size_t m : path->moves) {
        moved[moves[m].column] += Num(moves[m].direction);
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

template std::optional<GroupSolution<Wide>> SolveGroup(const Relaxation<Wide>&, GroupNumbering, const Hopeless<Wide>&,
                                                       GroupPaths<Wide>*, GroupCosts);
template std::optional<GroupSolution<Exact>> SolveGroup(const Relaxation<Exact>&, GroupNumbering,
                                                        const Hopeless<Exact>&, GroupPaths<Exact>*, GroupCosts);

} // namespace vendrel::calc
