#include "CountSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using vendrel::calc::Exact;
using vendrel::calc::kMaxCountGuesses;
using vendrel::calc::LargestRelaxedCount;
using vendrel::calc::RelaxedMoney;

constexpr std::int64_t kCap = 2147483647;

// A money of the count that rises in straight pieces, each steeper than the
// last (a convex function, as a relaxation's least money is): from 0, flat
// up to `flat` (owned items cover it), then `slopes[i]` per count from
// `starts[i]` on.
struct Pieces {
    std::int64_t flat = 0;
    std::vector<std::int64_t> starts;
    std::vector<std::int64_t> slopes;

    Exact operator()(std::int64_t count) const
    {
        Exact money = 0;
        std::int64_t from = flat;
        for (std::size_t i = 0; i < slopes.size(); ++i) {
            const std::int64_t to = i + 1 < starts.size() ? starts[i + 1] : kCap;
            if (count <= from) {
                break;
            }
            money += Exact(std::min(count, to) - from) * Exact(slopes[i]);
            from = to;
        }
        return money;
    }
};

// Pieces at random: up to four, of slopes from 1 to 2^40.
Pieces RandomPieces(std::mt19937_64& random)
{
    Pieces pieces;
    std::uniform_int_distribution<std::int64_t> anywhere(0, kCap - 1);
    pieces.flat = random() % 2 == 0 ? 0 : anywhere(random);
    const auto count = 1 + random() % 4;
    std::vector<std::int64_t> starts = {pieces.flat};
    for (std::size_t i = 1; i < count; ++i) {
        starts.push_back(std::max(pieces.flat, anywhere(random)));
    }
    std::sort(starts.begin(), starts.end());
    std::int64_t slope = 1 + static_cast<std::int64_t>(random() % 1000);
    for (std::size_t i = 0; i < count; ++i) {
        pieces.slopes.push_back(slope);
        slope += 1 + static_cast<std::int64_t>(random() % (std::uint64_t{1} << 40U));
    }
    pieces.starts = starts;
    return pieces;
}

// At most the first count, the guesses and a halving of every bit.
constexpr int kMostAsked = 1 + kMaxCountGuesses + 32;

struct Outcome {
    std::int64_t count = 0;
    int asked = 0;
};

// The search over a relaxation that affords exactly the counts up to
// `threshold`, with `money` as its money where `priced` says it has one.
Outcome Search(std::int64_t threshold, std::int64_t budget, const std::function<Exact(std::int64_t)>& money,
               const std::function<bool(std::int64_t)>& priced)
{
    Outcome outcome;
    outcome.count = LargestRelaxedCount(kCap, budget, [&](std::int64_t count) {
        if (++outcome.asked > kMostAsked) {
            throw std::runtime_error("the search asks on and on");
        }
        EXPECT_GE(count, 0);
        EXPECT_LE(count, kCap);
        RelaxedMoney relaxed;
        relaxed.mayBeAffordable = count <= threshold;
        if (priced(count)) {
            relaxed.money = money(count);
        }
        return relaxed;
    });
    return outcome;
}

const auto kAlwaysPriced = [](std::int64_t) { return true; };

// Whatever the money says, the count is the threshold: a guess only chooses
// which count is asked next. Money that is a relaxation's (convex, in
// pieces), money that is no such thing, and money that is missing above a
// count (level-1 items lacking) alike.
TEST(CountSearch, FindsTheThresholdWhateverTheMoneySays)
{
    std::mt19937_64 random(20261230);
    std::uniform_int_distribution<std::int64_t> anywhere(0, kCap);
    for (int trial = 0; trial < 3000; ++trial) {
        const std::vector<std::int64_t> edges = {0, 1, kCap - 1, kCap, anywhere(random) % 100};
        const std::int64_t threshold = trial < 5 ? edges[static_cast<std::size_t>(trial)] : anywhere(random);
        const auto budget = static_cast<std::int64_t>(random() % std::uint64_t{kCap});
        const Pieces pieces = RandomPieces(random);
        const std::uint64_t seed = random();
        const std::int64_t missingFrom = anywhere(random);
        struct Case {
            std::string what;
            std::function<Exact(std::int64_t)> money;
            std::function<bool(std::int64_t)> priced;
        };
        const std::vector<Case> cases = {
            {"convex pieces", pieces, kAlwaysPriced},
            {"noise",
             [seed](std::int64_t count) {
                 return Exact(
                     std::int64_t((seed ^ std::uint64_t(count) * 0x9E3779B97F4A7C15U) % (std::uint64_t{1} << 62U)));
             },
             kAlwaysPriced},
            {"falling", [](std::int64_t count) { return Exact(kCap - count); }, kAlwaysPriced},
            {"missing above a count", pieces, [missingFrom](std::int64_t count) { return count < missingFrom; }},
        };
        for (const Case& test : cases) {
            const Outcome outcome = Search(threshold, budget, test.money, test.priced);
            ASSERT_EQ(outcome.count, threshold) << test.what << ", trial " << trial;
            ASSERT_LE(outcome.asked, kMostAsked) << test.what << ", trial " << trial;
        }
    }
}

// Where the money is one straight line through 0, steep enough that the
// budget buys less than half the cap, the first guess is the answer: the
// cap, its half, the guess and the count above it are all that is asked,
// where halving asks 32 counts.
TEST(CountSearch, AStraightMoneyTakesAFewRelaxations)
{
    std::mt19937_64 random(7);
    for (int trial = 0; trial < 1000; ++trial) {
        const std::int64_t slope = 2 + static_cast<std::int64_t>(random() % (std::uint64_t{1} << 40U));
        const auto budget = static_cast<std::int64_t>(random() % std::uint64_t{kCap});
        const Pieces line{0, {0}, {slope}};
        // The largest count the line keeps within the budget.
        const std::int64_t threshold = std::min<std::int64_t>(kCap, budget / slope);
        const Outcome outcome = Search(threshold, budget, line, kAlwaysPriced);
        ASSERT_EQ(outcome.count, threshold) << "slope " << slope << ", budget " << budget;
        EXPECT_LE(outcome.asked, 4) << "slope " << slope << ", budget " << budget;
    }
}

} // namespace
