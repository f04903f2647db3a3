#pragma once

// Gomory's group relaxation of a node's optimum: the cheapest way to move
// non-basic columns off their bounds by whole units so that every basic
// column a plan needs whole becomes whole, the basic columns' bounds
// ignored. Its cost added to the optimum bounds every plan of the node; when
// the moved point keeps every bound, it is the node's best plan.

#include "Relaxation.h"

#include <algorithm>
#include <cstddef>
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

// How the search adds and compares costs: packed into one integer of as
// few 64-bit limbs as every cost it meets fits in, up to three (the same
// order, far faster), or rank by rank where three are too few or always;
// or, for the tests, which compare them all, packed into two limbs at least,
// or into three.
enum class GroupCosts { PackedWhereTheyFit, PackedInTwo, PackedInThree, Ranked };

namespace group {

using Residue = std::uint16_t;

// One non-basic column moved by one unit in the direction it may move, and
// what that costs (what it adds to the residues is Residues::Step).
template <typename Num> struct Move {
    std::size_t column = 0;
    int direction = 1;
    RanksOn<Num> cost{};
};

// The residues of the scaled basic values, what each move adds to them and
// which rows must come out whole.
struct Residues {
    std::int64_t order = 0;
    std::size_t width = 0;        // rows
    std::vector<Residue> target;  // per row: the residue the moves must take away
    std::vector<bool> whole;      // per row: whether its basic column must be whole
    std::vector<Residue> steps;   // per move, per row
    std::vector<Residue> columns; // per non-basic column, moving or not: its residues (they span the group)

    const Residue* Step(std::size_t move) const { return &steps[move * width]; }
    std::size_t Spanning() const { return columns.size() / std::max<std::size_t>(width, 1); }
    const Residue* Column(std::size_t c) const { return &columns[c * width]; }

    // Whether the residues `at` leave every row that must be whole whole.
    bool Reaches(const Residue* at) const
    {
        for (std::size_t row = 0; row < width; ++row) {
            if (whole[row] && at[row] != target[row]) {
                return false;
            }
        }
        return true;
    }
};

} // namespace group

// Which memory of groups (GroupPaths) a kept search of a group belongs to:
// every memory has its own, and a copy is another memory.
struct SearchOwner {
    SearchOwner();
    SearchOwner(const SearchOwner& other);
    SearchOwner& operator=(const SearchOwner& other);
    ~SearchOwner() = default;

    std::uint64_t id;

private:
    static std::uint64_t Next();
};

// What one search, over the relaxations of one program, has learnt of the
// groups it met. A basis (the column basic in each row) and the bound each
// non-basic column sits at make the group and its moves: a basis's tableau
// is the determinant times the basis's inverse times the columns, the same
// however the pivots reached it. Nodes that share them and the residues to
// take away share the group's cheapest moves; only whether their cost
// leaves hope differs. A group's search that reached its goal is kept; one
// that stopped at a hopeless cost keeps that cost, which the goal costs at
// least, so that a node for which it is hopeless too needs no search.
template <typename Num> struct GroupPaths {
    struct Known {
        std::vector<group::Residue> target; // the residues to take away
        bool reached = false;               // the search reached its goal, or found none
        bool reachable = false;             // when reached: whether there is a goal
        bool bounded = false;               // a search stopped at a hopeless cost
        std::vector<std::size_t> moves;     // when reachable: the cheapest path's
        RanksOn<Num> cost{};                // when reachable, its cost; when bounded, the least the goal costs
    };
    struct Basis {
        std::uint64_t hash = 0;
        std::vector<std::uint64_t> key; // the determinant, the numbering, the columns, the basis, the bounds
        group::Residues residues;       // its target the last one searched
        std::vector<group::Move<Num>> moves;
        std::vector<Known> known;
    };
    std::vector<Basis> bases;
    std::size_t known = 0; // over every basis
    // The searches of the last few bases met are kept on the thread where
    // they stopped: the order in which a group's elements are settled is
    // the same whatever the target and the hope, so the next search of such
    // a basis goes on from there.
    SearchOwner owner;
};

// None when the basis determinant is larger than kMaxGroupOrder. With
// `paths`, a group met before may be answered from it.
template <typename Num>
std::optional<GroupSolution<Num>> SolveGroup(const Relaxation<Num>& relaxation,
                                             GroupNumbering numbering = GroupNumbering::Best,
                                             const Hopeless<Num>& hopeless = {}, GroupPaths<Num>* paths = nullptr,
                                             GroupCosts costs = GroupCosts::PackedWhereTheyFit);

} // namespace vendrel::calc
