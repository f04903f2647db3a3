// The search's number types: figures that outgrow 128 bits send the whole
// search to the exact type, whose answer is the one given.

#include "SearchOn.h"
#include "vendrel/items/Recipes.h"
#include "vendrel/numbers/Wide.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

namespace vendrel::calc {
namespace {

// Large stone programs with owned items, sale values and a budget at every
// level, as the hostile budgets that outgrow 128 bits have them.
MergeProgram LargeProgram(std::mt19937_64& random)
{
    const auto figure = [&random] { return std::uniform_int_distribution<std::int64_t>(0, 2147483647)(random); };
    MergeProgram program;
    program.recipes = &StoneRecipe;
    program.top = kMaxLevel;
    program.wanted[At(kMaxLevel)] = 1 + figure();
    for (int level = kMinItemLevel; level <= kMaxLevel; ++level) {
        LevelOffer& offer = program.offers[At(level)];
        if (random() % 4 != 0) {
            offer.price = figure();
        }
        offer.owned = figure();
        offer.ownedValue = figure();
    }
    program.moneyLimit = figure();
    return program;
}

TEST(BranchAndBound, AnOverflowOf128BitsIsAnsweredAsTheExactSearchAnswers)
{
    std::mt19937_64 random(52);
    int overflowed = 0; // programs whose search outgrew 128 bits
    int answered = 0;   // and of those, the ones with a plan
    for (int i = 0; i < 400 && answered < 3; ++i) {
        const MergeProgram program = LargeProgram(random);
        try {
            SolveMergeProgramOn<Wide>(program);
            continue;
        } catch (const std::overflow_error&) {
            ++overflowed;
        }
        const auto exact = SolveMergeProgramOn<Exact>(program);
        const auto answer = SolveMergeProgram(program);
        ASSERT_EQ(answer.has_value(), exact.has_value()) << i;
        if (exact) {
            ++answered;
            EXPECT_EQ(answer->cost, exact->cost) << i;
            EXPECT_EQ(answer->merges, exact->merges) << i;
            EXPECT_EQ(answer->bought, exact->bought) << i;
            EXPECT_EQ(answer->used, exact->used) << i;
            EXPECT_EQ(answer->merged, exact->merged) << i;
            EXPECT_EQ(answer->unproven, exact->unproven) << i;
        }
    }
    EXPECT_GT(answered, 0) << overflowed << " programs outgrew 128 bits, none with a plan: the fallback went untried";
}

} // namespace
} // namespace vendrel::calc
