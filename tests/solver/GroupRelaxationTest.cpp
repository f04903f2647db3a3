#include "GroupRelaxation.h"
#include "RandomProgram.h"
#include "Relaxation.h"
#include "vendrel/numbers/Wide.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using vendrel::calc::GroupNumbering;
using vendrel::calc::kMaxGroupOrder;
using vendrel::calc::MergeProgram;
using vendrel::calc::NodeBounds;
using vendrel::calc::Relaxation;
using vendrel::calc::SolveGroup;
using vendrel::calc::Wide;
using vendrel::test::RandomProgram;

// Visits the root of each of `trials` random programs and the nodes down
// `branches` random branches of it, while a node has a fractional count and
// a group small enough to search: `visit(relaxation, where, first)`, `first`
// for a program's root the first time. A child is its parent narrowed in
// place or, at random, built afresh from its bounds, as the search builds
// one whose narrowing takes too many pivots. With several branches, each
// node's sibling and the node with a count fixed are visited too. Returns
// early when a visit fails fatally.
template <typename Visit> void ForNodesDownRandomBranches(std::uint64_t seed, int trials, int branches, Visit visit)
{
    std::mt19937_64 random(seed);
    for (int trial = 0; trial < trials; ++trial) {
        const MergeProgram program = RandomProgram(random);
        try {
            Relaxation<Wide> root(program, 1, NodeBounds<Wide>{});
            root.Solve();
            for (int branch = 0; branch < branches; ++branch) {
                Relaxation<Wide> relaxation = root;
                for (int depth = 0; depth < 8; ++depth) {
                    const auto fractional = relaxation.Fractional();
                    if (!fractional || relaxation.Det() > Wide(kMaxGroupOrder)) {
                        break;
                    }
                    visit(relaxation,
                          "trial " + std::to_string(trial) + ", branch " + std::to_string(branch) + ", depth " +
                              std::to_string(depth),
                          branch == 0 && depth == 0);
                    if (::testing::Test::HasFatalFailure()) {
                        return;
                    }
                    const bool up = random() % 2 == 0;
                    const Wide floor = relaxation.Floor(*fractional);
                    const Wide bound = up ? floor + Wide(1) : floor;
                    if (branches > 1) {
                        // The sibling too, which mostly shares the basis.
                        Relaxation<Wide> sibling = relaxation;
                        if (sibling.Narrow(*fractional, !up, up ? floor : floor + Wide(1), 64) ==
                            Relaxation<Wide>::Narrowed::Solved) {
                            sibling.Solve();
                            if (sibling.Det() <= Wide(kMaxGroupOrder)) {
                                visit(sibling, "trial " + std::to_string(trial) + ", sibling", false);
                            }
                        }
                        // And the node with its first free non-basic count
                        // fixed where it sits, built afresh: mostly the same
                        // basis, with a column that no longer moves.
                        const auto& columns = relaxation.Columns();
                        for (std::size_t c = 0; c < columns.size(); ++c) {
                            const auto kind = static_cast<std::size_t>(columns[c].kind);
                            if (relaxation.RowOf(c) || kind >= vendrel::calc::kCountKinds ||
                                columns[c].high == columns[c].low) {
                                continue;
                            }
                            NodeBounds<Wide> bounds = relaxation.Bounds();
                            const std::size_t level = vendrel::calc::At(columns[c].level);
                            bounds.low[kind][level] = relaxation.NonbasicValue(c);
                            bounds.high[kind][level] = relaxation.NonbasicValue(c);
                            Relaxation<Wide> fixed(program, 1, bounds);
                            fixed.Solve();
                            if (fixed.Det() <= Wide(kMaxGroupOrder)) {
                                visit(fixed, "trial " + std::to_string(trial) + ", fixed", false);
                            }
                            break;
                        }
                    }
                    if (branches > 1 && random() % 2 == 0) {
                        relaxation = Relaxation<Wide>(program, 1, relaxation.ChildBounds(*fractional, up, bound));
                    } else if (relaxation.Narrow(*fractional, up, bound, 64) != Relaxation<Wide>::Narrowed::Solved) {
                        break;
                    }
                    relaxation.Solve();
                }
            }
        } catch (const std::overflow_error&) {
            continue; // figures past 128 bits: the search would redo it on the exact type
        }
    }
}

// The group's elements told apart three ways (as numbers when the group is
// cyclic, by pairs of numbers, by the digits of a lattice of the residues
// of the rows that must be whole), costs packed into one, two or three
// limbs or added rank by rank: at the root and at nodes down a random
// branch of random programs, every way must agree with the lattice on ranks
// on whether a whole point exists and on the least extra cost of reaching
// one, and packed costs, in as few limbs as they fit in or in more, must
// find the very path ranked ones find.
TEST(GroupRelaxation, EveryWayOfSearchingTheGroupFindsTheSameCheapestMove)
{
    using vendrel::calc::GroupCosts;
    ForNodesDownRandomBranches(
        20261216, 20000, 1, [](const Relaxation<Wide>& relaxation, const std::string& where, bool) {
            const auto reference =
                SolveGroup<Wide>(relaxation, GroupNumbering::Lattice, {}, nullptr, GroupCosts::Ranked);
            ASSERT_TRUE(reference) << where;
            for (const GroupNumbering numbering :
                 {GroupNumbering::Best, GroupNumbering::PairOrLattice, GroupNumbering::Lattice}) {
                const auto ranked = SolveGroup<Wide>(relaxation, numbering, {}, nullptr, GroupCosts::Ranked);
                const std::string way = where + ", numbering " + std::to_string(static_cast<int>(numbering));
                ASSERT_TRUE(ranked) << way;
                EXPECT_EQ(ranked->none, reference->none) << way;
                if (!reference->none) {
                    EXPECT_TRUE(ranked->extra == reference->extra) << way;
                }
                for (const GroupCosts costs :
                     {GroupCosts::PackedWhereTheyFit, GroupCosts::PackedInTwo, GroupCosts::PackedInThree}) {
                    const auto packed = SolveGroup<Wide>(relaxation, numbering, {}, nullptr, costs);
                    const std::string packing = way + ", costs " + std::to_string(static_cast<int>(costs));
                    ASSERT_TRUE(packed) << packing;
                    EXPECT_EQ(packed->none, reference->none) << packing;
                    if (!reference->none) {
                        EXPECT_TRUE(packed->extra == reference->extra) << packing;
                    }
                    EXPECT_EQ(packed->values, ranked->values) << packing;
                }
            }
        });
}

// A search remembers the groups it meets (GroupPaths), by their bases: a
// node whose group it has met must get the answer a fresh search gives it,
// whether the earlier search stopped at a hopeless cost, reached the goal,
// or found none, and whatever hope this node has. Nodes down several
// random branches of a program share one memory, as one search's do, and
// meet the same basis with other bounds, other columns at their upper
// bounds and other surplus columns; each is asked in turn with no hope at
// all, hope up to the group's least extra cost, hope past it, and no limit,
// each answer against a search without memory and on costs rank by rank.
TEST(GroupRelaxation, AGroupMetAgainAnswersAsAFreshSearch)
{
    using Ranks = vendrel::calc::RanksOn<Wide>;
    const auto atOrAbove = [](const Ranks& threshold) {
        return vendrel::calc::Hopeless<Wide>([threshold](const Ranks& extra) {
            return !std::lexicographical_compare(extra.begin(), extra.end(), threshold.begin(), threshold.end());
        });
    };
    vendrel::calc::GroupPaths<Wide> paths;
    ForNodesDownRandomBranches(
        20261217, 3000, 6, [&](const Relaxation<Wide>& relaxation, const std::string& where, bool first) {
            if (first) {
                paths = {};
            }
            const auto fresh = SolveGroup(relaxation);
            ASSERT_TRUE(fresh);
            Ranks past = fresh->extra;
            past[vendrel::calc::Weighted] += Wide(1);
            const std::vector<vendrel::calc::Hopeless<Wide>> hopes = {atOrAbove(Ranks{}), atOrAbove(fresh->extra),
                                                                      atOrAbove(past),    {},
                                                                      atOrAbove(Ranks{}), atOrAbove(fresh->extra)};
            for (std::size_t ask = 0; ask < hopes.size(); ++ask) {
                const auto expected = SolveGroup<Wide>(relaxation, GroupNumbering::Best, hopes[ask], nullptr,
                                                       vendrel::calc::GroupCosts::Ranked);
                const auto remembered = SolveGroup(relaxation, GroupNumbering::Best, hopes[ask], &paths);
                ASSERT_TRUE(expected && remembered);
                EXPECT_EQ(remembered->none, expected->none) << where << ", ask " << ask;
                EXPECT_EQ(remembered->hopeless, expected->hopeless) << where << ", ask " << ask;
                EXPECT_EQ(remembered->values, expected->values) << where << ", ask " << ask;
                if (!expected->none && !expected->hopeless) {
                    EXPECT_TRUE(remembered->extra == expected->extra) << where << ", ask " << ask;
                }
            }
        });
}

// A memory's search of a group is kept where it stopped, at its goal or
// where its hope ran out, and the next search of the same basis takes it
// up, with another target (the node's sibling, its child) or another hope.
// Every answer so given must be a fresh search's: the nodes of each program
// are asked in turn with growing and shrinking hopes, one memory for the
// program, after the fresh answers (a search that is not kept gives up the
// one that is).
TEST(GroupRelaxation, AGroupSearchTakenUpAnswersAsAFreshSearch)
{
    using Ranks = vendrel::calc::RanksOn<Wide>;
    using Solution = std::optional<vendrel::calc::GroupSolution<Wide>>;
    const auto atOrAbove = [](const Ranks& threshold) {
        return vendrel::calc::Hopeless<Wide>([threshold](const Ranks& extra) {
            return !std::lexicographical_compare(extra.begin(), extra.end(), threshold.begin(), threshold.end());
        });
    };
    struct Node {
        Relaxation<Wide> relaxation;
        std::string where;
        std::vector<vendrel::calc::Hopeless<Wide>> hopes;
        std::vector<Solution> fresh;
    };
    std::vector<Node> nodes;
    const auto askInTurn = [&] {
        vendrel::calc::GroupPaths<Wide> paths;
        for (const Node& node : nodes) {
            for (std::size_t ask = 0; ask < node.hopes.size(); ++ask) {
                const Solution taken = SolveGroup(node.relaxation, GroupNumbering::Best, node.hopes[ask], &paths);
                const Solution& fresh = node.fresh[ask];
                ASSERT_TRUE(taken && fresh);
                const std::string where = node.where + ", ask " + std::to_string(ask);
                EXPECT_EQ(taken->none, fresh->none) << where;
                EXPECT_EQ(taken->hopeless, fresh->hopeless) << where;
                EXPECT_EQ(taken->values, fresh->values) << where;
                if (!fresh->none && !fresh->hopeless) {
                    EXPECT_TRUE(taken->extra == fresh->extra) << where;
                }
            }
        }
        nodes.clear();
    };
    ForNodesDownRandomBranches(
        20261231, 1500, 6, [&](const Relaxation<Wide>& relaxation, const std::string& where, bool first) {
            if (first) {
                askInTurn();
            }
            const auto group = SolveGroup(relaxation);
            ASSERT_TRUE(group);
            // Halfway to the least extra cost, rank by rank, and past it.
            Ranks half = group->extra;
            for (Wide& rank : half) {
                rank = rank / Wide(2);
            }
            Ranks past = group->extra;
            past[vendrel::calc::Weighted] += Wide(1);
            Node node{
                relaxation,
                where,
                {atOrAbove(Ranks{}), atOrAbove(half), atOrAbove(group->extra), atOrAbove(past), {}, atOrAbove(half)},
                {}};
            for (const auto& hope : node.hopes) {
                node.fresh.push_back(SolveGroup(relaxation, GroupNumbering::Best, hope));
            }
            nodes.push_back(std::move(node));
        });
    askInTurn();
}

} // namespace
