// Times plans with owned items and sale values at every level, and prints
// the median, the 90th percentile and the slowest of each kind:
//
// - level-12 plans, budgets and orders made from pseudo-random inputs of its
//   own (a seed, so that runs compare): each input's bytes are read, round
//   and round, as the plan's numbers, each small or huge as a byte says, so
//   every input gives a different mix of magnitudes;
// - the hostile plans of a list of links (bench/hostile-plans.txt): the
//   slowest the adversarial search (plan_adversary) found and budgets that
//   once ran past their work limit.
//
//   plan_corpus_benchmark HOSTILE_LINKS [INPUTS [SEED]]

#include "vendrel/planner/Planner.h"
#include "vendrel/plantext/PlanLink.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class Numbers {
public:
    explicit Numbers(std::vector<unsigned char> bytes) : bytes_(std::move(bytes)) {}

    // A number from 0 to `high`: small or large, as the next byte says.
    std::int64_t Next(std::int64_t high)
    {
        std::uint64_t value = 0;
        for (int i = 0; i < 4; ++i) {
            value = value << 8 | Byte();
        }
        const bool small = (Byte() & 1) == 0;
        return static_cast<std::int64_t>(
            value % static_cast<std::uint64_t>((small ? std::min<std::int64_t>(high, 50) : high) + 1));
    }

private:
    unsigned char Byte()
    {
        const unsigned char byte = bytes_.empty() ? 0 : bytes_[next_ % bytes_.size()];
        ++next_;
        return byte;
    }

    std::vector<unsigned char> bytes_;
    std::size_t next_ = 0;
};

enum class Kind { Plan, Budget, Order };

vendrel::calc::PlanRequest RequestOf(const std::vector<unsigned char>& bytes, Kind kind)
{
    Numbers numbers(bytes);
    vendrel::calc::PlanRequest request;
    request.family = numbers.Next(1) == 0 ? &vendrel::calc::OrbFamily() : &vendrel::calc::StoneFamily();
    request.level = vendrel::calc::kMaxLevel;
    request.count = std::max<std::int64_t>(1, numbers.Next(vendrel::calc::kMaxPlanInput));
    for (std::size_t level = 1; level <= vendrel::calc::kMaxLevel; ++level) {
        request.prices[level] = numbers.Next(vendrel::calc::kMaxPlanInput);
        request.owned[level] = std::max<std::int64_t>(1, numbers.Next(vendrel::calc::kMaxPlanInput));
        request.sell[level] = numbers.Next(vendrel::calc::kMaxPlanInput);
    }
    if (kind == Kind::Budget) {
        request.budget = numbers.Next(vendrel::calc::kMaxPlanInput);
    }
    if (kind == Kind::Order) {
        request.wants = {{vendrel::calc::kMaxLevel, request.count},
                         {static_cast<int>(2 + numbers.Next(9)), numbers.Next(vendrel::calc::kMaxPlanInput)}};
    }
    return request;
}

// The fastest of a few runs (one for a plan slower than a second), in
// microseconds.
double TimeInProcess(const vendrel::calc::PlanRequest& request)
{
    double best = 0;
    for (int run = 0; run < 5 && best < 1e6; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const vendrel::calc::Plan plan = vendrel::calc::MakePlan(request);
        const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        if (plan.family != request.family) {
            std::cerr << "unexpected plan\n";
        }
        best = run == 0 ? took.count() : std::min(best, took.count());
    }
    return best;
}

// A plan may take far longer than any other, so each is timed in a child
// process given kCapSeconds; one that takes longer counts as infinitely slow.
constexpr int kCapSeconds = 10;

double MicrosecondsFor(const vendrel::calc::PlanRequest& request)
{
    int channel[2];
    if (pipe(channel) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const double took = TimeInProcess(request);
        const bool written = write(channel[1], &took, sizeof took) == static_cast<ssize_t>(sizeof took);
        _exit(written ? 0 : 1);
    }
    close(channel[1]);
    pollfd ready{channel[0], POLLIN, 0};
    double took = std::numeric_limits<double>::infinity();
    if (poll(&ready, 1, kCapSeconds * 1000) == 1 && read(channel[0], &took, sizeof took) != sizeof took) {
        took = std::numeric_limits<double>::infinity();
    }
    close(channel[0]);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return took;
}

// The request as a link, for bench/hostile-plans.txt.
std::string LinkOf(const vendrel::calc::PlanRequest& request)
{
    vendrel::calc::PlanLink link;
    link.family = request.family;
    link.level = request.level;
    link.count = request.count;
    link.budget = request.budget;
    link.valued = true;
    link.wants = request.wants;
    link.prices = request.prices;
    link.owned = request.owned;
    link.sell = request.sell;
    return vendrel::calc::WritePlanLink(link);
}

void Report(const std::string& what, std::vector<double> times)
{
    if (times.empty()) {
        std::cout << what << ": no inputs" << std::endl;
        return;
    }
    std::sort(times.begin(), times.end());
    const auto capped = std::count(times.begin(), times.end(), std::numeric_limits<double>::infinity());
    std::cout << what << ": " << times.size() << " inputs (" << capped << " over " << kCapSeconds << " s), median "
              << times[times.size() / 2] << " us, 90th percentile " << times[times.size() * 9 / 10] << " us, slowest "
              << times.back() << " us" << std::endl;
}

// `count` inputs of 64 to 160 bytes, as `seed` makes them.
std::vector<std::vector<unsigned char>> Inputs(std::size_t count, std::uint64_t seed)
{
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<std::size_t> length(64, 160);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<std::vector<unsigned char>> inputs(count);
    for (auto& input : inputs) {
        input.resize(length(random));
        for (unsigned char& b : input) {
            b = static_cast<unsigned char>(byte(random));
        }
    }
    return inputs;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 4) {
        std::cerr << "usage: plan_corpus_benchmark HOSTILE_LINKS [INPUTS [SEED]]\n";
        return 2;
    }
    const std::size_t count = argc > 2 ? std::stoul(argv[2]) : 2000;
    const std::uint64_t seed = argc > 3 ? std::stoull(argv[3]) : 1;
    const std::vector<std::vector<unsigned char>> inputs = Inputs(count, seed);
    const std::vector<std::pair<Kind, std::string>> kinds = {
        {Kind::Plan, "level-12 plans"}, {Kind::Budget, "level-12 budgets"}, {Kind::Order, "orders of two levels"}};
    for (const auto& [kind, what] : kinds) {
        std::vector<double> times;
        for (const auto& input : inputs) {
            const vendrel::calc::PlanRequest request = RequestOf(input, kind);
            times.push_back(MicrosecondsFor(request));
            if (times.back() > 16000) {
                std::cerr << "slower than a frame (" << times.back() << " us): " << LinkOf(request) << std::endl;
            }
        }
        Report(what, times);
    }

    std::ifstream hostile(argv[1]);
    std::vector<double> times;
    std::pair<double, std::string> slowest;
    for (std::string line; std::getline(hostile, line);) {
        if (line.empty() || line.starts_with("//")) {
            continue;
        }
        const auto link = vendrel::calc::ReadPlanLink(line);
        if (!link.link) {
            std::cerr << link.error << ": " << line << '\n';
            return 1;
        }
        times.push_back(MicrosecondsFor(vendrel::calc::RequestOf(*link.link)));
        slowest = std::max(slowest, std::pair<double, std::string>(times.back(), line));
    }
    Report("hostile plans", times);
    std::cout << "the slowest: " << slowest.second << '\n';
    return 0;
}
