// Building each report, by level; and the field conversion.

#include "vendrel/calc/OrbReport.h"
#include "vendrel/calc/StoneReport.h"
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

void BM_StrToInt(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(vendrel::platform::StrToInt("2147483647"));
    }
}
BENCHMARK(BM_StrToInt);

} // namespace

BENCHMARK_MAIN();
