/*
 * Checks the planner from several sides: requests with answers worked out by hand, rejected
 * requests, number parsing, the cost table, and optimality against brute force. The hand-worked
 * tests build a request with Request and Budgeted, pass it to MakePlan and compare one line of
 * text from Summary, so a single string pins quantities, order and costs together. The optimality
 * tests draw prices from a seeded generator, compute the cheapest cost with FixedChoiceCost or
 * CheapestBySplits, and hand it to ExpectCheapest, which runs the planner on the same input. Those
 * two searches share the recipes with the planner but none of its decisions, and they cover plans
 * without owned items or a budget.
 */
#include "vendrel/planner/Planner.h"
#include "vendrel/calculators/OrbReport.h"
#include "vendrel/calculators/StoneReport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using vendrel::calc::Exact;
using vendrel::calc::Family;
using vendrel::calc::kMaxLevel;
using vendrel::calc::kMaxPlanInput;
using vendrel::calc::MakePlan;
using vendrel::calc::Plan;
using vendrel::calc::PlanRequest;
using vendrel::calc::Prices;
using vendrel::calc::ToDecimal;

const Family& Orb = vendrel::calc::OrbFamily();
const Family& Stone = vendrel::calc::StoneFamily();
// The largest count, price, owned number, sale value and budget a request may hold. It is 64 bits
// wide, so kMax + 1 in the rejection cases is a real value one past the limit and does not
// overflow.
constexpr std::int64_t kMax = kMaxPlanInput;

using vendrel::calc::At;

using LevelNumbers = std::vector<std::pair<int, std::int64_t>>;

// The level lists are sparse. A level without a price stays unpriced, which differs from a price
// of 0: the first cannot be bought, the second is free. If a level is listed twice, the last entry
// wins. Values are stored unchecked, so that out-of-range numbers reach MakePlan and its own
// checks are what the tests see.
PlanRequest Request(const Family& family, int level, std::int64_t count, const LevelNumbers& prices,
                    const LevelNumbers& owned = {}, const LevelNumbers& sell = {})
{
    // Fields are filled by position, so the order here must follow PlanRequest. The request keeps
    // the address of the family, which must therefore outlive it.
    PlanRequest request{&family, level, count, {}, {}, {}, std::nullopt, {}};
    for (const auto& [at, price] : prices) {
        request.prices[At(at)] = price;
    }
    for (const auto& [at, count_] : owned) {
        request.owned[At(at)] = count_;
    }
    for (const auto& [at, value] : sell) {
        request.sell[At(at)] = value;
    }
    return request;
}

// Works on a copy, so the request passed in stays without a budget. With a budget set, the count
// in the plan comes from the money and not from the request: a request for 1 with a budget of 6000
// below yields a count of 3.
PlanRequest Budgeted(PlanRequest request, std::int64_t budget)
{
    request.budget = budget;
    return request;
}

// The whole plan on one line: what is used, merged and bought, the total,
// the reference routes and the saving, or the shortage.
std::string Summary(const Plan& plan)
{
    // An impossible plan is described by its shortage alone. Reading the shortage relies on it
    // being set whenever Possible() is false.
    if (!plan.Possible()) {
        return "short " + ToDecimal(plan.shortage->missing) + " of " + std::to_string(plan.shortage->level);
    }
    // The count appears only for budgeted plans, where it is a result; otherwise it would merely
    // echo the request.
    std::string text = plan.budget ? "count " + std::to_string(plan.count) + "; " : std::string();
    for (const auto& row : plan.levels) {
        // Levels where nothing owned is used are left out, so an expected string without a "use"
        // part also asserts that owned items stayed untouched.
        if (row.used > 0) {
            text += "use " + ToDecimal(row.used) + "@" + std::to_string(row.level) + "; ";
        }
    }
    // Steps are printed in the order the plan holds them. The expected strings list lower levels
    // first, so they also check that a merge comes after the merges that supply it.
    for (const auto& step : plan.steps) {
        text += "merge " + ToDecimal(step.merges) + "@" + std::to_string(step.level) + " <-";
        for (const auto& part : step.consumes) {
            text += " " + ToDecimal(part.count) + "@" + std::to_string(part.level);
        }
        text += "; ";
    }
    // The cost is for the whole purchase, not per item: four level-2 orbs at 3000 each read "buy
    // 4@2=12000".
    for (const auto& purchase : plan.shopping) {
        text += "buy " + ToDecimal(purchase.count) + "@" + std::to_string(purchase.level) + "=" +
                ToDecimal(purchase.cost) + "; ";
    }
    text += "total " + ToDecimal(plan.total);
    // Printed only when not zero, so owned items without a sale value and owned items worth 0 look
    // the same here.
    if (plan.ownedCost != 0) {
        text += "; owned " + ToDecimal(plan.ownedCost);
    }
    for (const auto& route : plan.references) {
        text += "; level-" + std::to_string(route.from) + " " + ToDecimal(route.cost);
    }
    // "none" and "0" are different results. Without a reference route there is nothing to compare
    // with; 0 means the plan costs as much as the cheapest route. Otherwise the saving is the
    // cheapest reference minus the total and minus the owned value, as in 4000 - 0 - 2800 = 1200.
    text += "; saving " + (plan.saving ? ToDecimal(*plan.saving) : std::string("none"));
    return text;
}

struct PlanCase {
    const char* name;
    PlanRequest request;
    std::string summary;
};

TEST(Planner, PlansWorkedOutByHand)
{
    // In the first case two level-3 orbs take 4@1 and 4@2. A level-2 orb costs 3000 to buy and 4 x
    // 1000 to merge, so it is bought: 4000 + 12000 = 16000, against 2 x 10 x 1000 from level 1
    // alone. At equal cost the planner buys, which the pair with 4000 and 4001 pins from both
    // sides. References price the full count even when owned items cover part of it. The largest
    // orb total has 23 digits, beyond 64 bits, so costs must stay in the wide type up to the text.
    const std::vector<PlanCase> cases = {
        {"level 2 bought when cheaper than merging it", Request(Orb, 3, 2, {{1, 1000}, {2, 3000}}),
         "merge 2@3 <- 4@1 4@2; buy 4@1=4000; buy 4@2=12000; total 16000; level-1 20000; saving 4000"},
        {"a tie buys", Request(Orb, 2, 3, {{1, 1000}, {2, 4000}}),
         "buy 3@2=12000; total 12000; level-1 12000; saving 0"},
        {"one more than the tie merges", Request(Orb, 2, 3, {{1, 1000}, {2, 4001}}),
         "merge 3@2 <- 12@1; buy 12@1=12000; total 12000; level-1 12000; saving 0"},
        {"the target itself bought", Request(Orb, 5, 2, {{1, 1000}, {5, 1}}),
         "buy 2@5=2; total 2; level-1 120000; saving 119998"},
        {"owned at the target", Request(Orb, 3, 2, {{1, 1000}}, {{3, 1}}),
         "use 1@3; merge 2@2 <- 8@1; merge 1@3 <- 2@1 2@2; buy 10@1=10000; total 10000; level-1 20000; saving 10000"},
        {"owned below the target covers everything", Request(Stone, 3, 1, {{1, 100}}, {{1, 5}, {2, 2}}),
         "use 3@1; use 2@2; merge 1@2 <- 3@1; merge 1@3 <- 3@2; total 0; level-1 900; saving 900"},
        {"owned more than needed", Request(Stone, 2, 1, {{1, 100}}, {{2, 7}}),
         "use 1@2; total 0; level-1 300; saving 300"},
        {"level 1 unpriced, level 5 bought", Request(Stone, 6, 2, {{5, 60000}}),
         "merge 2@6 <- 8@5; buy 8@5=480000; total 480000; level-5 480000; saving 0"},
        {"level 5 dearer than merging it", Request(Stone, 6, 1, {{1, 530}, {5, 60000}}),
         "merge 144@2 <- 432@1; merge 48@3 <- 144@2; merge 16@4 <- 48@3; merge 4@5 <- 16@4; merge 1@6 <- 4@5; "
         "buy 432@1=228960; total 228960; level-1 228960; level-5 240000; saving 0"},
        {"a cheap level bought for every recipe that takes it", Request(Orb, 4, 1, {{2, 10}, {1, 3}}),
         "merge 2@3 <- 4@1 4@2; merge 1@4 <- 1@1 1@2 2@3; buy 5@1=15; buy 5@2=50; total 65; level-1 75; saving 10"},
        {"nothing wanted", Request(Orb, 12, 0, {{1, 1000}}), "total 0; level-1 0; saving 0"},
        {"nothing wanted and nothing priced", Request(Stone, 7, 0, {}), "total 0; saving none"},
        {"level 1 missing", Request(Orb, 4, 1, {{2, 5000}}), "short 5 of 1"},
        {"level 1 missing under owned items", Request(Orb, 2, 5, {}, {{2, 3}, {1, 6}}), "short 2 of 1"},
        {"owned items make an unpriced plan possible", Request(Orb, 2, 1, {}, {{1, 4}}),
         "use 4@1; merge 1@2 <- 4@1; total 0; saving none"},
        {"the largest orb plan", Request(Orb, 12, kMax, {{1, kMax}}),
         "merge 1995012308063@2 <- 7980049232252@1; merge 837518622330@3 <- 1675037244660@1 1675037244660@2; "
         "merge 319975063403@4 <- 319975063403@1 319975063403@2 639950126806@3; "
         "merge 146028887996@5 <- 146028887996@3 292057775992@4; "
         "merge 51539607528@6 <- 51539607528@3 103079215056@5; "
         "merge 27917287411@7 <- 27917287411@4 27917287411@5 27917287411@6; "
         "merge 15032385529@8 <- 15032385529@5 15032385529@6 15032385529@7; "
         "merge 8589934588@9 <- 8589934588@6 8589934588@7 8589934588@8; "
         "merge 4294967294@10 <- 4294967294@7 4294967294@8 4294967294@9; "
         "merge 2147483647@11 <- 2147483647@8 2147483647@9 2147483647@10; "
         "merge 2147483647@12 <- 2147483647@9 2147483647@10 2147483647@11; "
         "buy 9975061540315@1=21421281535645093728805; total 21421281535645093728805; "
         "level-1 21421281535645093728805; saving 0"},
        {"the largest stone plan, both references", Request(Stone, 12, kMax, {{1, kMax}, {5, kMax}}, {{12, kMax - 1}}),
         "use 2147483646@12; merge 18000@6 <- 72000@5; merge 4500@7 <- 18000@6; merge 900@8 <- 4500@7; "
         "merge 180@9 <- 900@8; merge 36@10 <- 180@9; merge 6@11 <- 36@10; merge 1@12 <- 6@11; "
         "buy 72000@5=154618822584000; total 154618822584000; level-1 35860470445893702655584000; "
         "level-5 332041393017534283848000; saving 332041392862915461264000"},
    };
    for (const PlanCase& c : cases) {
        EXPECT_EQ(Summary(MakePlan(c.request)), c.summary) << c.name;
    }
}

// Owned items anywhere under the target, valued at nothing or at what they
// would fetch, and the largest count a budget buys.
TEST(Planner, PlansWithOwnedItemsWorkedOutByHand)
{
    // One level-2 orb costs 3000 to buy or four level-1 orbs to merge, so merging owned orbs pays
    // only while each is worth less than 3000 / 4 = 750. The sale values 700, 750 and 900 used
    // below sit under, on and over that limit.
    const auto orb2 = [](const LevelNumbers& owned, const LevelNumbers& sell = {}) {
        return Request(Orb, 2, 1, {{1, 1000}, {2, 3000}}, owned, sell);
    };
    const std::string bought = "buy 1@2=3000; total 3000; level-1 4000; saving 1000";
    // In the level-5 stone case, merging from scratch costs 108 x 530 = 57240, more than the price
    // of 50000. Seven owned level-3 stones change that for one stone only: of the 12 it needs, 5
    // are missing, or 45 level-1 stones for 23850. So one is merged and three are bought. For
    // budgets, the first orb comes from owned items and each further one costs 3000, so 6000 gives
    // 3 and 5999 gives 2. Sale value counts as spending: 2800 + 3000 = 5800. Free items stop at
    // kMax, and an unaffordable plan gives count 0 instead of a shortage.
    const std::vector<PlanCase> cases = {
        {"four owned level-1 orbs merge into the level-2 orb", orb2({{1, 4}}),
         "use 4@1; merge 1@2 <- 4@1; total 0; level-1 4000; saving 4000"},
        {"two owned are not enough for half a merge", orb2({{1, 2}}),
         "use 2@1; merge 1@2 <- 4@1; buy 2@1=2000; total 2000; level-1 4000; saving 2000"},
        {"owned worth more than the market price: buy", orb2({{1, 4}}, {{1, 900}}), bought},
        {"owned worth less: use them", orb2({{1, 4}}, {{1, 700}}),
         "use 4@1; merge 1@2 <- 4@1; total 0; owned 2800; level-1 4000; saving 1200"},
        {"owned worth exactly the price: fewer merges", orb2({{1, 4}}, {{1, 750}}), bought},
        {"owned under a level the market sells cheaper than merging",
         Request(Orb, 3, 1, {{1, 1000}, {2, 3000}}, {{1, 6}}),
         "use 6@1; merge 1@2 <- 4@1; merge 1@3 <- 2@1 2@2; buy 1@2=3000; total 3000; level-1 10000; saving 7000"},
        {"owned stones under a bought level 5", Request(Stone, 6, 1, {{1, 530}, {5, 50000}}, {{3, 7}}),
         "use 7@3; merge 15@2 <- 45@1; merge 5@3 <- 15@2; merge 4@4 <- 12@3; merge 1@5 <- 4@4; "
         "merge 1@6 <- 4@5; buy 45@1=23850; buy 3@5=150000; total 173850; level-1 228960; level-5 200000; "
         "saving 26150"},
        {"unpriced levels covered by owned items alone", Request(Stone, 3, 1, {}, {{2, 3}}),
         "use 3@2; merge 1@3 <- 3@2; total 0; saving none"},
        {"owned level-2 items spare unpriced level-1 items", Request(Orb, 3, 1, {}, {{1, 2}, {2, 2}}),
         "use 2@1; use 2@2; merge 1@3 <- 2@1 2@2; total 0; saving none"},
        {"a budget of 0 still gets what owned items make", Budgeted(orb2({{1, 4}}), 0),
         "count 1; use 4@1; merge 1@2 <- 4@1; total 0; level-1 4000; saving 4000"},
        {"a budget exactly affordable", Budgeted(orb2({{1, 4}}), 6000),
         "count 3; use 4@1; merge 1@2 <- 4@1; buy 2@2=6000; total 6000; level-1 12000; saving 6000"},
        {"a budget one short", Budgeted(orb2({{1, 4}}), 5999),
         "count 2; use 4@1; merge 1@2 <- 4@1; buy 1@2=3000; total 3000; level-1 8000; saving 5000"},
        {"a budget counts owned items at their sale value", Budgeted(orb2({{1, 4}}, {{1, 700}}), 5800),
         "count 2; use 4@1; merge 1@2 <- 4@1; buy 1@2=3000; total 3000; owned 2800; level-1 8000; saving 2200"},
        {"a budget of free items is capped", Budgeted(Request(Stone, 3, 1, {{1, 0}}), 0),
         "count 2147483647; merge 6442450941@2 <- 19327352823@1; merge 2147483647@3 <- 6442450941@2; "
         "buy 19327352823@1=0; total 0; level-1 0; saving 0"},
        {"a budget with nothing to buy", Budgeted(Request(Orb, 4, 1, {{2, 10}}), kMax),
         "count 0; total 0; saving none"},
    };
    for (const PlanCase& c : cases) {
        EXPECT_EQ(Summary(MakePlan(c.request)), c.summary) << c.name;
    }
}

TEST(Planner, ReportsEveryLevelUpToTheTarget)
{
    // The nine owned level-5 orbs lie above the target and must neither add rows nor be used. One
    // owned level-3 orb leaves one to merge, which takes two level-2 orbs, bought at 3000 because
    // merging costs 4000.
    const Plan plan = MakePlan(Request(Orb, 3, 2, {{1, 1000}, {2, 3000}}, {{3, 1}, {5, 9}}));
    // Stops the test on a wrong size, because the checks below index the rows directly. Row i
    // holds level i + 1.
    ASSERT_EQ(plan.levels.size(), 3u);
    for (std::size_t i = 0; i < plan.levels.size(); ++i) {
        EXPECT_EQ(plan.levels[i].level, static_cast<int>(i) + 1);
    }
    EXPECT_EQ(plan.levels[0].price, 1000);
    EXPECT_EQ(plan.levels[2].price, std::nullopt);
    EXPECT_EQ(plan.levels[2].owned, 1);
    EXPECT_EQ(plan.levels[2].used, 1);
    EXPECT_EQ(plan.levels[2].merged, 1);
    EXPECT_EQ(plan.levels[1].bought, 2);
}

TEST(Planner, RejectsInputsOutOfRange)
{
    // Each request breaks one rule, so a throw can be traced to it. Several bad values sit at
    // levels above the target, such as the price at level 3 for a level-2 target: the whole
    // request is checked, not just the levels the plan would read. The request without a family is
    // built directly, since Request takes a reference.
    const std::vector<std::pair<const char*, PlanRequest>> cases = {
        {"level 1", Request(Orb, 1, 1, {{1, 1}})},
        {"level 13", Request(Orb, 13, 1, {{1, 1}})},
        {"negative count", Request(Orb, 2, -1, {{1, 1}})},
        {"count too large", Request(Orb, 2, kMax + 1, {{1, 1}})},
        {"negative price", Request(Stone, 2, 1, {{3, -1}})},
        {"price too large", Request(Stone, 2, 1, {{12, kMax + 1}})},
        {"negative owned", Request(Stone, 2, 1, {{1, 1}}, {{4, -1}})},
        {"owned too large", Request(Stone, 2, 1, {{1, 1}}, {{1, kMax + 1}})},
        {"negative sale value", Request(Orb, 2, 1, {{1, 1}}, {}, {{1, -1}})},
        {"sale value too large", Request(Orb, 2, 1, {{1, 1}}, {}, {{2, kMax + 1}})},
        {"negative budget", Budgeted(Request(Orb, 2, 1, {{1, 1}}), -1)},
        {"budget too large", Budgeted(Request(Orb, 2, 1, {{1, 1}}), kMax + 1)},
        {"no family", PlanRequest{nullptr, 2, 1, {}, {}, {}, std::nullopt, {}}},
    };
    for (const auto& [name, request] : cases) {
        EXPECT_THROW(MakePlan(request), std::invalid_argument) << name;
    }
}

// The reference routes are the fixed calculators' own figures.
TEST(Planner, ReferencesAreTheReportsTotals)
{
    for (int level = vendrel::calc::kMinLevel; level <= kMaxLevel; ++level) {
        const Plan orb = MakePlan(Request(Orb, level, 3, {{1, 1000}}));
        ASSERT_EQ(orb.references.size(), 1u);
        // The widening to 64 bits comes first in the product, so the whole multiplication runs in
        // 64 bits.
        EXPECT_EQ(ToDecimal(orb.references[0].cost),
                  std::to_string(std::int64_t{1000} * 3 * vendrel::calc::OrbUnits[At(level)]));

        const Plan stone = MakePlan(Request(Stone, level, 3, {{1, 530}, {5, 60000}}));
        std::vector<std::int64_t> expected{std::int64_t{530} * 3 * vendrel::calc::StoneUnits[At(level)]};
        // Level 5 is priced in each stone request, yet the second reference is expected only from
        // this level on. The order matters as well: the level-1 route comes first, then the
        // level-5 route.
        if (level >= vendrel::calc::kLevel5RouteFrom) {
            expected.push_back(std::int64_t{60000} * 3 * vendrel::calc::Level5StoneUnits[At(level)]);
        }
        ASSERT_EQ(stone.references.size(), expected.size()) << level;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(stone.references[i].cost, expected[i]) << level;
        }
    }
}

TEST(Planner, PlainNumbers)
{
    // Digits only, with leading zeros allowed. A number above kMax gives no value instead of being
    // clamped, and one too long for 64 bits must not wrap round into the range. Signs, blanks,
    // prefixes, fractions and digits outside ASCII are refused.
    const std::vector<std::pair<const char*, std::optional<std::int64_t>>> cases = {
        {"0", 0},    {"7", 7},    {"007", 7}, {"2147483647", kMax}, {"2147483648", {}}, {"99999999999999999999", {}},
        {"", {}},    {"+1", {}},  {"-1", {}}, {" 1", {}},           {"1 ", {}},         {"0x1F", {}},
        {"$1F", {}}, {"1.5", {}}, {"١", {}},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(vendrel::calc::ParsePlanNumber(text), value) << "'" << text << "'";
    }
}

// What a form takes: plain digits as above, or grouped by three with the
// blanks the forms write, with blanks around them.
TEST(Planner, TypedNumbers)
{
    const std::vector<std::pair<const char*, std::optional<std::int64_t>>> cases = {
        {"1000", 1000},
        {"1 000", 1000},
        {"1\u00A0000", 1000},
        {"1\u202F000", 1000},
        {"2\u2009147\u2009483\u2009647", kMax},
        {" 1000\t", 1000},
        {"\u00A0 1 000 \u00A0", 1000},
        {"01 000", 1000},
        {"2 147 483 648", {}},
        {"1 00", {}},
        {"1000 000", {}},
        {"1  000", {}},
        {"1\t000", {}},
        {" ", {}},
        {"", {}},
        {"-1 000", {}},
        {"1,000", {}},
        {"1.000", {}},
        {"1\u00A0", 1},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(vendrel::calc::ParseTypedNumber(text, vendrel::calc::kPlanNumbers), value) << "'" << text << "'";
    }
}

// ---- optimality ------------------------------------------------------------

// The cost of a plan in which each level is, as a whole, bought or merged as
// `buy` says (bit k for level k; level 1 is always bought); none when it buys
// a level without a price. Written apart from the planner, on plain integers
// (the prices and counts here keep every figure far inside 64 bits).
std::optional<std::int64_t> FixedChoiceCost(const Family& family, int target, std::int64_t count, const Prices& prices,
                                            unsigned buy)
{
    std::vector<std::int64_t> need(At(kMaxLevel) + 1, 0);
    need[At(target)] = count;
    std::int64_t cost = 0;
    // Going downwards works because recipes take only lower levels, so the need of a level is
    // final when the loop reaches it. Merging one level-4 orb throughout gives 2@3, then 1 + 2 x 2
    // = 5@2, then 1 + 2 x 2 + 5 x 4 = 25@1.
    for (int level = target; level >= 1; --level) {
        // An unneeded level must be skipped before its price is looked at; otherwise an unpriced
        // level that takes no part would make the choice impossible. It also makes a count of 0
        // cost 0 under any prices.
        if (need[At(level)] == 0) {
            continue;
        }
        if (level == 1 || (buy >> level & 1u) != 0) {
            if (!prices[At(level)]) {
                return std::nullopt;
            }
            cost += need[At(level)] * *prices[At(level)];
            continue;
        }
        for (const auto& ingredient : (*family.recipes)[At(level)].Items()) {
            need[At(ingredient.level)] += ingredient.count * need[At(level)];
        }
    }
    return cost;
}

// Every split of every level between buying and merging, item by item:
// the cheapest cost of supplying `need` once every level above `level` is
// decided. Exponential; for small plans only.
std::optional<std::int64_t> CheapestBySplits(const Family& family, const Prices& prices, std::vector<std::int64_t> need,
                                             int level)
{
    // Nothing lies below level 1, so the remaining cost is 0, which is a valid result and not the
    // same as none.
    if (level == 0) {
        return 0;
    }
    std::optional<std::int64_t> best;
    const std::int64_t wanted = need[At(level)];
    for (std::int64_t bought = 0; bought <= wanted; ++bought) {
        // Without a price only the split that buys nothing is possible, and larger values of
        // bought cannot change that.
        if (bought > 0 && !prices[At(level)]) {
            break;
        }
        // Level 1 cannot be merged, so a split that buys too few is dropped. Passing it on would
        // reach level 0 and count the missing items as free. If level 1 is needed but unpriced,
        // this and the check above leave no split, and the result is none.
        if (level == 1 && bought < wanted) {
            continue;
        }
        std::vector<std::int64_t> rest = need;
        // Only the items that are merged pass their ingredients down; the bought ones end here.
        for (const auto& ingredient : (*family.recipes)[At(level)].Items()) {
            rest[At(ingredient.level)] += ingredient.count * (wanted - bought);
        }
        const std::optional<std::int64_t> below = CheapestBySplits(family, prices, rest, level - 1);
        if (below) {
            // The price is read only when something is bought, since it may be empty when bought
            // is 0.
            const std::int64_t cost = *below + (bought > 0 ? bought * *prices[At(level)] : 0);
            best = best ? std::min(*best, cost) : cost;
        }
    }
    return best;
}

// The generator is taken by reference so that successive draws differ; a copy would repeat the
// same prices. Levels above the target stay unpriced. The engine's sequence is fixed by the seed,
// but the distribution may map it differently in another standard library, so a failing draw is
// best identified by the prices in the failure message.
Prices RandomPrices(std::mt19937& random, int target)
{
    // Unpriced, free, cheap and dear: enough spread to make every level
    // sometimes worth buying and sometimes worth merging.
    static const std::vector<std::optional<std::int64_t>> kChoices = {std::nullopt, 0, 1, 3, 10, 40, 200, 1000};
    // Both bounds are inclusive, hence the size minus one.
    std::uniform_int_distribution<std::size_t> pick(0, kChoices.size() - 1);
    Prices prices{};
    for (int level = 1; level <= target; ++level) {
        prices[At(level)] = kChoices[pick(random)];
    }
    return prices;
}

// Compares whether a plan exists and its total, but not which levels were bought, because ties
// allow different plans at the same cost. An ASSERT here leaves only this helper, so the calling
// loops go on to the next draw. The message lists the prices from level 1 up, with "-" for an
// unpriced level.
void ExpectCheapest(const Family& family, int target, std::int64_t count, const Prices& prices,
                    const std::optional<std::int64_t>& cheapest)
{
    PlanRequest request{&family, target, count, prices, {}, {}, std::nullopt, {}};
    const Plan plan = MakePlan(request);
    std::string shown;
    for (int level = 1; level <= target; ++level) {
        shown += " " + (prices[At(level)] ? std::to_string(*prices[At(level)]) : std::string("-"));
    }
    ASSERT_EQ(plan.Possible(), cheapest.has_value()) << family.name << " " << target << " x" << count << shown;
    if (cheapest) {
        ASSERT_EQ(plan.total, *cheapest) << family.name << " " << target << " x" << count << shown;
    }
}

// With nothing owned, an item of a given level costs the same however many are needed, so the best
// plan can treat each level as a whole. That keeps the search small enough to run up to the
// highest level; the next test drops this assumption for small plans.
TEST(PlannerOptimality, NoWholeLevelChoiceIsCheaper)
{
    std::mt19937 random(20261215);
    for (const Family* family : {&Orb, &Stone}) {
        for (int target = vendrel::calc::kMinLevel; target <= kMaxLevel; ++target) {
            for (int draw = 0; draw < 40; ++draw) {
                const Prices prices = RandomPrices(random, target);
                for (std::int64_t count = 0; count <= 3; ++count) {
                    std::optional<std::int64_t> cheapest;
                    // Bits 1 to target hold the choices, and the step of 2 keeps the unused bit 0
                    // clear. For target 3 the values run 0, 2, ... 14. Bit 1 has no effect, as
                    // level 1 is always bought, so each choice is tried twice without changing the
                    // minimum.
                    for (unsigned buy = 0; buy < (2u << target); buy += 2) {
                        // Tests whether a cost exists, not whether it is nonzero: free plans cost
                        // 0 and must take part in the minimum.
                        if (const auto cost = FixedChoiceCost(*family, target, count, prices, buy)) {
                            cheapest = cheapest ? std::min(*cheapest, *cost) : *cost;
                        }
                    }
                    ExpectCheapest(*family, target, count, prices, cheapest);
                }
            }
        }
    }
}

TEST(PlannerOptimality, NoSplitOfAnyLevelIsCheaper)
{
    std::mt19937 random(151226);
    for (const Family* family : {&Orb, &Stone}) {
        // Target and count stay small because the number of splits explodes with the items needed
        // at each level.
        for (int target = vendrel::calc::kMinLevel; target <= 4; ++target) {
            for (int draw = 0; draw < 40; ++draw) {
                const Prices prices = RandomPrices(random, target);
                for (std::int64_t count = 0; count <= 2; ++count) {
                    std::vector<std::int64_t> need(At(kMaxLevel) + 1, 0);
                    need[At(target)] = count;
                    ExpectCheapest(*family, target, count, prices, CheapestBySplits(*family, prices, need, target));
                }
            }
        }
    }
}

// ---- the cost table ----------------------------------------------------------

TEST(CostTable, UnitCostsSourcesAndRoutes)
{
    Prices prices{};
    prices[1] = 530;
    prices[5] = 50000;
    // Rows start at level 2, so row i holds level i + 2 and levels 2 to 12 give 11 rows. Merging a
    // level-5 stone takes 108 level-1 stones, 57240 in all, so at 50000 it is bought. Level 12 is
    // merged from 72000 of those, and its cheapest cost therefore equals its level-5 route.
    const auto table = vendrel::calc::MakeCostTable(Stone, prices);
    ASSERT_EQ(table.breakEvens.size(), 1u);
    EXPECT_EQ(table.breakEvens[0].level, 5);
    EXPECT_EQ(table.breakEvens[0].mergeCost, Exact(108 * 530));
    ASSERT_EQ(table.rows.size(), 11u);
    const auto& five = table.rows[3];
    EXPECT_EQ(five.level, 5);
    EXPECT_EQ(five.unit.cost, Exact(50000));
    EXPECT_EQ(five.unit.source, vendrel::calc::Source::Buy);
    const auto& twelve = table.rows[10];
    EXPECT_EQ(twelve.unit.cost, Exact(50000) * 72000);
    EXPECT_EQ(twelve.unit.source, vendrel::calc::Source::Merge);
    // Starts from Exact so that the product, over four billion, is not computed in plain int.
    EXPECT_EQ(twelve.routes[0], Exact(530) * 7776000);
    EXPECT_EQ(twelve.routes[1], Exact(50000) * 72000);
    EXPECT_EQ(table.rows[0].routes[1], std::nullopt) << "no level-5 route below level 6";

    // Without prices the break-even entry and the rows still exist; only their costs are empty,
    // not zero.
    const auto unpriced = vendrel::calc::MakeCostTable(Stone, Prices{});
    EXPECT_EQ(unpriced.breakEvens[0].mergeCost, std::nullopt);
    for (const auto& row : unpriced.rows) {
        EXPECT_EQ(row.unit.cost, std::nullopt) << row.level;
    }
}

} // namespace
