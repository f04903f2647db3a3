// Builds both reports from any 64-bit inputs and any level index, and checks
// every line against the listings, whose numbers are worked out exactly on
// decimal strings: the line count per level, every text fragment, and every
// number, past the 64-bit range included.

#include "Listings.h"
#include "Recode.h"
#include "ReportTemplate.h"

#include "vendrel/calculators/OrbReport.h"
#include "vendrel/calculators/StoneReport.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void CheckOrb(std::int64_t price, std::int64_t count, std::int32_t levelIndex)
{
    const auto lines = vendrel::test::AnsiLinesToUtf8(vendrel::calc::BuildOrbReport(price, count, levelIndex));
    const auto listing = vendrel::test::kOrbListings.find(levelIndex);
    const std::vector<std::string> expected = listing == vendrel::test::kOrbListings.end()
                                                  ? std::vector<std::string>{}
                                                  : vendrel::test::ExpandReport(listing->second, price, count);
    if (lines != expected) {
        std::abort();
    }
}

void CheckStone(std::int64_t p1, std::int64_t p5, std::int64_t count, std::int32_t levelIndex)
{
    const auto lines = vendrel::test::AnsiLinesToUtf8(vendrel::calc::BuildStoneReport(p1, p5, count, levelIndex));
    std::vector<std::string> expected;
    for (const auto& row : vendrel::test::kStoneTable) {
        if (row.levelIndex == levelIndex) {
            expected = vendrel::test::ExpectedStoneReport(row, p1, p5, count);
        }
    }
    if (lines != expected) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const auto a = input.ConsumeIntegral<std::int64_t>();
    const auto b = input.ConsumeIntegral<std::int64_t>();
    const auto c = input.ConsumeIntegral<std::int64_t>();
    // Mostly valid level indexes, sometimes anything.
    const auto levelIndex = input.ConsumeBool() ? input.ConsumeIntegralInRange<std::int32_t>(-1, 11)
                                                : input.ConsumeIntegral<std::int32_t>();
    CheckOrb(a, b, levelIndex);
    CheckStone(a, b, c, levelIndex);
    return 0;
}
