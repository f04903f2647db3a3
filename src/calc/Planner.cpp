/*
 * Works out the cheapest way to obtain a number of items of one level by buying, merging and using
 * owned stock, and compares it with fixed reference routes. MakePlan checks the request, settles
 * the count (searching for it when a budget is given), has the merge program solved and turns the
 * solution into rows, merge steps and purchases. MakeCostTable takes a separate path: it needs no
 * stock or count and builds unit costs level by level from the prices. Both share the two constant
 * family records and their recipe tables.
 */
#include "vendrel/calc/Planner.h"

#include "MergeProgram.h"

#include "vendrel/calc/OrbReport.h"
#include "vendrel/calc/StoneReport.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace vendrel::calc {

namespace {

constexpr std::array<ReferenceRoute, 1> kOrbRoutes{{{1, kMinLevel}}};
// The second route starts from bought level-5 stones and applies to targets from level 6 up, since
// its start must lie below the target.
constexpr std::array<ReferenceRoute, 2> kStoneRoutes{{{1, kMinLevel}, {kLevel5RouteFrom - 1, kLevel5RouteFrom}}};

const Family kOrb{"orb", "Шары дракона", &OrbRecipe, kOrbRoutes};
const Family kStone{"stone", "Камни", &StoneRecipe, kStoneRoutes};

std::size_t At(int level)
{
    return static_cast<std::size_t>(level);
}

void RequireInRange(std::int64_t value, std::int64_t low, std::int64_t high, const char* what)
{
    if (value < low || value > high) {
        throw std::invalid_argument(std::string(what) + " out of range: " + std::to_string(value));
    }
}

// A level without a price is skipped, while a price of 0 is valid and means free, so the two must
// not be confused.
void ValidatePrices(const Prices& prices, const char* what = "price")
{
    for (int level = kMinItemLevel; level <= kMaxLevel; ++level) {
        if (prices[At(level)]) {
            RequireInRange(*prices[At(level)], 0, kMaxPlanInput, what);
        }
    }
}

// Runs before anything else in a plan, because later code dereferences the family and indexes
// arrays by the target level unchecked. Owned counts are checked at every level, even those above
// the target.
void Validate(const PlanRequest& request)
{
    if (request.family == nullptr) {
        throw std::invalid_argument("plan without a family");
    }
    RequireInRange(request.level, kMinLevel, kMaxLevel, "target level");
    RequireInRange(request.count, 0, kMaxPlanInput, "count");
    if (request.budget) {
        RequireInRange(*request.budget, 0, kMaxPlanInput, "budget");
    }
    ValidatePrices(request.prices);
    ValidatePrices(request.sell, "sale value");
    for (int level = kMinItemLevel; level <= kMaxLevel; ++level) {
        RequireInRange(request.owned[At(level)], 0, kMaxPlanInput, "owned count");
    }
}

// The cost of one item of `level` by `route`, when the route reaches it and
// its starting level has a price.
std::optional<Exact> RouteUnitCost(const Family& family, const ReferenceRoute& route, const Prices& prices, int level)
{
    const std::optional<std::int64_t>& price = prices[At(route.from)];
    if (level < route.minTarget || !price) {
        return std::nullopt;
    }
    // Units are the starting items that one target item consumes: a level-6 stone takes 4 level-5
    // stones, so at a price of 100 the route costs 400. Zero units means the recipes never lead
    // from the start to this level.
    const std::int64_t units = UnitsFrom(*family.recipes, route.from)[At(level)];
    if (units == 0) {
        return std::nullopt;
    }
    // Converting before multiplying keeps the product in the wide checked type.
    return Exact(units) * *price;
}

// Whether the items of a level still needed are bought (the price is at most
// the merge cost; ties buy, since that means fewer merges) or merged.
Source Decide(const UnitCost& unit, const std::optional<std::int64_t>& price, int level)
{
    // The lowest level has no recipe, so it is marked Buy even without a price; its cost then
    // stays empty.
    if (level <= kMinItemLevel) {
        return Source::Buy;
    }
    // With a merge cost of 40, a price of 40 buys and 41 merges. Without a price the answer is
    // Merge, even when no merge cost exists.
    if (price && (!unit.mergeCost || Exact(*price) <= *unit.mergeCost)) {
        return Source::Buy;
    }
    return Source::Merge;
}

// Scales one recipe by the number of merges: 5 level-3 orbs consume 10 level-1 and 10 level-2
// orbs.
MergeStep StepOf(const Recipe& recipe, int level, const Exact& merges)
{
    MergeStep step{level, merges, {}};
    for (const Ingredient& ingredient : recipe.Items()) {
        step.consumes.push_back({ingredient.level, merges * ingredient.count});
    }
    return step;
}

} // namespace

const Family& OrbFamily()
{
    return kOrb;
}

const Family& StoneFamily()
{
    return kStone;
}

// Matches the whole name, case included. The result points to a constant that lives as long as the
// program; an unknown name gives null, which Validate rejects.
const Family* FamilyByName(std::string_view name)
{
    for (const Family* family : {&kOrb, &kStone}) {
        if (family->name == name) {
            return family;
        }
    }
    return nullptr;
}

std::optional<std::int64_t> ParseNumberIn(std::string_view text, NumberRange range)
{
    if (text.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
        if (value > range.high) {
            return std::nullopt;
        }
    }
    if (value < range.low) {
        return std::nullopt;
    }
    return value;
}

std::string DescribeNumbers(NumberRange range)
{
    return "plain decimal digits from " + std::to_string(range.low) + " to " + std::to_string(range.high);
}

std::optional<std::int64_t> ParsePlanNumber(std::string_view text)
{
    return ParseNumberIn(text, kPlanNumbers);
}

UnitCosts CheapestUnitCosts(const Family& family, const Prices& prices)
{
    UnitCosts costs{};
    // Levels must rise, because each merge cost reads the finished costs of lower levels. With
    // level-1 stones at 10, merging level 2 costs 30; if level 2 sells for 25, level 3 merges for
    // 75, not 90.
    for (int level = kMinItemLevel; level <= kMaxLevel; ++level) {
        UnitCost& unit = costs[At(level)];
        if (level > kMinItemLevel) {
            Exact sum = 0;
            bool formed = true;
            for (const Ingredient& ingredient : (*family.recipes)[At(level)].Items()) {
                const std::optional<Exact>& part = costs[At(ingredient.level)].cost;
                // Once one ingredient has no cost, formed stays false, which also keeps the empty
                // optional from being dereferenced.
                formed = formed && part.has_value();
                if (formed) {
                    sum += *part * ingredient.count;
                }
            }
            if (formed) {
                unit.mergeCost = sum;
            }
        }
        const std::optional<std::int64_t>& price = prices[At(level)];
        unit.source = Decide(unit, price, level);
        if (unit.source == Source::Buy) {
            if (price) {
                unit.cost = Exact(*price);
            }
        } else {
            unit.cost = unit.mergeCost;
        }
    }
    return costs;
}

namespace {

MergeProgram ProgramOf(const PlanRequest& request, std::int64_t count)
{
    MergeProgram program;
    program.recipes = request.family->recipes;
    program.target = request.level;
    program.count = count;
    // Prices and stock above the target are not passed on, so they cannot affect the solution.
    for (int level = kMinItemLevel; level <= request.level; ++level) {
        LevelOffer& offer = program.offers[At(level)];
        offer.price = request.prices[At(level)];
        offer.owned = request.owned[At(level)];
        offer.ownedValue = request.sell[At(level)].value_or(0);
    }
    return program;
}

// The largest count whose cheapest plan is possible and costs at most the
// budget. The cheapest cost never falls as the count grows (a plan for one
// item more, less that item, is a plan for the count), so doubling the count
// until it no longer fits, then halving the gap, finds it; small answers,
// the usual ones, take few plans.
std::int64_t CountForBudget(const PlanRequest& request, std::int64_t budget)
{
    const auto fits = [&](std::int64_t count) {
        const MergeSolution solution = SolveMergeProgram(ProgramOf(request, count));
        // A solution with missing items is no plan for the count, whatever it costs.
        return solution.missing == 0 && solution.cost <= budget;
    };
    std::int64_t low = 0; // fits: nothing costs nothing
    std::int64_t high = 1;
    // For an answer of 5, counts 1, 2 and 4 fit and 8 does not; halving then tries 6, which fails,
    // and 5, which fits. The cap ends the search when even the largest count fits, as with free
    // items.
    while (fits(high)) {
        low = high;
        if (high == kMaxPlanInput) {
            return high;
        }
        high = std::min(high * 2, kMaxPlanInput);
    }
    while (high - low > 1) { // low fits, high does not
        const std::int64_t middle = low + (high - low) / 2;
        (fits(middle) ? low : high) = middle;
    }
    return low;
}

} // namespace

Plan MakePlan(const PlanRequest& request)
{
    Validate(request);
    const Family& family = *request.family;
    const int target = request.level;

    Plan plan;
    plan.family = &family;
    plan.level = target;
    plan.budget = request.budget;
    // A budget takes precedence: the requested count is then ignored.
    plan.count = request.budget ? CountForBudget(request, *request.budget) : request.count;
    const MergeSolution solution = SolveMergeProgram(ProgramOf(request, plan.count));
    if (solution.missing > 0) {
        plan.shortage = Shortage{kMinItemLevel, solution.missing};
    }

    // Rising levels put the merge steps in working order, with ingredients made before the step
    // that consumes them.
    for (int level = kMinItemLevel; level <= target; ++level) {
        const std::size_t at = At(level);
        LevelPlan row{level,
                      request.prices[at],
                      request.owned[at],
                      request.sell[at],
                      solution.used[at],
                      solution.bought[at],
                      solution.merged[at],
                      request.owned[at] - solution.used[at]};
        if (row.merged > 0) {
            plan.steps.push_back(StepOf((*family.recipes)[at], level, row.merged));
        }
        if (row.bought > 0) {
            // The price is read without a test, so this relies on the solver buying only at levels
            // that have one.
            const Purchase purchase{level, row.bought, *row.price, row.bought * *row.price};
            plan.total += purchase.cost;
            plan.shopping.push_back(purchase);
        }
        plan.levels.push_back(std::move(row));
    }
    plan.ownedCost = solution.ownedCost;

    // References price the full count from purchased starting items and ignore owned stock. A
    // route that is unpriced or does not reach the target is left out.
    for (const ReferenceRoute& route : family.routes) {
        if (const std::optional<Exact> unit = RouteUnitCost(family, route, request.prices, target)) {
            plan.references.push_back({route.from, *unit * plan.count});
        }
    }
    // The saving stays unset for an impossible plan; the empty check is needed because the minimum
    // is dereferenced.
    if (plan.Possible() && !plan.references.empty()) {
        const auto cheapest = std::min_element(plan.references.begin(), plan.references.end(),
                                               [](const RouteCost& a, const RouteCost& b) { return a.cost < b.cost; });
        // Owned items used count as a cost too: a reference of 400 against purchases of 250 and
        // stock worth 50 saves 100.
        plan.saving = cheapest->cost - (plan.total + plan.ownedCost);
    }
    return plan;
}

CostTable MakeCostTable(const Family& family, const Prices& prices)
{
    ValidatePrices(prices);
    const UnitCosts units = CheapestUnitCosts(family, prices);
    CostTable table;
    table.family = &family;
    for (const ReferenceRoute& route : family.routes) {
        if (route.from > kMinItemLevel) {
            // The merge cost of a route's starting level is the price at which buying and merging
            // it tie. With level-1 stones at 10 and no other prices, that is 1080 for level 5. It
            // is empty when no merge cost can be formed.
            table.breakEvens.push_back({route.from, units[At(route.from)].mergeCost});
        }
    }
    for (int level = kMinLevel; level <= kMaxLevel; ++level) {
        TableRow row{level, units[At(level)], {}};
        for (const ReferenceRoute& route : family.routes) {
            // Empty results are stored as well, so each row's entries line up with the family's
            // routes.
            row.routes.push_back(RouteUnitCost(family, route, prices, level));
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

} // namespace vendrel::calc
