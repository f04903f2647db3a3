// Makes plans from any inputs in range and checks what must hold of every
// plan: each level's need is met exactly by what is used, bought and merged
// (and, for an impossible plan, what is missing); every merge's ingredients
// are accounted for; no more is used than is owned, and what is left is the
// rest; the total is the shopping list's sum and the owned cost the sale
// value of what is used; owned items never make a plan dearer; no plan costs
// more than a reference route; and a budget's count (of items or of whole
// orders) is the largest whose purchases it pays, with money to spare for the
// plan's own purchases.

#include "vendrel/planner/Planner.h"
#include "vendrel/plantext/PlanFormat.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

using vendrel::calc::Exact;
using vendrel::calc::kMaxLevel;
using vendrel::calc::kMaxPlanInput;
using vendrel::calc::Plan;
using vendrel::calc::PlanRequest;

// A failed check says which line of this file it is, then aborts.
void Check(bool holds, unsigned line = __builtin_LINE())
{
    if (!holds) {
        std::fprintf(stderr, "PlanFuzzer.cpp:%u: check failed\n", line);
        std::abort();
    }
}

std::int64_t Value(FuzzedDataProvider& input)
{
    // Small values make merges and ties likely; large ones test exactness.
    return input.ConsumeBool() ? input.ConsumeIntegralInRange<std::int64_t>(0, 50)
                               : input.ConsumeIntegralInRange<std::int64_t>(0, kMaxPlanInput);
}

void CheckAccounts(const PlanRequest& request, const Plan& plan)
{
    std::array<Exact, kMaxLevel + 1> need{};
    for (const auto& want : plan.wants) {
        need[static_cast<std::size_t>(want.level)] = want.count;
    }
    for (const auto& row : plan.levels) {
        Check(row.wanted == need[static_cast<std::size_t>(row.level)]);
    }
    for (const auto& step : plan.steps) {
        Check(plan.levels[static_cast<std::size_t>(step.level - 1)].merged == step.merges);
        const auto& recipe = (*request.family->recipes)[static_cast<std::size_t>(step.level)];
        Check(step.consumes.size() == recipe.Items().size());
        for (std::size_t i = 0; i < step.consumes.size(); ++i) {
            Check(step.consumes[i].level == recipe.Items()[i].level);
            Check(step.consumes[i].count == step.merges * recipe.Items()[i].count);
            need[static_cast<std::size_t>(step.consumes[i].level)] += step.consumes[i].count;
        }
    }
    Exact total = 0;
    for (const auto& purchase : plan.shopping) {
        Check(purchase.cost == purchase.count * purchase.price);
        Check(plan.levels[static_cast<std::size_t>(purchase.level - 1)].bought == purchase.count);
        total += purchase.cost;
    }
    Check(total == plan.total);
    Exact ownedCost = 0;
    for (const auto& row : plan.levels) {
        const auto at = static_cast<std::size_t>(row.level);
        Check(row.used <= row.owned && row.used >= 0 && row.bought >= 0 && row.merged >= 0);
        Check(row.left == row.owned - row.used && row.sell == request.sell[at]);
        ownedCost += row.used * row.sell.value_or(0);
        Check(row.bought == 0 || row.price.has_value());
        Exact met = row.used + row.bought + row.merged;
        if (plan.shortage && plan.shortage->level == row.level) {
            met += plan.shortage->missing;
        }
        Check(met == need[at]);
    }
    Check(ownedCost == plan.ownedCost);
}

Exact CostOf(const Plan& plan)
{
    return plan.total + plan.ownedCost;
}

// The request for `units` times what one unit of a budget holds, its owned
// items costing nothing: the plan that pays the least money.
PlanRequest Cheapest(PlanRequest request, const Plan& plan, std::int64_t units)
{
    request.budget.reset();
    request.sell = {};
    request.wants.clear();
    for (const auto& want : plan.perUnit) {
        request.wants.push_back({want.level, want.count * units});
    }
    return request;
}

// The budget pays the plan's purchases, and no plan of one unit more.
void CheckBudget(const PlanRequest& request, const Plan& plan)
{
    const std::int64_t budget = *request.budget;
    Check(plan.budget == budget && plan.Possible() && plan.total <= budget);
    Check(!plan.unproven || *plan.unproven > 0);
    std::int64_t largest = 1;
    for (const auto& want : plan.perUnit) {
        largest = std::max(largest, want.count);
    }
    Check(plan.capped == (plan.units == kMaxPlanInput / largest));
    if (!plan.capped && !plan.countUnproven) {
        const Plan more = vendrel::calc::MakePlan(Cheapest(request, plan, plan.units + 1));
        Check(!more.Possible() || more.total > budget);
        Check(plan.units > 0 || !plan.nextCost || (more.total == *plan.nextCost && *plan.nextCost > budget));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    PlanRequest request;
    request.family = input.ConsumeBool() ? &vendrel::calc::OrbFamily() : &vendrel::calc::StoneFamily();
    request.level = input.ConsumeIntegralInRange<int>(vendrel::calc::kMinLevel, kMaxLevel);
    request.count = Value(input);
    for (int level = 1; level <= kMaxLevel; ++level) {
        if (input.ConsumeBool()) {
            request.prices[vendrel::calc::At(level)] = Value(input);
        }
        if (input.ConsumeBool()) {
            request.owned[vendrel::calc::At(level)] = Value(input);
        }
        if (input.ConsumeBool()) {
            request.sell[vendrel::calc::At(level)] = Value(input);
        }
    }
    if (input.ConsumeIntegralInRange<int>(0, 3) == 0) {
        // An order: up to three levels, each once.
        for (int level = vendrel::calc::kMinLevel; level <= kMaxLevel && request.wants.size() < 3; ++level) {
            if (input.ConsumeIntegralInRange<int>(0, 3) == 0) {
                request.wants.push_back(
                    {level, input.ConsumeBool() ? input.ConsumeIntegralInRange<std::int64_t>(0, 5) : Value(input)});
            }
        }
    }
    if (input.ConsumeIntegralInRange<int>(0, 5) == 0) {
        request.budget = Value(input);
    }

    const Plan plan = vendrel::calc::MakePlan(request);
    CheckAccounts(request, plan);
    // A budget plan is the best of those paying at most the budget: it beats
    // another plan only where that one pays no more.
    const std::optional<std::int64_t> budget = request.budget;
    const auto within = [&budget](const Exact& money) { return !budget || money <= *budget; };
    if (request.budget) {
        CheckBudget(request, plan);
        request.budget.reset();
        request.wants = plan.wants;
    }

    PlanRequest unowned = request;
    unowned.owned = {};
    const Plan fresh = vendrel::calc::MakePlan(unowned);
    CheckAccounts(unowned, fresh);
    if (fresh.Possible()) {
        // A plan the search could not prove best may be beaten by at most
        // what it says.
        const Exact slack = plan.unproven.value_or(Exact(0));
        Check(plan.Possible() && (!within(fresh.total) || CostOf(plan) <= fresh.total + slack));
        for (const auto& route : fresh.references) {
            Check(fresh.total <= route.cost && (!within(route.cost) || CostOf(plan) <= route.cost + slack));
        }
        Check(!fresh.saving || *fresh.saving >= 0);
    }
    if (plan.Possible()) {
        for (const auto& format :
             {vendrel::calc::OutputFormat::Text, vendrel::calc::OutputFormat::Json, vendrel::calc::OutputFormat::Csv}) {
            Check(!vendrel::calc::FormatPlan(plan, format).empty());
        }
    }
    return 0;
}
