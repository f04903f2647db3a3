#include "vendrel/planner/Planner.h"

#include "CountSearch.h"
#include "vendrel/solver/MergeProgram.h"

#include "vendrel/items/Recipes.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace vendrel::calc {

namespace {

constexpr std::array<ReferenceRoute, 1> kOrbRoutes{{{1, kMinLevel}}};
constexpr std::array<ReferenceRoute, 2> kStoneRoutes{{{1, kMinLevel}, {kLevel5RouteFrom - 1, kLevel5RouteFrom}}};

const Family kOrb{"orb", "Шары дракона", &OrbRecipe, kOrbRoutes};
const Family kStone{"stone", "Камни и яшма", &StoneRecipe, kStoneRoutes};

void RequireInRange(std::int64_t value, std::int64_t low, std::int64_t high, const char* what)
{
    if (value < low || value > high) {
        throw std::invalid_argument(std::string(what) + " out of range: " + std::to_string(value));
    }
}

void ValidatePrices(const Prices& prices, const char* what = "price")
{
    for (int level = kMinItemLevel; level <= kMaxLevel; ++level) {
        if (prices[At(level)]) {
            RequireInRange(*prices[At(level)], 0, kMaxPlanInput, what);
        }
    }
}

void Validate(const PlanRequest& request)
{
    if (request.family == nullptr) {
        throw std::invalid_argument("plan without a family");
    }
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
    const std::int64_t units = UnitsFrom(*family.recipes, route.from)[At(level)];
    if (units == 0) {
        return std::nullopt;
    }
    return Exact(units) * *price;
}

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

std::span<const Family* const> Families()
{
    static constexpr std::array<const Family*, 2> kFamilies{&kOrb, &kStone};
    return kFamilies;
}

const Family* FamilyByName(std::string_view name)
{
    for (const Family* family : Families()) {
        if (family->name == name) {
            return family;
        }
    }
    return nullptr;
}

std::vector<Want> WantsOf(const PlanRequest& request)
{
    // A budget counts single items of the level.
    const std::int64_t count = request.budget ? 1 : request.count;
    std::vector<Want> wants = request.wants.empty() ? std::vector<Want>{{request.level, count}} : request.wants;
    std::sort(wants.begin(), wants.end(), [](const Want& a, const Want& b) { return a.level < b.level; });
    for (std::size_t i = 0; i < wants.size(); ++i) {
        RequireInRange(wants[i].level, kMinLevel, kMaxLevel, "wanted level");
        RequireInRange(wants[i].count, 0, kMaxPlanInput, "wanted count");
        if (i > 0 && wants[i].level == wants[i - 1].level) {
            throw std::invalid_argument("wanted level given twice: " + std::to_string(wants[i].level));
        }
    }
    return wants;
}

namespace {

// The program for `units` times what `perUnit` wants.
MergeProgram ProgramOf(const PlanRequest& request, const std::vector<Want>& perUnit, std::int64_t units,
                       bool withSaleValues)
{
    MergeProgram program;
    program.recipes = request.family->recipes;
    program.top = perUnit.back().level;
    for (const Want& want : perUnit) {
        program.wanted[At(want.level)] = want.count * units; // within range: units is capped
    }
    for (int level = kMinItemLevel; level <= program.top; ++level) {
        LevelOffer& offer = program.offers[At(level)];
        offer.price = request.prices[At(level)];
        offer.owned = request.owned[At(level)];
        offer.ownedValue = withSaleValues ? request.sell[At(level)].value_or(0) : 0;
    }
    return program;
}

// The most units a budget may be asked to count: every wanted count stays a
// plan number.
std::int64_t UnitCap(const std::vector<Want>& perUnit)
{
    std::int64_t largest = 0;
    for (const Want& want : perUnit) {
        largest = std::max(largest, want.count);
    }
    return largest == 0 ? kMaxPlanInput : kMaxPlanInput / largest;
}

// The largest count in [low, high) for which `fits` holds, given that it
// holds for `low`, not for `high`, and for every count below one that fits.
template <typename Fits> std::int64_t Halve(std::int64_t low, std::int64_t high, Fits fits)
{
    while (high - low > 1) {
        const std::int64_t middle = low + (high - low) / 2;
        (fits(middle) ? low : high) = middle;
    }
    return low;
}

// The largest number of units some plan pays at most `budget` for. Paying
// the least never costs less for more units (a plan for one unit more, less
// what only that unit consumed, is a plan for the fewer), so the count is a
// threshold. The relaxation bounds it from above cheaply; exact searches
// then step down from that bound, doubling their stride, and halve the gap.
struct BudgetCount {
    std::int64_t units = 0;
    LevelValues merged{}; // the merge counts of a plan for them within the budget
    // Whether a search for a larger count stopped undecided at its work
    // limit: taken as not fitting, so that more units may fit.
    bool undecided = false;
};

BudgetCount UnitsForBudget(const PlanRequest& request, const std::vector<Want>& perUnit, std::int64_t budget)
{
    const auto program = [&](std::int64_t units) { return ProgramOf(request, perUnit, units, false); };
    const std::int64_t bound = LargestRelaxedCount(
        UnitCap(perUnit), budget, [&](std::int64_t units) { return RelaxedMoneyOf(program(units), budget); });
    BudgetCount best;           // nothing fits: no merges
    std::int64_t undecided = 0; // the largest count whose search stopped undecided
    const auto fits = [&](std::int64_t units) {
        const Affordability affordable = AffordablePlan(program(units), budget);
        if (affordable.plan && units >= best.units) {
            best = {units, affordable.plan->merged};
        }
        if (affordable.undecided) {
            undecided = std::max(undecided, units);
        }
        return affordable.plan.has_value();
    };
    if (fits(bound)) {
        return best;
    }
    std::int64_t high = bound; // does not fit
    std::int64_t stride = 1;
    std::int64_t low = std::max<std::int64_t>(0, high - stride);
    while (low > 0 && !fits(low)) {
        high = low;
        stride *= 2;
        low = std::max<std::int64_t>(0, high - stride);
    }
    low = Halve(low, high, fits);
    if (best.units != low) {
        fits(low); // 0, which fits without a search
    }
    best.undecided = undecided > best.units;
    return best;
}

bool HasSaleValues(const PlanRequest& request, int top)
{
    for (int level = kMinItemLevel; level <= top; ++level) {
        if (request.owned[At(level)] > 0 && request.sell[At(level)].value_or(0) > 0) {
            return true;
        }
    }
    return false;
}

} // namespace

Plan MakePlan(const PlanRequest& request)
{
    Validate(request);
    const Family& family = *request.family;
    const std::vector<Want> perUnit = WantsOf(request);
    const int top = perUnit.back().level;

    Plan plan;
    plan.family = &family;
    plan.level = top;
    plan.order = !request.wants.empty();
    plan.budget = request.budget;
    std::int64_t units = 1;
    MergeProgram program = ProgramOf(request, perUnit, units, true);
    std::optional<LevelValues> hint;
    if (request.budget) {
        const BudgetCount counted = UnitsForBudget(request, perUnit, *request.budget);
        units = counted.units;
        plan.units = units;
        plan.perUnit = perUnit;
        plan.capped = units == UnitCap(perUnit);
        plan.countUnproven = counted.undecided;
        if (units == 0 && !plan.capped) {
            plan.nextCost = LeastMoney(ProgramOf(request, perUnit, 1, false));
        }
        program = ProgramOf(request, perUnit, units, true);
        if (HasSaleValues(request, top)) {
            // Owned items weigh at their sale value, but only money counts
            // against the budget: the search keeps the budget, starting from
            // the count's plan, which does. (Solving without the budget first,
            // in case the best plan of all keeps it, saved no time: weighted
            // by cost and merges in one rank, that search's figures outgrow
            // 128 bits on large orders, and it then runs again on 256.)
            program.moneyLimit = *request.budget;
            hint = counted.merged;
        }
    }
    for (const Want& want : perUnit) {
        plan.wants.push_back({want.level, want.count * units});
    }
    if (plan.wants.size() == 1) {
        plan.count = plan.wants.front().count;
    }
    const std::optional<MergeSolution> found = SolveMergeProgram(program, hint ? &*hint : nullptr);
    if (!found) {
        throw std::logic_error("no plan within the budget that was found to fit it");
    }
    const MergeSolution& solution = *found;
    plan.unproven = solution.unproven;
    if (solution.missing > 0) {
        plan.shortage = Shortage{kMinItemLevel, solution.missing};
    }

    for (int level = kMinItemLevel; level <= top; ++level) {
        const std::size_t at = At(level);
        LevelPlan row{level,
                      request.prices[at],
                      request.owned[at],
                      request.sell[at],
                      solution.used[at],
                      solution.bought[at],
                      solution.merged[at],
                      request.owned[at] - solution.used[at],
                      program.wanted[at]};
        if (row.merged > 0) {
            plan.steps.push_back(StepOf((*family.recipes)[at], level, row.merged));
        }
        if (row.bought > 0) {
            const Purchase purchase{level, row.bought, *row.price, row.bought * *row.price};
            plan.total += purchase.cost;
            plan.shopping.push_back(purchase);
        }
        plan.levels.push_back(row);
    }
    plan.ownedCost = solution.ownedCost;

    // A reference route prices the whole order, or none of it.
    for (const ReferenceRoute& route : family.routes) {
        std::optional<Exact> cost = Exact(0);
        for (const Want& want : plan.wants) {
            const std::optional<Exact> unit = RouteUnitCost(family, route, request.prices, want.level);
            cost = cost && unit ? std::optional<Exact>(*cost + *unit * want.count) : std::nullopt;
        }
        if (cost) {
            plan.references.push_back({route.from, *cost});
        }
    }
    if (plan.Possible() && !plan.references.empty()) {
        const auto cheapest = std::min_element(plan.references.begin(), plan.references.end(),
                                               [](const RouteCost& a, const RouteCost& b) { return a.cost < b.cost; });
        plan.saving = cheapest->cost - (plan.total + plan.ownedCost);
    }
    for (int level = top + 1; level <= kMaxLevel; ++level) {
        if (request.owned[At(level)] > 0) {
            plan.ownedAbove.push_back({level, request.owned[At(level)]});
        }
    }
    return plan;
}

CostTable MakeCostTable(const Family& family, const Prices& prices)
{
    ValidatePrices(prices);
    const UnitCosts units = CheapestUnitCosts(*family.recipes, prices);
    CostTable table;
    table.family = &family;
    for (const ReferenceRoute& route : family.routes) {
        if (route.from > kMinItemLevel) {
            table.breakEvens.push_back({route.from, units[At(route.from)].mergeCost});
        }
    }
    for (int level = kMinLevel; level <= kMaxLevel; ++level) {
        TableRow row{level, units[At(level)], {}};
        for (const ReferenceRoute& route : family.routes) {
            row.routes.push_back(RouteUnitCost(family, route, prices, level));
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

} // namespace vendrel::calc
