// Searches for the plans the planner is slowest on: random inputs of every
// magnitude, each climbed by changing one value at a time and keeping the
// change when the plan takes longer (the fastest of three runs). Prints the
// slowest it found as plan links, one a line, for bench/hostile-plans.txt
// and `vendrel-calc plan --link`.
//
//   plan_adversary [SECONDS] [SEED]

#include "vendrel/planner/Planner.h"
#include "vendrel/plantext/PlanLink.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using vendrel::calc::kMaxLevel;
using vendrel::calc::kMaxPlanInput;
using vendrel::calc::PlanLink;

// Runs a hill climb with random restarts until a deadline. Search asks Adversary for a fresh link,
// times it with Microseconds, then times mutated copies and climbs from the slowest so far. The
// end of each climb goes into a list cut to ten entries, which is printed only once the time is
// up. Every random choice comes from one generator, so draw order matters; measured times also
// steer the climb, so one seed can end in different plans.
class Adversary {
public:
    explicit Adversary(unsigned seed) : random_(seed) {}

    PlanLink Fresh()
    {
        PlanLink link;
        link.family = Chance(2) ? &vendrel::calc::OrbFamily() : &vendrel::calc::StoneFamily();
        link.level = Uniform(vendrel::calc::kMinLevel, kMaxLevel);
        // Value reads the link's family, so the family has to be set before this.
        link.count = Value(link, link.level);
        link.valued = true;
        for (int level = 1; level <= kMaxLevel; ++level) {
            Change(link, level);
        }
        if (Chance(2)) {
            link.budget = Value(link, 1);
        }
        if (Chance(3)) {
            // The second level is drawn up to link.level, so the first want is the highest.
            link.wants = {{link.level, Uniform(1, 5)}, {Uniform(vendrel::calc::kMinLevel, link.level), Uniform(1, 5)}};
            // Two equal draws, such as 12 and 12, would list a level twice; the second is dropped.
            if (link.wants[0].level == link.wants[1].level) {
                link.wants.pop_back();
            }
        }
        return link;
    }

    PlanLink Mutated(PlanLink link)
    {
        // Results 3 to 5 share the default, so half of all mutations redraw one level's figures.
        switch (Uniform(0, 5)) {
        case 0:
            link.count = Value(link, link.level);
            break;
        case 1:
            link.budget = Chance(4) ? std::nullopt : std::optional<std::int64_t>(Value(link, 1));
            break;
        case 2:
            link.level = Uniform(vendrel::calc::kMinLevel, kMaxLevel);
            // The wants were drawn for the old level. No mutation adds new ones, so a climb that
            // keeps this change goes on without an order.
            link.wants.clear();
            break;
        default:
            Change(link, Uniform(1, kMaxLevel));
            break;
        }
        return link;
    }

private:
    bool Chance(int oneIn) { return Uniform(1, oneIn) == 1; }

    // Both bounds are inclusive. Mixing int and 64-bit arguments would be ambiguous between the
    // two overloads, hence the explicit std::int64_t{...} at the calls.
    std::int64_t Uniform(std::int64_t low, std::int64_t high)
    {
        return std::uniform_int_distribution<std::int64_t>(low, high)(random_);
    }
    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    // A number of some magnitude: small, near the limit, anywhere, or near
    // what an item of `level` costs to merge at the link's level-1 price.
    std::int64_t Value(const PlanLink& link, int level)
    {
        switch (Uniform(0, 4)) {
        case 0:
            return Uniform(std::int64_t{0}, std::int64_t{50});
        case 1:
            return kMaxPlanInput - Uniform(std::int64_t{0}, std::int64_t{3});
        case 2:
            return Uniform(std::int64_t{0}, kMaxPlanInput);
        // Reached by 3 and 4, two draws in five.
        default: {
            const auto units =
                vendrel::calc::CheapestUnitCosts(*link.family->recipes, link.prices)[vendrel::calc::At(level)];
            const vendrel::calc::Exact base = units.cost.value_or(vendrel::calc::Exact(1000));
            // Between 50 and 150 percent of the cost: a base of 1000 gives 500 to 1500.
            const vendrel::calc::Exact around = base * Uniform(std::int64_t{50}, std::int64_t{150}) / 100;
            // Capped before the cast, so the result never exceeds kMaxPlanInput.
            return static_cast<std::int64_t>(std::min(around, vendrel::calc::Exact(kMaxPlanInput)));
        }
        }
    }

    void Change(PlanLink& link, int level)
    {
        const auto at = vendrel::calc::At(level);
        // Set first, because the owned and sell draws below may work from the new price.
        link.prices[at] = Chance(3) ? std::nullopt : std::optional<std::int64_t>(Value(link, level));
        link.owned[at] = Chance(3) ? 0 : Value(link, level);
        link.sell[at] = Chance(3) ? std::nullopt : std::optional<std::int64_t>(Value(link, level));
    }

    std::mt19937_64 random_;
};

// The fastest of three plans, in microseconds. The link is written to
// standard error first, so that a plan that never ends is known.
double Microseconds(const PlanLink& link)
{
    // Happens only when the variable is set, even to an empty value.
    if (std::getenv("PLAN_ADVERSARY_TRACE") != nullptr) {
        std::cerr << vendrel::calc::WritePlanLink(link) << std::endl;
    }
    // Built outside the timed part, so only MakePlan is measured.
    const vendrel::calc::PlanRequest request = vendrel::calc::RequestOf(link);
    double best = 0;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const vendrel::calc::Plan plan = vendrel::calc::MakePlan(request);
        const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        if (plan.family == nullptr) {
            std::abort();
        }
        // The first run replaces the initial 0, which would otherwise win every minimum: 120, 95,
        // 110 gives 95.
        best = run == 0 ? took.count() : std::min(best, took.count());
    }
    return best;
}

} // namespace

int Search(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 60;
    Adversary adversary(argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 1U);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::vector<std::pair<double, PlanLink>> slowest;
    std::size_t tried = 0;
    // The clock is read only between plans, so a slow plan runs on past the deadline.
    while (std::chrono::steady_clock::now() < end) {
        PlanLink link = adversary.Fresh();
        double time = Microseconds(link);
        ++tried;
        for (int step = 0; step < 200 && std::chrono::steady_clock::now() < end; ++step) {
            const PlanLink next = adversary.Mutated(link);
            const double took = Microseconds(next);
            ++tried;
            // Strictly slower: a tie keeps the current link.
            if (took > time) {
                link = next;
                time = took;
            }
        }
        slowest.emplace_back(time, link);
        std::sort(slowest.begin(), slowest.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        // The minimum keeps a shorter list from being padded with empty entries.
        slowest.resize(std::min<std::size_t>(slowest.size(), 10));
    }
    // Goes to standard error, leaving only the link lines on standard output.
    std::cerr << tried << " plans tried\n";
    for (const auto& [time, link] : slowest) {
        std::cout << vendrel::calc::WritePlanLink(link) << "  # " << time << " us\n";
    }
    return 0;
}

int main(int argc, char** argv)
{
    try {
        return Search(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "plan_adversary: " << error.what() << '\n';
        return 1;
    }
}
