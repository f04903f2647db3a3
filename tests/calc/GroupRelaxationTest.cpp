#include "GroupRelaxation.h"
#include "Relaxation.h"
#include "Wide.h"

#include "vendrel/calc/Planner.h"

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

// Figures small enough to keep bases small, and some of every size.
std::int64_t Figure(std::mt19937_64& random)
{
    const std::int64_t top = random() % 4 == 0 ? 2147483647 : 12;
    return std::uniform_int_distribution<std::int64_t>(0, top)(random);
}

MergeProgram RandomProgram(std::mt19937_64& random)
{
    MergeProgram program;
    program.recipes = random() % 2 == 0 ? vendrel::calc::OrbFamily().recipes : vendrel::calc::StoneFamily().recipes;
    program.top = std::uniform_int_distribution<int>(2, vendrel::calc::kMaxLevel)(random);
    program.wanted[static_cast<std::size_t>(program.top)] = 1 + Figure(random);
    for (int level = 1; level <= program.top; ++level) {
        auto& offer = program.offers[static_cast<std::size_t>(level)];
        if (random() % 5 != 0) {
            offer.price = Figure(random);
        }
        if (random() % 2 == 0) {
            offer.owned = Figure(random);
            offer.ownedValue = Figure(random);
        }
    }
    if (random() % 3 == 0) {
        program.moneyLimit = Figure(random);
    }
    return program;
}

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
