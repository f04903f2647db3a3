#include "Relaxation.h"
#include "RandomProgram.h"
#include "vendrel/numbers/Fraction.h"
#include "vendrel/numbers/Wide.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

using vendrel::calc::Exact;
using vendrel::calc::IsWhole;
using vendrel::calc::kCountKinds;
using vendrel::calc::NarrowingTrial;
using vendrel::calc::NodeBounds;
using vendrel::calc::RanksOn;
using vendrel::calc::Relaxation;
using vendrel::calc::ToExact;
using vendrel::calc::Wide;
using vendrel::test::RandomProgram;

constexpr auto kInvalid = static_cast<std::size_t>(vendrel::calc::Invalid);

// Whether a solved relaxation holds a plan: nothing on the first rank.
bool HoldsAPlan(const Relaxation<Wide>& relaxation)
{
    return relaxation.ScaledRanks()[kInvalid] == Wide(0);
}

void ExpectWithinBounds(const Relaxation<Wide>& relaxation, int trial)
{
    const auto& columns = relaxation.Columns();
    for (std::size_t c = 0; c < columns.size(); ++c) {
        EXPECT_TRUE(relaxation.Floor(c) >= columns[c].low) << "trial " << trial << ", column " << c;
        EXPECT_TRUE(!columns[c].high || relaxation.Ceil(c) <= *columns[c].high)
            << "trial " << trial << ", column " << c;
    }
}

// The same optimum: ranks over the determinant, compared crosswise.
void ExpectSameRanks(const Relaxation<Wide>& mine, const Relaxation<Wide>& theirs, int trial, int depth)
{
    for (std::size_t rank = 0; rank < mine.ScaledRanks().size(); ++rank) {
        EXPECT_TRUE(mine.ScaledRanks()[rank] * theirs.Det() == theirs.ScaledRanks()[rank] * mine.Det())
            << "trial " << trial << ", depth " << depth << ", rank " << rank;
    }
}

// Nodes with random bounds on merges, owned items used and purchases (a
// purchase capped below what its level needs among them): wherever the
// relaxation says the node holds a plan, its optimum keeps every bound.
TEST(Relaxation, ItsOptimumKeepsEveryBoundOfTheNode)
{
    std::mt19937_64 random(1216);
    for (int trial = 0; trial < 20000; ++trial) {
        const auto program = RandomProgram(random);
        NodeBounds<Wide> bounds;
        for (std::size_t kind = 0; kind < kCountKinds; ++kind) {
            for (int level = 1; level <= program.top; ++level) {
                const auto at = static_cast<std::size_t>(level);
                const std::int64_t low = random() % 8 == 0 ? static_cast<std::int64_t>(random() % 4) : 0;
                bounds.low[kind][at] = Wide(low);
                if (random() % 4 == 0) {
                    bounds.high[kind][at] = Wide(low + static_cast<std::int64_t>(random() % 4));
                }
            }
        }
        try {
            Relaxation<Wide> relaxation(program, 1, bounds);
            const auto& columns = relaxation.Columns();
            if (std::any_of(columns.begin(), columns.end(),
                            [](const auto& column) { return column.high && *column.high < column.low; })) {
                continue; // an empty box, which the search never makes: a branch splits a box that holds its value
            }
            relaxation.Solve();
            if (HoldsAPlan(relaxation)) {
                ExpectWithinBounds(relaxation, trial);
            }
        } catch (const std::overflow_error&) {
            continue; // figures past 128 bits: the search would redo it on the exact type
        }
    }
}

// A child solved from its parent's basis by the dual simplex against the
// same child built and solved afresh, from the bounds the search keeps and
// from the bounds its parent says it has: the same answer to whether it
// holds a plan, and the same optimum, down random branches of random
// programs.
TEST(Relaxation, ANarrowedChildSolvesAsItsFreshRelaxationDoes)
{
    std::mt19937_64 random(20261216);
    for (int trial = 0; trial < 20000; ++trial) {
        const auto program = RandomProgram(random);
        try {
            NodeBounds<Wide> bounds;
            Relaxation<Wide> relaxation(program, 1, bounds);
            relaxation.Solve();
            for (int depth = 0; depth < 8 && HoldsAPlan(relaxation); ++depth) {
                const auto fractional = relaxation.Fractional();
                if (!fractional) {
                    break;
                }
                const auto& column = relaxation.Columns()[*fractional];
                const auto kind = static_cast<std::size_t>(column.kind);
                const auto level = static_cast<std::size_t>(column.level);
                const bool up = random() % 2 == 0;
                const Wide bound = up ? relaxation.Floor(*fractional) + Wide(1) : relaxation.Floor(*fractional);
                if (up) {
                    bounds.low[kind][level] = bound;
                } else {
                    bounds.high[kind][level] = bound;
                }

                const NodeBounds<Wide> childBounds = relaxation.ChildBounds(*fractional, up, bound);
                const auto narrowed = relaxation.Narrow(*fractional, up, bound, 1000);
                ASSERT_NE(narrowed, Relaxation<Wide>::Narrowed::GaveUp) << "trial " << trial;
                Relaxation<Wide> fresh(program, 1, bounds);
                fresh.Solve();
                // The bounds the parent says its child has build the same child.
                Relaxation<Wide> rebuilt(program, 1, childBounds);
                rebuilt.Solve();
                ASSERT_EQ(HoldsAPlan(rebuilt), HoldsAPlan(fresh)) << "trial " << trial << ", depth " << depth;
                if (HoldsAPlan(fresh)) {
                    ExpectSameRanks(rebuilt, fresh, trial, depth);
                }
                const bool holds = narrowed == Relaxation<Wide>::Narrowed::Solved && HoldsAPlan(relaxation);
                ASSERT_EQ(holds, HoldsAPlan(fresh)) << "trial " << trial << ", depth " << depth;
                if (!holds) {
                    break;
                }
                ExpectWithinBounds(relaxation, trial);
                ExpectSameRanks(relaxation, fresh, trial, depth);
            }
        } catch (const std::overflow_error&) {
            continue; // figures past 128 bits: the search would redo it on the exact type
        }
    }
}

// The columns a plan needs whole that are fractional at the optimum: the
// ones choosing a branch tries.
std::vector<std::size_t> FractionalColumns(const Relaxation<Wide>& relaxation)
{
    std::vector<std::size_t> fractional;
    for (std::size_t c = 0; c < relaxation.Columns().size(); ++c) {
        const auto row = relaxation.RowOf(c);
        if (relaxation.Columns()[c].whole && row && !IsWhole(relaxation.Rhs(*row), relaxation.Det())) {
            fractional.push_back(c);
        }
    }
    return fractional;
}

// Every try of a branch down random branches of random programs: each
// fractional column of every node on the way, raised and lowered, as
// choosing a branch tries them. `check(relaxation, column, up, bound, run)`.
template <typename Check> void ForEachTry(std::uint64_t seed, int runs, const Check& check)
{
    std::mt19937_64 random(seed);
    for (int run = 0; run < runs; ++run) {
        const auto program = RandomProgram(random);
        try {
            Relaxation<Wide> relaxation(program, 1, NodeBounds<Wide>{});
            relaxation.Solve();
            for (int depth = 0; depth < 6 && HoldsAPlan(relaxation); ++depth) {
                const std::vector<std::size_t> fractional = FractionalColumns(relaxation);
                if (fractional.empty()) {
                    break;
                }
                for (const std::size_t c : fractional) {
                    for (const bool up : {true, false}) {
                        check(relaxation, c, up, up ? relaxation.Floor(c) + Wide(1) : relaxation.Floor(c), run);
                    }
                }
                // On down one branch.
                const std::size_t c = fractional[random() % fractional.size()];
                const bool up = random() % 2 == 0;
                const Wide bound = up ? relaxation.Floor(c) + Wide(1) : relaxation.Floor(c);
                if (relaxation.Narrow(c, up, bound, 1000) != Relaxation<Wide>::Narrowed::Solved) {
                    break;
                }
                relaxation.Solve();
            }
        } catch (const std::overflow_error&) {
            continue; // figures past 128 bits: the search would redo it on the exact type
        }
    }
}

// Whether ranks `a` over `aDet` come at most to ranks `b` over `bDet`,
// compared in order.
bool AtMost(const RanksOn<Wide>& a, const Wide& aDet, const RanksOn<Wide>& b, const Wide& bDet)
{
    for (std::size_t rank = 0; rank < a.size(); ++rank) {
        const Wide mine = a[rank] * bDet;
        const Wide theirs = b[rank] * aDet;
        if (!(mine == theirs)) {
            return mine < theirs;
        }
    }
    return true;
}

// A trial's first pivot against narrowing a copy to the end and solving
// it: where the trial says it solved the child, the same ranks over the
// determinant (the copy may end on another basis of that optimum); where it says no point keeps the bounds, none does;
// where it says the child takes more pivots, ranks no higher than the child's.
TEST(Relaxation, ATrialOfNarrowingTellsWhatNarrowingACopyGives)
{
    using Outcome = NarrowingTrial<Wide>::Outcome;
    using Narrowed = Relaxation<Wide>::Narrowed;
    NarrowingTrial<Wide> trial;
    std::array<bool, 4> seen{};
    ForEachTry(20261217, 3000, [&](const Relaxation<Wide>& parent, std::size_t c, bool up, const Wide& bound, int run) {
        trial.Begin(parent);
        const Outcome outcome = trial.Run(c, up, bound);
        seen.at(static_cast<std::size_t>(outcome)) = true;
        Relaxation<Wide> copy = parent;
        const Narrowed narrowed = copy.Narrow(c, up, bound, 1000);
        if (narrowed == Narrowed::Solved) {
            copy.Solve();
        }
        switch (outcome) {
        case Outcome::Empty:
            EXPECT_EQ(narrowed, Narrowed::Empty) << "run " << run << ", column " << c;
            break;
        case Outcome::Solved:
            ASSERT_EQ(narrowed, Narrowed::Solved) << "run " << run << ", column " << c;
            EXPECT_TRUE(AtMost(trial.ScaledRanks(), trial.Det(), copy.ScaledRanks(), copy.Det()) &&
                        AtMost(copy.ScaledRanks(), copy.Det(), trial.ScaledRanks(), trial.Det()))
                << "run " << run << ", column " << c;
            break;
        case Outcome::Bounded:
            EXPECT_TRUE(narrowed == Narrowed::Empty ||
                        AtMost(trial.ScaledRanks(), trial.Det(), copy.ScaledRanks(), copy.Det()))
                << "run " << run << ", column " << c;
            break;
        default:
            break;
        }
    });
    EXPECT_TRUE(seen[static_cast<std::size_t>(Outcome::Solved)] && seen[static_cast<std::size_t>(Outcome::Empty)] &&
                seen[static_cast<std::size_t>(Outcome::Bounded)])
        << "every outcome met";
}

// A trial told when ranks leave no hope may stop before its end only
// because the ranks of its bases only rise: whatever it calls hopeless,
// narrowing to the end finds empty or hopeless too. Hope here: ranks below
// the parent's with a little added to one rank.
TEST(Relaxation, ATrialStopsForNoHopeOnlyWhereItsEndHasNone)
{
    using Outcome = NarrowingTrial<Wide>::Outcome;
    using Narrowed = Relaxation<Wide>::Narrowed;
    NarrowingTrial<Wide> trial;
    std::mt19937_64 random(1217);
    bool stopped = false;
    ForEachTry(20261218, 3000, [&](const Relaxation<Wide>& parent, std::size_t c, bool up, const Wide& bound, int run) {
        RanksOn<Wide> limit = parent.ScaledRanks(); // over parent.Det()
        limit.at(2 + random() % 2) += Wide(static_cast<std::int64_t>(random() % 4)) * parent.Det();
        const vendrel::calc::HopelessRanks<Wide> hopeless = [&](const RanksOn<Wide>& scaled, const Wide& det) {
            return AtMost(limit, parent.Det(), scaled, det);
        };
        Relaxation<Wide> whole = parent;
        const Narrowed end = whole.Narrow(c, up, bound, 1000);
        if (end == Narrowed::Solved) {
            whole.Solve();
        }
        const bool endHopeless = end == Narrowed::Empty || hopeless(whole.ScaledRanks(), whole.Det());
        trial.Begin(parent);
        if (trial.Run(c, up, bound, hopeless) == Outcome::Hopeless) {
            stopped = true;
            EXPECT_TRUE(endHopeless) << "run " << run << ", column " << c;
        }
    });
    EXPECT_TRUE(stopped) << "some trial stopped for no hope";
}

// The same relaxation on 128-bit figures, whose pivots divide by
// multiplying with the determinant's inverse, and on Exact, whose pivots
// divide: down random branches of random programs, the same tableau cell
// for cell after every narrowing, and the same trial of every branch.
TEST(Relaxation, ItsPivotsOnWideAgreeWithThoseOnExact)
{
    const auto expectSameTableau = [](const Relaxation<Wide>& wide, const Relaxation<Exact>& exact, int run) {
        ASSERT_EQ(ToExact(wide.Det()), exact.Det()) << "run " << run;
        for (std::size_t r = 0; r < wide.Rows() + vendrel::calc::kRanks; ++r) {
            for (std::size_t c = 0; c <= wide.Columns().size(); ++c) {
                ASSERT_EQ(ToExact(wide.Cell(r, c)), exact.Cell(r, c)) << "run " << run << ", cell " << r << ", " << c;
            }
        }
    };
    std::mt19937_64 random(20261230);
    NarrowingTrial<Wide> wideTrial;
    NarrowingTrial<Exact> exactTrial;
    bool evenDeterminant = false;
    for (int run = 0; run < 3000; ++run) {
        const auto program = RandomProgram(random);
        try {
            Relaxation<Wide> wide(program, 1, NodeBounds<Wide>{});
            Relaxation<Exact> exact(program, 1, NodeBounds<Exact>{});
            wide.Solve();
            exact.Solve();
            for (int depth = 0; depth < 6 && HoldsAPlan(wide); ++depth) {
                expectSameTableau(wide, exact, run);
                evenDeterminant = evenDeterminant || wide.Det() % Wide(2) == Wide(0);
                const std::vector<std::size_t> fractional = FractionalColumns(wide);
                if (fractional.empty()) {
                    break;
                }
                wideTrial.Begin(wide);
                exactTrial.Begin(exact);
                for (const std::size_t c : fractional) {
                    for (const bool up : {true, false}) {
                        const Wide bound = up ? wide.Floor(c) + Wide(1) : wide.Floor(c);
                        const auto outcome = wideTrial.Run(c, up, bound);
                        ASSERT_EQ(static_cast<int>(outcome), static_cast<int>(exactTrial.Run(c, up, ToExact(bound))));
                        if (outcome == NarrowingTrial<Wide>::Outcome::Empty) {
                            continue;
                        }
                        ASSERT_EQ(ToExact(wideTrial.Det()), exactTrial.Det()) << "run " << run;
                        for (std::size_t rank = 0; rank < vendrel::calc::kRanks; ++rank) {
                            ASSERT_EQ(ToExact(wideTrial.ScaledRanks()[rank]), exactTrial.ScaledRanks()[rank])
                                << "run " << run << ", rank " << rank;
                        }
                        for (std::size_t r = 0; r < wide.Rows(); ++r) {
                            ASSERT_EQ(ToExact(wideTrial.Rhs(r)), exactTrial.Rhs(r)) << "run " << run << ", row " << r;
                        }
                    }
                }
                const std::size_t c = fractional[random() % fractional.size()];
                const bool up = random() % 2 == 0;
                const Wide bound = up ? wide.Floor(c) + Wide(1) : wide.Floor(c);
                const auto narrowed = wide.Narrow(c, up, bound, 1000);
                ASSERT_EQ(static_cast<int>(narrowed), static_cast<int>(exact.Narrow(c, up, ToExact(bound), 1000)));
                if (narrowed != Relaxation<Wide>::Narrowed::Solved) {
                    break;
                }
                wide.Solve();
                exact.Solve();
            }
        } catch (const std::overflow_error&) {
            continue; // figures past 128 bits: the search would redo it on the exact type
        }
    }
    EXPECT_TRUE(evenDeterminant) << "some pivot divided by an even determinant";
}

} // namespace
