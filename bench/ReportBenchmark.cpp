// Building each report, by level; plans and cost tables at level 12; and
// the field conversion.

#include "vendrel/calculators/OrbReport.h"
#include "vendrel/calculators/StoneReport.h"
#include "vendrel/planner/Planner.h"
#include "vendrel/plantext/PlanFormat.h"
#include "vendrel/platform/StrToInt.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <limits>

namespace {

void BM_OrbReport(benchmark::State& state)
{
    const auto levelIndex = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(vendrel::calc::BuildOrbReport(1000, 3, levelIndex));
    }
}
BENCHMARK(BM_OrbReport)->DenseRange(0, 10);

// Totals past the 64-bit range take the wide path.
void BM_OrbReportWideTotal(benchmark::State& state)
{
    constexpr std::int64_t kLarge = std::numeric_limits<std::int32_t>::max();
    for (auto _ : state) {
        benchmark::DoNotOptimize(vendrel::calc::BuildOrbReport(kLarge, kLarge, 10));
    }
}
BENCHMARK(BM_OrbReportWideTotal);

void BM_StoneReport(benchmark::State& state)
{
    const auto levelIndex = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(vendrel::calc::BuildStoneReport(530, 60000, 1, levelIndex));
    }
}
BENCHMARK(BM_StoneReport)->DenseRange(0, 10);

// A level-12 plan with every level priced, so that some are bought and some
// merged, and a few owned items; the family is the benchmark's argument.
vendrel::calc::PlanRequest Level12Request(std::int64_t family)
{
    vendrel::calc::PlanRequest request;
    request.family = family == 0 ? &vendrel::calc::OrbFamily() : &vendrel::calc::StoneFamily();
    request.level = 12;
    request.count = 2147483647;
    for (std::size_t level = 1; level <= 12; ++level) {
        request.prices[level] = static_cast<std::int64_t>(level * level * level * 1000);
    }
    request.owned[7] = 3;
    request.owned[3] = 100;
    return request;
}

void BM_Plan(benchmark::State& state)
{
    const auto request = Level12Request(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(vendrel::calc::MakePlan(request));
    }
}
BENCHMARK(BM_Plan)->Arg(0)->Arg(1);

// The same with owned items at every level, valued at about half the
// market price, and a player's count.
void BM_PlanOwnedEverywhere(benchmark::State& state)
{
    auto request = Level12Request(state.range(0));
    request.count = 25;
    for (std::size_t level = 1; level <= 12; ++level) {
        request.owned[level] = static_cast<std::int64_t>(level % 4 + 2);
        request.sell[level] = *request.prices[level] / 2;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(vendrel::calc::MakePlan(request));
    }
}
BENCHMARK(BM_PlanOwnedEverywhere)->Arg(0)->Arg(1);

void BM_PlanAsJson(benchmark::State& state)
{
    const auto request = Level12Request(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            vendrel::calc::FormatPlan(vendrel::calc::MakePlan(request), vendrel::calc::OutputFormat::Json));
    }
}
BENCHMARK(BM_PlanAsJson)->Arg(0)->Arg(1);

void BM_CostTable(benchmark::State& state)
{
    const auto request = Level12Request(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(vendrel::calc::MakeCostTable(*request.family, request.prices));
    }
}
BENCHMARK(BM_CostTable)->Arg(0)->Arg(1);

void BM_StrToInt(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(vendrel::platform::StrToInt("2147483647"));
    }
}
BENCHMARK(BM_StrToInt);

} // namespace

BENCHMARK_MAIN();
