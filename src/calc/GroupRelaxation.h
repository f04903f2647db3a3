#pragma once

// Gomory's group relaxation of a node's optimum: the cheapest way to move
// non-basic columns off their bounds by whole units so that every basic
// column a plan needs whole becomes whole, the basic columns' bounds
// ignored. Its cost added to the optimum bounds every plan of the node; when
// the moved point keeps every bound, it is the node's best plan.

#include "Relaxation.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace vendrel::calc {

// The largest basis determinant whose group is searched: the group has at
// most that many elements.
inline constexpr std::int64_t kMaxGroupOrder = 1 << 13;

template <typename Num> struct GroupSolution {
    RanksOn<Num> extra{};                   // scaled by the determinant, like the relaxation's ranks
    std::optional<std::vector<Num>> values; // every column's value at the moved point, when it keeps every bound
    bool none = false;                      // no move makes the node whole: it holds no plan
    bool hopeless = false;                  // the search stopped early: every move costs at least `extra`, hopeless
};

// Whether an extra cost on top of the node's relaxation leaves its plans no
// hope (of beating the best plan found). It must hold of every cost at or
// above one it holds of, rank by rank in order: the search stops at the
// first such cost it meets, every move left costing at least as much.
template <typename Num> using Hopeless = std::function<bool(const RanksOn<Num>& extra)>;

// How the search tells the group's elements apart: as numbers 0..D-1 when
// the group is cyclic, by a pair of numbers when it has two factors, by the
// digits of a lattice of the residues of the rows that must come out whole
// otherwise. `Best` takes the first that applies; the others skip the ones
// before them (the tests compare all three).
enum class GroupNumbering { Best, PairOrLattice, Lattice };

// How the search adds and compares costs: packed into two machine words
// where every cost it meets fits (the same order, far faster), or rank by
// rank always (the tests compare the two).
enum class GroupCosts { PackedWhereTheyFit, Ranked };

// What one search has learnt of the groups it met. Nodes that share a basis,
// the bounds each non-basic column sits at and the residues to take away
// share the group's cheapest moves; only whether their cost leaves hope
// differs. A group's search that reached its goal is kept; one that stopped
// at a hopeless cost keeps that cost, which the goal costs at least, so that
// a node for which it is hopeless too needs no search.
template <typename Num> struct GroupPaths {
    struct Known {
        std::uint64_t hash = 0;
        std::vector<std::int64_t> shape; // the residues, the numbering, each move's column and direction
        std::vector<RanksOn<Num>> costs; // each move's
        bool reached = false;            // the search reached its goal, or found none
        bool reachable = false;          // when reached: whether there is a goal
        bool bounded = false;            // a search stopped at a hopeless cost
        std::vector<std::size_t> moves;  // when reachable: the cheapest path's
        RanksOn<Num> cost{};             // when reachable, its cost; when bounded, the least the goal costs
    };
    std::vector<Known> known;
};

// None when the basis determinant is larger than kMaxGroupOrder. With
// `paths`, a group met before may be answered from it.
template <typename Num>
std::optional<GroupSolution<Num>> SolveGroup(const Relaxation<Num>& relaxation,
                                             GroupNumbering numbering = GroupNumbering::Best,
                                             const Hopeless<Num>& hopeless = {}, GroupPaths<Num>* paths = nullptr,
                                             GroupCosts costs = GroupCosts::PackedWhereTheyFit);

} // namespace vendrel::calc
