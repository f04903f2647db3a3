#pragma once

// The solver's tuning: the figures that trade its speed and memory against
// how often it proves its answer, each measured on the hostile plans, the
// fuzzer's corpus and random plans (docs/performance.md, docs/planner.md).
// None of them changes an answer the search proves; the work limits decide
// when an answer says that a better plan may exist.

#include <cstddef>
#include <cstdint>

namespace vendrel::calc {

// Work limits: nodes a search explores before it stops with the best plan
// found and how much cheaper a better one could be. With a money limit
// (a knapsack at heart, whose relaxation spends the last coins fractionally):
inline constexpr std::size_t kMaxLimitedNodes = 400;
// Without one, and for a search for a first plan below a bound (whether a
// budget buys a count), which stops undecided:
inline constexpr std::size_t kMaxFreeNodes = 400;

// Pivots a child's relaxation may take from its parent's basis before it is
// built afresh instead.
inline constexpr std::size_t kMaxNarrowingPivots = 64;

// Strong branching: the first nodes of a search whose children, where their
// first pivot leaves them unsolved, are solved in full to try each branch.
inline constexpr std::size_t kSolvedTryNodes = 30;

// Nodes at the top of the search's stack that keep their parents'
// relaxations to narrow; the ones below keep only their bounds.
inline constexpr std::size_t kWarmNodes = 128;

// With a money limit, how many more times the group relaxation may fail to
// close a node than it closes one before a search stops trying it ...
inline constexpr std::size_t kGroupFailures = 1;
// ... except on groups of at most this many elements, always tried ...
inline constexpr std::int64_t kAlwaysGroupOrder = 64;
// ... while groups larger than this are given up once they fail more
// often than they close.
inline constexpr std::int64_t kLargeGroupOrder = 1 << 10;

// Without a money limit, the largest group searched.
inline constexpr std::int64_t kMaxFreeGroupOrder = 1 << 12;

// Groups and bases one search remembers, for the nodes that share them.
inline constexpr std::size_t kMaxKnownGroups = 256;

// Searches of groups a thread keeps to be taken up where they stopped.
inline constexpr std::size_t kKeptSearches = 3;

} // namespace vendrel::calc
