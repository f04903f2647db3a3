/*
 * Checks the orb calculator at two levels: the finished report lines and the tables they are
 * computed from. Whole reports are compared with pattern listings expanded for many prices and
 * counts, while a set of worked examples pins single figures without the listings. The table tests
 * then compare the unit costs and the per-target plans with literal numbers. Reports come back in
 * Windows-1251, so most comparisons decode them to UTF-8 first.
 */
#include "Listings.h"
#include "Recode.h"
#include "ReportTemplate.h"

#include "vendrel/calculators/OrbReport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

using vendrel::calc::BuildOrbReport;
using vendrel::calc::OrbPlan;
using vendrel::calc::OrbUnits;
using vendrel::test::ExpandReport;
using vendrel::test::kOrbListings;

// Decoding lets the expected texts be written as ordinary UTF-8 literals; BytesAreWindows1251
// covers the undecoded bytes.
std::vector<std::string> DecodedOrbReport(std::int64_t price, std::int64_t count, int levelIndex)
{
    return vendrel::test::AnsiLinesToUtf8(BuildOrbReport(price, count, levelIndex));
}

struct Inputs {
    std::int64_t price;
    std::int64_t count;
};

// The 32-bit limits are held as 64-bit values so that they fit Inputs and the report's arguments
// directly.
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();

class OrbReportListing : public testing::TestWithParam<Inputs> {};

TEST_P(OrbReportListing, EveryLevelMatchesItsListing)
{
    const Inputs inputs = GetParam();
    // One input pair runs through every listed level, so a failure names the level index as well
    // as the parameter.
    for (const auto& [levelIndex, patterns] : kOrbListings) {
        EXPECT_EQ(DecodedOrbReport(inputs.price, inputs.count, levelIndex),
                  ExpandReport(patterns, inputs.price, inputs.count))
            << "level index " << levelIndex;
    }
}

// Zero and negative inputs are part of the contract and are calculated like others. The 64-bit
// limits give products that no 64-bit integer can hold.
INSTANTIATE_TEST_SUITE_P(Inputs, OrbReportListing,
                         testing::Values(Inputs{1000, 1}, Inputs{1000, 3}, Inputs{1000, 0}, Inputs{0, 7},
                                         Inputs{-250, -2}, Inputs{kInt32Max, 1}, Inputs{kInt32Max, kInt32Max},
                                         Inputs{kInt32Min, kInt32Min}, Inputs{kInt32Min, kInt32Max},
                                         Inputs{kInt64Max, kInt64Min}, Inputs{kInt64Min, kInt64Min}));

TEST(OrbReport, LevelIndexOutsideTheTableGivesNoLines)
{
    // Indexes run from 0 (level 2) to 10 (level 12), so -1 and 11 are the nearest ones outside.
    for (const int levelIndex : {-1, 11, 12, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        EXPECT_TRUE(BuildOrbReport(1000, 1, levelIndex).empty()) << levelIndex;
    }
}

TEST(OrbReport, BytesAreWindows1251)
{
    const auto lines = BuildOrbReport(1000, 3, 0);
    // A fatal check, since lines[2] below must not be read from a shorter report.
    ASSERT_EQ(lines.size(), 4U);
    // One level 2 orb takes 4 of level 1, so a count of 3 needs 3 * 4 = 12.
    EXPECT_EQ(lines[2], vendrel::test::Utf8ToAnsi("Объединяем 12 (1 уровня) в 3 (2 уровня)"));
}

// Worked examples that pin single figures, independent of the listings.
TEST(OrbReport, KnownFigures)
{
    struct Case {
        std::int64_t price;
        std::int64_t count;
        int levelIndex;
        std::size_t line;
        std::string text;
    };
    // The line number counts from 0. At index 10 one orb costs 4645 of level 1, so a price of 1000
    // gives 4645000. At index 3 (level 5) each orb needs 2 of level 4 holding 60 of level 1, so a
    // count of 3 shows 6 and 180.
    const std::vector<Case> cases = {
        {1000, 1, 0, 3, "Общая стоимость = 4000"},
        {1000, 1, 10, 1, "Необходимое кол-во камней 1ур = 4645"},
        {1000, 1, 10, 14, "Общая стоимость = 4645000"},
        {kInt32Max, 1, 10, 14, "Общая стоимость = 9975061540315"},
        {1000, -2, 0, 1, "Необходимое кол-во камней 1ур = -8"},
        {1000, 3, 3, 5, "Затем собираем 6 шар(а/ов) 4 уровня. Использовали 180 шаров 1 уровня"},
        {1, kInt32Max, 10, 5,
         "Затем собираем 319975063403 шар(а/ов) 4 уровня. Использовали 9975061540315 шаров 1 уровня"},
        {1, 1, 10, 2, "Для сбора нужно 1 (9 уровня), 1 (10 уровня) и 1 (11 уровня)."},
        // Totals past the signed 64-bit range are exact, never wrapped.
        {kInt32Max, kInt32Max, 10, 14, "Общая стоимость = 21421281535645093728805"},
        {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min(), 10, 14,
         "Общая стоимость = -395152898586939790654001199768950401925120"},
        {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::min(), 0, 1,
         "Необходимое кол-во камней 1ур = -36893488147419103232"},
    };
    for (const Case& c : cases) {
        const auto lines = DecodedOrbReport(c.price, c.count, c.levelIndex);
        ASSERT_LT(c.line, lines.size());
        EXPECT_EQ(lines[c.line], c.text) << "P=" << c.price << " N=" << c.count << " index " << c.levelIndex;
    }
}

TEST(OrbTables, UnitsFollowFromTheRecipes)
{
    // Each cost is the sum of the parts: level 3 takes 2 of level 1 and 2 of level 2, 2 + 8 = 10,
    // and level 12 takes one each of levels 9, 10 and 11, 750 + 1370 + 2525 = 4645.
    const std::vector<std::int64_t> expected = {1, 4, 10, 25, 60, 130, 215, 405, 750, 1370, 2525, 4645};
    // OrbUnits is indexed by the level itself, the expected list from 0, hence the shift by one.
    for (std::size_t level = 1; level <= 12; ++level) {
        EXPECT_EQ(OrbUnits[level], expected[level - 1]) << "level " << level;
    }
}

TEST(OrbTables, PlanCountsFollowFromTheRecipes)
{
    // Per target level: D(2)..D(T), then U(2), U(3), U(4) where they exist.
    struct Row {
        int target;
        std::vector<std::int64_t> made;
        std::vector<std::int64_t> levelOneUsed;
    };
    // For target 5, 12 orbs of level 2 use 12 * 4 = 48 of level 1. The 5 of level 3 add 2 each,
    // making 58, and the 2 of level 4 add 1 each, making 60. Higher levels take no level 1 orbs
    // directly, so the running total ends at U(4).
    const std::vector<Row> rows = {
        {2, {1}, {4}},
        {3, {2, 1}, {8, 10}},
        {4, {5, 2, 1}, {20, 24, 25}},
        {5, {12, 5, 2, 1}, {48, 58, 60}},
        {6, {26, 11, 4, 2, 1}, {104, 126, 130}},
        {7, {43, 18, 7, 3, 1, 1}, {172, 208, 215}},
        {8, {81, 34, 13, 6, 2, 1, 1}, {324, 392, 405}},
        {9, {150, 63, 24, 11, 4, 2, 1, 1}, {600, 726, 750}},
        {10, {274, 115, 44, 20, 7, 4, 2, 1, 1}, {1096, 1326, 1370}},
        {11, {505, 212, 81, 37, 13, 7, 4, 2, 1, 1}, {2020, 2444, 2525}},
        {12, {929, 390, 149, 68, 24, 13, 7, 4, 2, 1, 1}, {3716, 4496, 4645}},
    };
    for (const Row& row : rows) {
        const auto plan = OrbPlan(row.target);
        // Both lists start at level 2, so element i belongs to plan index i + 2.
        for (std::size_t i = 0; i < row.made.size(); ++i) {
            EXPECT_EQ(plan.made[i + 2], row.made[i]) << "T=" << row.target << " D(" << i + 2 << ")";
        }
        for (std::size_t i = 0; i < row.levelOneUsed.size(); ++i) {
            EXPECT_EQ(plan.levelOneUsed[i + 2], row.levelOneUsed[i]) << "T=" << row.target << " U(" << i + 2 << ")";
        }
        EXPECT_EQ(plan.made[1], OrbUnits[static_cast<std::size_t>(row.target)]) << "D(1) is L_T";
        // Holds for targets above 4 too, where the rows list no U(T): the entry at the target must
        // still be the full cost.
        EXPECT_EQ(plan.levelOneUsed[static_cast<std::size_t>(row.target)],
                  OrbUnits[static_cast<std::size_t>(row.target)]);
    }
}

} // namespace
