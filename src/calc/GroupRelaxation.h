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
// the group is cyclic, by a pair of numbers when it has two factors, by a
// table of residues otherwise. `Best` takes the first that applies; the
// others skip the ones before them (the tests compare all three).
enum class GroupNumbering { Best, PairOrTable, Table };

// None when the basis determinant is larger than kMaxGroupOrder.
template <typename Num>
std::optional<GroupSolution<Num>> SolveGroup(const Relaxation<Num>& relaxation,
                                             GroupNumbering numbering = GroupNumbering::Best,
                                             const Hopeless<Num>& hopeless = {});

} // namespace vendrel::calc
