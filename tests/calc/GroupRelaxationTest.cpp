#include "GroupRelaxation.h"
#include "RandomProgram.h"
#include "Relaxation.h"
#include "Wide.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <stdexcept>

namespace {

using vendrel::calc::GroupNumbering;
using vendrel::calc::kMaxGroupOrder;
using vendrel::calc::MergeProgram;
using vendrel::calc::NodeBounds;
using vendrel::calc::Relaxation;
using vendrel::calc::SolveGroup;
using vendrel::calc::Wide;
using vendrel::test::RandomProgram;

// The group's elements told apart three ways (as numbers when the group is
// cyclic, by pairs of numbers, by a table of residues): at the root and at
// nodes down a random branch of random programs, all three must agree on
// whether a whole point exists and on the least extra cost of reaching one.
TEST(GroupRelaxation, EveryWayOfNumberingTheGroupFindsTheSameCheapestMove)
{
    std::mt19937_64 random(20261216);
    for (int trial = 0; trial < 20000; ++trial) {
        const MergeProgram program = RandomProgram(random);
        try {
            Relaxation<Wide> relaxation(program, 1, NodeBounds<Wide>{});
            relaxation.Solve();
            for (int depth = 0; depth < 8; ++depth) {
                const auto fractional = relaxation.Fractional();
                if (!fractional || relaxation.Det() > Wide(kMaxGroupOrder)) {
                    break;
                }
                const auto best = SolveGroup(relaxation, GroupNumbering::Best);
                const auto pair = SolveGroup(relaxation, GroupNumbering::PairOrTable);
                const auto table = SolveGroup(relaxation, GroupNumbering::Table);
                ASSERT_TRUE(best && pair && table);
                EXPECT_EQ(best->none, table->none) << "trial " << trial << ", depth " << depth;
                EXPECT_EQ(pair->none, table->none) << "trial " << trial << ", depth " << depth;
                if (!table->none) {
                    EXPECT_TRUE(best->extra == table->extra) << "trial " << trial << ", depth " << depth;
                    EXPECT_TRUE(pair->extra == table->extra) << "trial " << trial << ", depth " << depth;
                }
                const bool up = random() % 2 == 0;
                const Wide floor = relaxation.Floor(*fractional);
                if (relaxation.Narrow(*fractional, up, up ? floor + Wide(1) : floor, 64) !=
                    Relaxation<Wide>::Narrowed::Solved) {
                    break;
                }
                relaxation.Solve();
            }
        } catch (const std::overflow_error&) {
            continue; // figures past 128 bits: the search would redo it on the exact type
        }
    }
}

} // namespace
