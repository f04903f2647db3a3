// How often a plan within a budget is left unproven: the search for the
// best plan that keeps a budget stops at its work limit and says how much
// cheaper a better plan could be. Draws random budgets with a sale value at
// every level (figures small, middling and near the limit alike, most levels
// priced and owned) and counts the plans that say so; prints their links.
//
//   plan_proof_rate [COUNT] [SEED]

#include "vendrel/planner/Planner.h"
#include "vendrel/plantext/PlanLink.h"

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>

namespace {

std::int64_t Figure(std::mt19937_64& random)
{
    const auto pick = [&random](std::int64_t high) {
        return std::uniform_int_distribution<std::int64_t>(1, high)(random);
    };
    const double kind = std::uniform_real_distribution<double>(0, 1)(random);
    return kind < 0.4 ? pick(50) : kind < 0.7 ? pick(100000) : pick(vendrel::calc::kMaxPlanInput);
}

} // namespace

int main(int argc, char** argv)
{
    const long count = argc > 1 ? std::atol(argv[1]) : 1500;
    std::mt19937_64 random(argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20261216);
    const auto chance = [&random](double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; };
    long unproven = 0;
    for (long i = 0; i < count; ++i) {
        vendrel::calc::PlanLink link;
        link.family = chance(0.5) ? &vendrel::calc::OrbFamily() : &vendrel::calc::StoneFamily();
        link.level = std::uniform_int_distribution<int>(vendrel::calc::kMinLevel, vendrel::calc::kMaxLevel)(random);
        link.count = 1;
        link.budget = Figure(random);
        link.valued = true;
        for (int level = vendrel::calc::kMinItemLevel; level <= link.level; ++level) {
            const auto at = vendrel::calc::At(level);
            if (chance(0.8)) {
                link.prices[at] = Figure(random);
            }
            if (chance(0.8)) {
                link.owned[at] = Figure(random);
            }
            link.sell[at] = Figure(random);
        }
        const vendrel::calc::Plan plan = vendrel::calc::MakePlan(vendrel::calc::RequestOf(link));
        if (plan.unproven) {
            ++unproven;
            std::cout << vendrel::calc::WritePlanLink(link) << '\n';
        }
    }
    std::cout << unproven << " of " << count << " budgets unproven" << std::endl;
}
