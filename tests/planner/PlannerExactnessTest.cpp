// The planner against two independent judges: an exhaustive search over
// every split of every level on small plans, and an exact integer-programming
// solver (Z3, arbitrary-precision integers) on large ones. Neither may find a
// plan that is cheaper, or as cheap with fewer merges.

#include "vendrel/planner/Planner.h"
#include "vendrel/plantext/PlanLink.h"

#include <gtest/gtest.h>
#include <z3++.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#ifndef VENDREL_LARGE_PLANS_PER_FAMILY
#define VENDREL_LARGE_PLANS_PER_FAMILY 60
#endif

namespace {

using vendrel::calc::Exact;
using vendrel::calc::Family;
using vendrel::calc::kMaxLevel;
using vendrel::calc::kMaxPlanInput;
using vendrel::calc::MakePlan;
using vendrel::calc::Plan;
using vendrel::calc::PlanRequest;
using vendrel::calc::Prices;

using vendrel::calc::At;

// What a plan is ranked by: level-1 items missing, then its cost (purchases
// and owned items at their sale value), then its merges.
using Ranks = std::tuple<Exact, Exact, Exact>;

// Decimal text, as the exact solver answers, as an Exact.
Exact FromDecimal(std::string_view text)
{
    const bool negative = text.starts_with('-');
    text.remove_prefix(negative ? 1 : 0);
    Exact value = 0;
    for (const char digit : text) {
        value = value * 10 + (digit - '0');
    }
    return negative ? -value : value;
}

Ranks RanksOf(const Plan& plan)
{
    Exact merges = 0;
    for (const auto& row : plan.levels) {
        merges += row.merged;
    }
    const Exact missing = plan.shortage ? plan.shortage->missing : Exact(0);
    return {missing, plan.total + plan.ownedCost, merges};
}

std::string Describe(const PlanRequest& request)
{
    std::string text = std::string(request.family->name) + " level " + std::to_string(request.level) + " x" +
                       std::to_string(request.count);
    for (const auto& want : request.wants) {
        text += " want " + std::to_string(want.level) + "=" + std::to_string(want.count);
    }
    if (request.budget) {
        text += " budget " + std::to_string(*request.budget);
    }
    text += ":";
    for (int level = 1; level <= vendrel::calc::kMaxLevel; ++level) {
        const auto& price = request.prices[At(level)];
        const auto& sell = request.sell[At(level)];
        text += " [" + std::to_string(level) + " price " + (price ? std::to_string(*price) : "-") + " have " +
                std::to_string(request.owned[At(level)]) + " sell " + (sell ? std::to_string(*sell) : "-") + "]";
    }
    return text;
}

// ---- exhaustive search -------------------------------------------------------

// Every number of merges, owned items used and items bought at every level,
// from the target down; identical remaining needs are searched once.
class Exhaustive {
public:
    explicit Exhaustive(const PlanRequest& request) : request_(request) {}

    Ranks Best()
    {
        const auto wants = vendrel::calc::WantsOf(request_);
        std::vector<std::int64_t> need(At(wants.back().level) + 1, 0);
        for (const auto& want : wants) {
            need[At(want.level)] = want.count;
        }
        return *Search(wants.back().level, need);
    }

private:
    std::optional<Ranks> Search(int level, const std::vector<std::int64_t>& need)
    {
        if (level == 0) {
            return Ranks{0, 0, 0};
        }
        const std::vector<std::int64_t> key(need.begin(), need.begin() + level + 1);
        const auto known = memo_.find(key);
        if (known != memo_.end()) {
            return known->second;
        }
        std::optional<Ranks> best;
        const std::int64_t wanted = need[At(level)];
        const auto& price = request_.prices[At(level)];
        const std::int64_t sell = request_.sell[At(level)].value_or(0);
        const std::int64_t maxMerges = level == 1 ? 0 : wanted;
        for (std::int64_t merges = 0; merges <= maxMerges; ++merges) {
            std::vector<std::int64_t> rest = need;
            for (const auto& ingredient : (*request_.family->recipes)[At(level)].Items()) {
                rest[At(ingredient.level)] += ingredient.count * merges;
            }
            const std::optional<Ranks> below = Search(level - 1, rest);
            if (!below) {
                continue;
            }
            const std::int64_t direct = wanted - merges;
            for (std::int64_t used = 0; used <= std::min(direct, request_.owned[At(level)]); ++used) {
                const std::int64_t bought = direct - used;
                Ranks ranks = *below;
                if (bought > 0 && !price) {
                    if (level != 1) {
                        continue;
                    }
                    std::get<0>(ranks) += bought;
                } else if (bought > 0) {
                    std::get<1>(ranks) += Exact(bought) * *price;
                }
                std::get<1>(ranks) += Exact(used) * sell;
                std::get<2>(ranks) += merges;
                if (!best || ranks < *best) {
                    best = ranks;
                }
            }
        }
        memo_.emplace(key, best);
        return best;
    }

    const PlanRequest& request_;
    std::map<std::vector<std::int64_t>, std::optional<Ranks>> memo_;
};

std::optional<std::int64_t> Pick(std::mt19937& random, const std::vector<std::optional<std::int64_t>>& choices)
{
    return choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(random)];
}

PlanRequest SmallRequest(std::mt19937& random, const Family& family, int target, std::int64_t count)
{
    PlanRequest request{&family, target, count, {}, {}, {}, std::nullopt, {}};
    for (int level = 1; level <= target; ++level) {
        request.prices[At(level)] = Pick(random, {std::nullopt, 0, 1, 3, 10, 40, 200, 1000});
        request.owned[At(level)] = Pick(random, {0, 0, 1, 2, 3, 5}).value_or(0);
        request.sell[At(level)] = Pick(random, {std::nullopt, std::nullopt, 0, 1, 5, 40, 300});
    }
    return request;
}

// ---- exhaustive search with money ----------------------------------------------

// Every plan's (missing, money, sale value of the owned items used, merges),
// from the top level down, keeping only the tuples no other one beats in
// every part: what a budget needs, since the cheapest plan may not fit it.
class Frontier {
public:
    using Outcome = std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t>;

    explicit Frontier(const PlanRequest& request) : request_(request) {}

    // The best plan's ranks among those that lack nothing and pay at most
    // `budget`; none when there is no such plan.
    std::optional<Ranks> Best(const std::vector<vendrel::calc::Want>& wants, std::int64_t budget)
    {
        std::vector<std::int64_t> need(At(wants.back().level) + 1, 0);
        for (const auto& want : wants) {
            need[At(want.level)] = want.count;
        }
        std::optional<Ranks> best;
        for (const auto& [missing, money, owned, merges] : Outcomes(wants.back().level, need)) {
            const Ranks ranks{missing, Exact(money) + owned, merges};
            if (missing == 0 && money <= budget && (!best || ranks < *best)) {
                best = ranks;
            }
        }
        return best;
    }

private:
    const std::vector<Outcome>& Outcomes(int level, const std::vector<std::int64_t>& need)
    {
        const std::vector<std::int64_t> key(need.begin(), need.begin() + level + 1);
        if (const auto known = memo_.find(key); known != memo_.end()) {
            return known->second;
        }
        std::vector<Outcome> all;
        if (level == 0) {
            all.emplace_back(0, 0, 0, 0);
        }
        const auto& price = level > 0 ? request_.prices[At(level)] : std::nullopt;
        const std::int64_t sell = level > 0 ? request_.sell[At(level)].value_or(0) : 0;
        const std::int64_t wanted = level > 0 ? need[At(level)] : 0;
        for (std::int64_t merges = 0; level > 0 && merges <= (level == 1 ? 0 : wanted); ++merges) {
            std::vector<std::int64_t> rest = need;
            for (const auto& ingredient : (*request_.family->recipes)[At(level)].Items()) {
                rest[At(ingredient.level)] += ingredient.count * merges;
            }
            const std::vector<Outcome> below = Outcomes(level - 1, rest);
            const std::int64_t direct = wanted - merges;
            for (std::int64_t used = 0; used <= std::min(direct, request_.owned[At(level)]); ++used) {
                const std::int64_t bought = direct - used;
                if (bought > 0 && !price && level != 1) {
                    continue;
                }
                for (auto [missing, money, owned, made] : below) {
                    (price ? money : missing) += price ? bought * *price : bought;
                    all.emplace_back(missing, money, owned + used * sell, made + merges);
                }
            }
        }
        std::vector<Outcome> kept;
        for (const Outcome& outcome : all) {
            const auto beats = [&outcome](const Outcome& other) {
                return other != outcome && std::get<0>(other) <= std::get<0>(outcome) &&
                       std::get<1>(other) <= std::get<1>(outcome) && std::get<2>(other) <= std::get<2>(outcome) &&
                       std::get<3>(other) <= std::get<3>(outcome);
            };
            if (std::none_of(all.begin(), all.end(), beats) &&
                std::find(kept.begin(), kept.end(), outcome) == kept.end()) {
                kept.push_back(outcome);
            }
        }
        return memo_.emplace(key, std::move(kept)).first->second;
    }

    const PlanRequest& request_;
    std::map<std::vector<std::int64_t>, std::vector<Outcome>> memo_;
};

std::vector<vendrel::calc::Want> Times(std::vector<vendrel::calc::Want> wants, std::int64_t units)
{
    for (auto& want : wants) {
        want.count *= units;
    }
    return wants;
}

TEST(PlannerExactness, NoSplitOfAnyLevelIsBetterOnSmallPlans)
{
    std::mt19937 random(20261215);
    for (const Family* family : {&vendrel::calc::OrbFamily(), &vendrel::calc::StoneFamily()}) {
        for (int target = vendrel::calc::kMinLevel; target <= 6; ++target) {
            for (int draw = 0; draw < 100; ++draw) {
                for (std::int64_t count = 0; count <= 3; ++count) {
                    const PlanRequest request = SmallRequest(random, *family, target, count);
                    ASSERT_EQ(RanksOf(MakePlan(request)), Exhaustive(request).Best()) << Describe(request);
                }
            }
        }
    }
}

TEST(PlannerExactness, NoOrderIsPlannedWorseThanTheBestSplit)
{
    std::mt19937 random(20261216);
    for (const Family* family : {&vendrel::calc::OrbFamily(), &vendrel::calc::StoneFamily()}) {
        for (int draw = 0; draw < 150; ++draw) {
            const int top = std::uniform_int_distribution<int>(3, 6)(random);
            PlanRequest request = SmallRequest(random, *family, top, 0);
            request.wants = {{top, std::uniform_int_distribution<std::int64_t>(0, 2)(random)},
                             {std::uniform_int_distribution<int>(2, top - 1)(random),
                              std::uniform_int_distribution<std::int64_t>(1, 3)(random)}};
            ASSERT_EQ(RanksOf(MakePlan(request)), Exhaustive(request).Best()) << Describe(request);
        }
    }
}

// A budget is cash: the count is the largest whose some plan pays at most the
// budget, and the plan the best of those that do, sale values weighing in.
TEST(PlannerExactness, NoBudgetBuysMoreOrBetterThanTheExhaustiveSearchFinds)
{
    // The enumeration's maps are slow under the sanitizers, which take fewer
    // draws, as they take fewer large plans.
    constexpr int kDraws = VENDREL_LARGE_PLANS_PER_FAMILY >= 60 ? 80 : 8;
    std::mt19937 random(16122026);
    for (const Family* family : {&vendrel::calc::OrbFamily(), &vendrel::calc::StoneFamily()}) {
        for (int draw = 0; draw < kDraws; ++draw) {
            const int top = std::uniform_int_distribution<int>(2, 4)(random);
            PlanRequest request = SmallRequest(random, *family, top, 0);
            request.prices[1] = Pick(random, {1, 3, 10, 40});
            for (int level = 2; level <= top; ++level) {
                if (request.prices[At(level)] == 0) {
                    request.prices[At(level)] = 1; // nothing free, so every budget's count stays small
                }
            }
            request.budget = Pick(random, {0, 5, 30, 100, 250});
            if (draw % 3 == 0 && top > 2) {
                request.wants = {{top, 1}, {top - 1, 2}};
            }
            const auto wants = vendrel::calc::WantsOf(request);
            const Plan plan = MakePlan(request);
            Frontier frontier(request);
            const std::int64_t units = request.wants.empty() ? plan.count : plan.units;
            ASSERT_TRUE(frontier.Best(Times(wants, units), *request.budget)) << Describe(request);
            EXPECT_FALSE(frontier.Best(Times(wants, units + 1), *request.budget)) << Describe(request);
            EXPECT_EQ(RanksOf(plan), *frontier.Best(Times(wants, units), *request.budget)) << Describe(request);
            EXPECT_LE(plan.total, *request.budget) << Describe(request);
            EXPECT_FALSE(plan.unproven) << "small plans are always proved best: " << Describe(request);
            EXPECT_FALSE(plan.countUnproven) << "small budgets' counts are always proved: " << Describe(request);
        }
    }
}

// ---- an exact integer-programming solver -------------------------------------

// The best plan's ranks for `wants`, paying at most `budget` when given;
// none when no plan lacking nothing pays that little.
std::optional<Ranks> SolvedByZ3(const PlanRequest& request, const std::vector<vendrel::calc::Want>& wants,
                                std::optional<std::int64_t> budget = std::nullopt)
{
    z3::context context;
    z3::optimize solver(context);
    const auto number = [&](const Exact& value) { return context.int_val(vendrel::calc::ToDecimal(value).c_str()); };
    const int target = wants.back().level;
    z3::expr money = context.int_val(0);
    std::vector<z3::expr> used;
    std::vector<z3::expr> bought;
    std::vector<z3::expr> merged;
    for (int level = 0; level <= target; ++level) {
        const std::string at = std::to_string(level);
        used.push_back(context.int_const(("u" + at).c_str()));
        bought.push_back(context.int_const(("b" + at).c_str()));
        merged.push_back(context.int_const(("m" + at).c_str()));
    }
    z3::expr missing = context.int_val(0);
    z3::expr cost = context.int_val(0);
    z3::expr merges = context.int_val(0);
    for (int level = 1; level <= target; ++level) {
        const auto& u = used[At(level)];
        const auto& b = bought[At(level)];
        const auto& m = merged[At(level)];
        solver.add(u >= 0 && u <= number(request.owned[At(level)]) && b >= 0 && m >= 0);
        if (level == 1) {
            solver.add(m == 0);
        }
        z3::expr need = context.int_val(0);
        for (const auto& want : wants) {
            if (want.level == level) {
                need = number(want.count);
            }
        }
        for (int above = level + 1; above <= target; ++above) {
            const std::int64_t per = (*request.family->recipes)[At(above)].CountOf(level);
            if (per > 0) {
                need = need + number(per) * merged[At(above)];
            }
        }
        solver.add(u + b + m == need);
        const std::optional<std::int64_t>& price = request.prices[At(level)];
        if (price) {
            cost = cost + number(*price) * b;
            money = money + number(*price) * b;
        } else if (level == 1) {
            missing = missing + b;
        } else {
            solver.add(b == 0);
        }
        cost = cost + number(request.sell[At(level)].value_or(0)) * u;
        merges = merges + m;
    }
    if (budget) {
        solver.add(money <= number(*budget) && missing == 0);
    }
    const auto missingGoal = solver.minimize(missing);
    const auto costGoal = solver.minimize(cost);
    const auto mergesGoal = solver.minimize(merges);
    if (solver.check() != z3::sat) {
        return std::nullopt;
    }
    const auto value = [&](const z3::optimize::handle& goal) {
        return FromDecimal(solver.lower(goal).get_decimal_string(0));
    };
    return Ranks{value(missingGoal), value(costGoal), value(mergesGoal)};
}

// Player-like plans at every magnitude: targets 4 to 12, owned items at most
// levels, market prices near the cost of merging, and sale values.
PlanRequest LargeRequest(std::mt19937& random, const Family& family)
{
    const int target = std::uniform_int_distribution<int>(4, kMaxLevel)(random);
    const std::int64_t scale = Pick(random, {1, 1000, 1000000, kMaxPlanInput}).value_or(1);
    const auto upTo = [&](std::int64_t high) { return std::uniform_int_distribution<std::int64_t>(0, high)(random); };
    PlanRequest request{&family,      target, std::max<std::int64_t>(1, upTo(std::min<std::int64_t>(scale, 50))),
                        {},           {},     {},
                        std::nullopt, {}};
    if (scale == kMaxPlanInput && upTo(1) == 1) {
        request.count = kMaxPlanInput - upTo(3);
    }
    const Prices unit = [&] {
        Prices market{};
        market[1] = std::max<std::int64_t>(1, upTo(std::min<std::int64_t>(scale, 5000)));
        return market;
    }();
    const auto costs = vendrel::calc::CheapestUnitCosts(*family.recipes, unit);
    for (int level = 1; level <= target; ++level) {
        // Around the merge cost of the level, and always within the input range.
        const Exact merge = costs[At(level)].cost.value_or(Exact(1000));
        const Exact around = merge * upTo(200) / 100;
        const Exact price = std::min(around, Exact(kMaxPlanInput));
        if (upTo(3) != 0) {
            request.prices[At(level)] = static_cast<std::int64_t>(price);
        }
        if (upTo(2) != 0) {
            request.owned[At(level)] = upTo(scale == kMaxPlanInput ? kMaxPlanInput : std::min<std::int64_t>(scale, 20));
        }
        if (upTo(2) == 0) {
            request.sell[At(level)] =
                static_cast<std::int64_t>(std::min(merge * upTo(150) / 100, Exact(kMaxPlanInput)));
        }
    }
    if (upTo(4) != 0) {
        request.prices[1] = unit[1];
    }
    return request;
}

TEST(PlannerExactness, AnExactSolverFindsNothingBetterOnLargePlans)
{
    std::mt19937 random(1512);
    for (const Family* family : {&vendrel::calc::OrbFamily(), &vendrel::calc::StoneFamily()}) {
        for (int draw = 0; draw < VENDREL_LARGE_PLANS_PER_FAMILY; ++draw) {
            const PlanRequest request = LargeRequest(random, *family);
            ASSERT_EQ(std::optional<Ranks>(RanksOf(MakePlan(request))),
                      SolvedByZ3(request, vendrel::calc::WantsOf(request)))
                << Describe(request);
        }
    }
}

// Large orders with a budget: Z3 finds a plan for the planner's count within
// the budget, none for one more, and none better for the count.
TEST(PlannerExactness, AnExactSolverAgreesOnLargeOrdersWithinABudget)
{
    std::mt19937 random(2112);
    for (const Family* family : {&vendrel::calc::OrbFamily(), &vendrel::calc::StoneFamily()}) {
        for (int draw = 0; draw < VENDREL_LARGE_PLANS_PER_FAMILY / 3; ++draw) {
            PlanRequest request = LargeRequest(random, *family);
            const int top = request.level;
            request.wants = {{top, 1}};
            if (draw % 2 == 0) {
                request.wants.push_back({std::uniform_int_distribution<int>(2, top - 1)(random), 2});
            }
            if (!request.prices[1]) {
                request.prices[1] = 1000;
            }
            const auto wants = vendrel::calc::WantsOf(request);
            const Exact fullPrice = *vendrel::calc::CheapestUnitCosts(*family->recipes, request.prices)[At(top)].cost;
            request.budget = static_cast<std::int64_t>(
                std::min(Exact(kMaxPlanInput), fullPrice * std::uniform_int_distribution<int>(1, 40)(random) / 7));
            const Plan plan = MakePlan(request);
            if (plan.capped) {
                continue;
            }
            const std::optional<Ranks> best = SolvedByZ3(request, Times(wants, plan.units), request.budget);
            ASSERT_TRUE(best) << Describe(request);
            if (plan.unproven) {
                // The search stopped at its work limit: its plan keeps the
                // budget, and the best is no cheaper than it says.
                EXPECT_LE(std::get<1>(*best), std::get<1>(RanksOf(plan))) << Describe(request);
                EXPECT_GE(std::get<1>(*best), std::get<1>(RanksOf(plan)) - *plan.unproven) << Describe(request);
            } else {
                EXPECT_EQ(*best, RanksOf(plan)) << Describe(request);
            }
            EXPECT_FALSE(SolvedByZ3(request, Times(wants, plan.units + 1), request.budget)) << Describe(request);
        }
    }
}

// The budget of a plan link, proved best by the planner and held to Z3's
// optimum at the planner's count.
void ExpectProvedAsZ3Finds(const char* address)
{
    SCOPED_TRACE(address);
    const auto link = vendrel::calc::ReadPlanLink(address);
    ASSERT_TRUE(link.link) << link.error;
    const PlanRequest request = vendrel::calc::RequestOf(*link.link);
    const Plan plan = MakePlan(request);
    EXPECT_FALSE(plan.unproven);
    const std::optional<Ranks> best =
        SolvedByZ3(request, Times(vendrel::calc::WantsOf(request), plan.units), request.budget);
    ASSERT_TRUE(best);
    EXPECT_EQ(*best, RanksOf(plan));
}

// A stone budget that leaves 1 113 475 unspent when level-7 stones are taken
// from the owned ones (each worth 2 147 483 644): making 3 313 of them from
// bought level-6 stones instead is much cheaper. The search needs that plan
// early to prove its answer within its work limit.
TEST(PlannerExactness, AnExactSolverAgreesOnABudgetThatMakesWhatItOwns)
{
    ExpectProvedAsZ3Finds(
        "#plan&f=stone&l=12&n=30&b=2147483647&v=1&p1=510&p2=2147483644&p3=3&p5=48&p6=84&p9=9072&p12=1511985837"
        "&h1=525&h2=153087317&h3=2&h4=6&h5=2&h6=2147483646&h7=283922825&h8=36&h9=12012&h12=50"
        "&s1=40&s4=7&s6=24&s7=2147483644&s8=2147483644&s11=2147483647&s12=2147483646");
}

// Budgets whose best plans tie on cost, the fewest merges telling them apart:
// nodes whose parents allow exactly the best cost may still hold the plan
// with fewer merges, and the search must explore them. Z3 judges each at the
// planner's count.
TEST(PlannerExactness, BudgetsWhosePlansTieOnCostKeepTheFewestMerges)
{
    for (const char* address : {
             "#plan&f=stone&l=4&n=842632605&b=2147483644&v=1&p1=1959179744&p4=341579584&h1=1&h2=1807507550"
             "&h3=2147483644&h4=4&s1=16333",
             "#plan&f=stone&l=5&n=72805&b=1549306658&v=1&p1=23&p2=17&p4=23228&p5=21&h1=96504&h2=42&h4=37"
             "&h5=51849&s4=46&s5=2147483647",
             "#plan&f=stone&l=7&n=2&b=1926237258&v=1&p1=29&p2=13&p3=193242558&p4=43&p6=22&h1=3&h2=32"
             "&h3=2147483646&h7=17148&s6=839683053&s7=2147483646",
         }) {
        ExpectProvedAsZ3Finds(address);
    }
}

// Budgets found by the adversarial search, where counts trade places at the
// same money (a level bought, or made from the level below for what buying
// it costs, or one owned level used up in place of another) and a branch on
// one count only moves the fraction to the next: the search must still
// prove its plan best within its work limit. Where Z3 could solve one (at
// the planner's count; some took minutes, too slow to run here), its
// optimum is written down.
TEST(PlannerExactness, BudgetsWhoseCountsTradePlacesAreProvedBest)
{
    const struct {
        const char* link;
        const char* byZ3; // cost of Z3's optimum, when known
    } cases[] = {
        {"#plan&f=stone&l=12&n=1232125447&b=1460288877&v=1&p1=2147483644&p2=16&p4=922131794&p5=29&p6=21&p7=95&p8=14"
         "&p11=2100&h1=562217385&h3=2147483647&h4=1198771332&h5=37&h6=371127291&h7=26&h10=448&h11=2147483647"
         "&h12=2048230744&s1=1166383205&s5=22&s8=8&s9=1587624432&s10=11&s11=2147483647&s12=14238",
         nullptr},
        {"#plan&f=stone&l=12&n=112254397&b=2147483647&v=1&p1=900&p2=1641703442&p3=1743940236&p4=21870&p5=2017206472"
         "&p6=1305539479&p7=2&p9=2147483646&p10=310&p11=1500&h1=1107&h2=3969&h3=6156&h4=11809&h5=2119664377&h6=279936"
         "&h7=1&h8=2137087408&h9=2147483646&h10=1795567395&h12=11250&s1=15&s2=2187&s3=7209&s4=14652&s5=25&s7=2&s9=19"
         "&s10=2147483645&s11=1329412598&s12=24",
         nullptr},
        {"#plan&f=stone&l=12&n=2147483644&b=959259174&v=1&p1=1020488483&p2=14&p3=1202304640&p4=1239875001&p5=524"
         "&p6=2016&p8=22316&p10=1775360926&p11=1253878&p12=298654152&h1=29&h2=19&h3=1154212454&h4=39&h5=1027167932"
         "&h7=1847917829&h8=21200&h9=40&h10=382572&h11=1316571&h12=8275594&s1=19&s2=26&s4=50&s5=2147483644&s6=1451"
         "&s7=1317591387&s8=32581&s9=113708&s10=712009&s11=1780506&s12=0",
         "4640582973244617907"},
        {"#plan&f=stone&l=12&n=49&b=1540704396&v=1&p1=810&p2=3329&p3=7508&p5=84855&p6=363179&p9=248967054"
         "&p10=195166500&p12=2147483647&h1=2147483644&h2=3280&h3=10935&h5=70429&h6=322449&h7=2147483644&h8=9164340"
         "&h9=48197640&h10=169710000&h11=1272825000&h12=1098631792&s1=47&s2=3110&s3=9841&s4=2147483645&s6=19"
         "&s8=876011449&s9=496359162&s10=208743300&s11=41",
         nullptr},
        // Owned level-10 and level-12 orbs, both worth 2 147 483 647, trade
        // places for a few coins a step: a branch whose other side holds no
        // better plan only looks decisive.
        {"#plan&f=orb&l=12&n=919439777&b=2147483647&v=1&p1=2147483647&p2=527509795&p4=2147483645&p6=1977132483"
         "&p7=797213310&p8=390260455&p9=2147483647&p10=892892424&p12=1589342936&h1=1653562408&h2=353136789"
         "&h3=2147483647&h4=108122881&h5=325512420&h6=2147483646&h7=38&h9=1567663062&h10=1205404772&h11=2147483647"
         "&h12=1382728354&s1=40&s2=47&s3=2101696366&s4=26&s6=2147483647&s8=562727672&s10=2147483647&s11=48"
         "&s12=2147483647",
         nullptr},
        // Level-8 and level-10 orbs bought at 1 120 and 1 118 trade places one
        // at a time; the group of the basis they share has 4 472 elements.
        {"#plan&f=orb&l=12&n=2147483645&b=1731055182&v=1&p1=710&p2=980&p4=2147483647&p5=24336&p8=1120&p9=44"
         "&p10=1118&p11=695079726&p12=905218947&h1=34&h2=1205&h3=47&h4=44&h5=409587366&h7=1500&h9=468215075&h10=860"
         "&h11=29&h12=277848831&s2=1264&s3=2147483647&s4=2147483644&s5=2147483644&s9=32&s10=2147483645"
         "&s11=2147483645",
         nullptr},
        // The budget's last coins buy level-12 orbs at 49 fractionally. A
        // branch on the level-12 merges holds no point on one side and
        // raises the other's cost, but after one pivot it looks no better
        // than moving the fraction between the level-11 merges and the
        // owned level-11 orbs used, one unit a branch: tried by their
        // first pivot alone, the branches never prove the plan, and the
        // best found is 8 % dearer than the optimum.
        {"#plan&f=orb&l=12&n=2147483645&b=2147483645&v=1&p2=810&p4=680&p5=837946109&p6=5&p7=1012950483&p8=34"
         "&p10=930&p12=49&h1=11&h5=48&h6=4&h7=931914444&h8=2147483644&h9=2147483644&h10=86683609&h11=100156509"
         "&h12=1690925463&s2=2147483647&s3=30&s4=836&s5=879843414&s6=2147483646&s7=954399199&s8=1327804574&s9=970"
         "&s10=530&s11=2147483647",
         "2087594763985342587"},
        // The same in an order, where the best found was 25 % dearer.
        {"#plan&f=stone&b=2147483647&v=1&w12=3&w2=2&p1=910&p2=1556&p3=1744&p4=1142788954&p5=24&p8=46&p9=2&p10=5"
         "&p12=933323848&h1=2147483647&h2=2116&h3=2581&h4=2147483644&h5=2147483647&h7=1329133512&h8=28&h9=1&h10=35"
         "&h11=1309786470&h12=2147483645&s3=1360&s6=128&s7=29&s9=2147483644&s10=1140827995&s11=19&s12=2147483644",
         "1840790390578765392"},
        // Owned level-2 stones worth 459 809 814 each, three to a level-3
        // one worth 2 147 483 646, trade places: down one side of an early
        // branch, each branch lowers the level-2 stones used by three and
        // raises the level-3 ones by one, the least cost rising by 770 000
        // a step, soon above the other side's. Depth first, the search
        // climbed that ladder to the work limit.
        {"#plan&f=stone&l=11&n=901431743&b=308039127&v=1&p1=530&p2=1576&p3=2147483644&p4=11188&p5=2147483647"
         "&p7=342376&p8=1621957318&p9=9928904&p10=53394453&p11=256782000&h1=2147483645&h2=1551346356&h3=5106"
         "&h4=8591&h5=1&h6=2028833585&h7=188306&h8=546202212&h9=6248362&h10=2&h12=1571505840&s1=614&s2=459809814"
         "&s3=2147483646&s6=16&s7=32&s8=2147483647&s9=11212814&s10=37905986&s11=249078540&s12=50",
         "1886246821556955070"},
        // Plans that tie on cost differ in merges: the tries rank by both.
        {"#plan&f=orb&l=11&n=2147483647&b=3&v=1&p2=15&p4=1632087571&p5=1340&p6=2147483646&p7=87174283"
         "&p8=1589137898&p9=2147483644&p10=2147483645&p12=1241596082&h1=405941485&h3=2147483647&h5=2147483644&h6=12"
         "&h7=2147483644&h8=1049744883&h9=2147483644&h10=9&h11=1268321393&s1=2147483647&s3=2147483647"
         "&s4=1876900706&s6=2147483647&s10=2147483647&s12=2147483646",
         nullptr},
    };
    for (const auto& budget : cases) {
        const auto link = vendrel::calc::ReadPlanLink(budget.link);
        ASSERT_TRUE(link.link) << link.error;
        const Plan plan = MakePlan(vendrel::calc::RequestOf(*link.link));
        EXPECT_FALSE(plan.unproven) << budget.link;
        EXPECT_LE(plan.total, *link.link->budget) << budget.link;
        if (budget.byZ3 != nullptr) {
            EXPECT_EQ(plan.total + plan.ownedCost, FromDecimal(budget.byZ3)) << budget.link;
        }
    }
}

// The request a link holds (a link the tests write, always well formed).
PlanRequest RequestOfLink(const char* address)
{
    const auto link = vendrel::calc::ReadPlanLink(address);
    if (!link.link) {
        throw std::invalid_argument(link.error);
    }
    return vendrel::calc::RequestOf(*link.link);
}

// A plan without a budget whose search, depth first, stepped down one side a
// node pushed every five, past a million nodes: it stops at its work limit
// with a plan that meets the order, and Z3's optimum lies within the figure
// it says a better plan could be cheaper by.
TEST(PlannerExactness, APlanStoppedAtTheWorkLimitIsWithinWhatItSaysOfZ3sOptimum)
{
    const PlanRequest request =
        RequestOfLink("#plan&f=orb&l=12&n=17245548&p1=31&p2=36&p3=9&p4=12&p5=6&p6=31&p8=14&p9=6&p11=31&p12=48"
                      "&h1=31&h2=28&h3=31&h4=35&h5=36&h7=269488144&h8=31&h9=3801204&h10=13");
    const Plan plan = MakePlan(request);
    ASSERT_TRUE(plan.Possible());
    ASSERT_TRUE(plan.unproven);
    const std::optional<Ranks> best = SolvedByZ3(request, vendrel::calc::WantsOf(request));
    ASSERT_TRUE(best);
    EXPECT_LE(std::get<1>(*best), std::get<1>(RanksOf(plan)));
    EXPECT_GE(std::get<1>(*best), std::get<1>(RanksOf(plan)) - *plan.unproven);
}

// A budget whose count search, for a first plan within it, once held
// hundreds of thousands of nodes and ran out of memory: the search stops at
// its work limit undecided, and the count found is one a plan within the
// budget makes, said to be perhaps less than the budget buys.
TEST(PlannerExactness, ABudgetWhoseCountSearchStopsSaysItMayBuyMore)
{
    const PlanRequest request = RequestOfLink(
        "#plan&f=orb&l=12&n=1601315087&b=1073747609&v=1&p1=757935405&p2=872442014&p3=45&p4=45&p5=0&p7=6&p8=45"
        "&p9=45&p11=27&p12=45&h1=49&h2=45&h3=757935917&h4=757935405&h6=45&h7=45&h8=45&h10=1886323571&h11=27"
        "&h12=41&s1=1532767533&s2=45&s3=45&s4=15&s6=45&s7=45&s8=45&s10=27&s11=27");
    const Plan plan = MakePlan(request);
    ASSERT_TRUE(plan.Possible());
    EXPECT_TRUE(plan.countUnproven);
    EXPECT_FALSE(plan.capped);
    EXPECT_GT(plan.units, 0);
    EXPECT_LE(plan.total, *request.budget);
    ASSERT_EQ(plan.wants.size(), 1U);
    EXPECT_EQ(plan.wants.front().count, Exact(plan.units));
}

} // namespace
