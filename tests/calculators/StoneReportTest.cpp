/*
 * Checks the stone calculator's reports and the two unit tables behind them. Every level's report
 * is compared with one built from a reference table, for ordinary, zero, negative and extreme
 * inputs, and a few complete reports are also written out by hand. The last test ties the tables
 * together: the cost in level 1 stones must equal the cost in level 5 stones times the level 1
 * cost of a level 5 stone.
 */
#include "Listings.h"
#include "Recode.h"

#include "vendrel/calculators/StoneReport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using vendrel::calc::BuildStoneReport;
using vendrel::calc::Level5StoneUnits;
using vendrel::calc::StoneUnits;
using vendrel::test::ExpectedStoneReport;
using vendrel::test::kStoneTable;
using vendrel::test::StoneLevelRow;

// Turns the Windows-1251 lines into UTF-8 so that they can be compared with the literals here.
std::vector<std::string> DecodedStoneReport(std::int64_t p1, std::int64_t p5, std::int64_t n, int levelIndex)
{
    return vendrel::test::AnsiLinesToUtf8(BuildStoneReport(p1, p5, n, levelIndex));
}

// The price of a level 1 stone, the price of a level 5 stone and the number wanted, in the order
// BuildStoneReport takes them.
struct Inputs {
    std::int64_t p1;
    std::int64_t p5;
    std::int64_t n;
};

constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

class StoneReportLines : public testing::TestWithParam<Inputs> {};

TEST_P(StoneReportLines, EveryLevelMatchesTheTable)
{
    const Inputs in = GetParam();
    // The table carries its own level index, so its rows need not be in any particular order.
    for (const StoneLevelRow& row : kStoneTable) {
        EXPECT_EQ(DecodedStoneReport(in.p1, in.p5, in.n, row.levelIndex), ExpectedStoneReport(row, in.p1, in.p5, in.n))
            << "level index " << row.levelIndex;
    }
}

// The last entry mixes both 64-bit limits, so the costs must be worked out in a wider type.
INSTANTIATE_TEST_SUITE_P(Inputs, StoneReportLines,
                         testing::Values(Inputs{530, 60000, 1}, Inputs{530, 60000, 0}, Inputs{-530, 60000, 1},
                                         Inputs{530, -60000, -3}, Inputs{kInt32Max, kInt32Max, 1},
                                         Inputs{kInt32Max, kInt32Max, kInt32Max},
                                         Inputs{kInt32Min, kInt32Min, kInt32Min},
                                         Inputs{std::numeric_limits<std::int64_t>::max(),
                                                std::numeric_limits<std::int64_t>::min(),
                                                std::numeric_limits<std::int64_t>::min()}));

TEST(StoneReport, KnownFigures)
{
    struct Case {
        Inputs in;
        int levelIndex;
        std::vector<std::string> lines;
    };
    // Up to index 3 (level 5) the report has three lines; from index 4 two more give the cost in
    // level 5 stones. At index 4 that is 432 * 530 = 228960 against 4 * 60000 = 240000. At index
    // 10 the quantities are 7776000 and 72000, which differ by the factor 108, the level 1 cost of
    // a level 5 stone.
    const std::vector<Case> cases = {
        {{530, 60000, 1},
         0,
         {"Для получения 1 указанных камней:", "Необходимое кол-во камней 1ур = 3",
          "Стоимость камнями 1ур составит = 1590"}},
        {{530, 60000, 1},
         3,
         {"Для получения 1 указанных камней:", "Необходимое кол-во камней 1ур = 108",
          "Стоимость камнями 1ур составит = 57240"}},
        {{530, 60000, 1},
         4,
         {"Для получения 1 указанных камней:", "Необходимое кол-во камней 1ур = 432",
          "Стоимость камнями 1ур составит = 228960", "Необходимое кол-во камней 5ур = 4",
          "Стоимость камнями 5ур составит = 240000"}},
        {{530, 60000, 1},
         10,
         {"Для получения 1 указанных камней:", "Необходимое кол-во камней 1ур = 7776000",
          "Стоимость камнями 1ур составит = 4121280000", "Необходимое кол-во камней 5ур = 72000",
          "Стоимость камнями 5ур составит = 4320000000"}},
        {{kInt32Max, kInt32Max, 1},
         10,
         {"Для получения 1 указанных камней:", "Необходимое кол-во камней 1ур = 7776000",
          "Стоимость камнями 1ур составит = 16698832839072000", "Необходимое кол-во камней 5ур = 72000",
          "Стоимость камнями 5ур составит = 154618822584000"}},
        // Costs past the signed 64-bit range are exact, never wrapped.
        {{kInt32Max, kInt32Max, kInt32Max},
         10,
         {"Для получения 2147483647 указанных камней:", "Необходимое кол-во камней 1ур = 16698832839072000",
          "Стоимость камнями 1ур составит = 35860470445893702655584000",
          "Необходимое кол-во камней 5ур = 154618822584000",
          "Стоимость камнями 5ур составит = 332041393017534283848000"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodedStoneReport(c.in.p1, c.in.p5, c.in.n, c.levelIndex), c.lines) << "index " << c.levelIndex;
    }
}

TEST(StoneReport, LevelIndexOutsideTheTableGivesNoLines)
{
    // The last valid index is 10, for level 12; 11 is the first one past it.
    for (const int levelIndex : {-1, 11, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        EXPECT_TRUE(BuildStoneReport(530, 60000, 1, levelIndex).empty()) << levelIndex;
    }
}

TEST(StoneTables, UnitsFollowFromTheMergeRatios)
{
    for (const StoneLevelRow& row : kStoneTable) {
        // The unit tables are indexed by level and the first index stands for level 2: index 10
        // reads entry 12.
        const auto level = static_cast<std::size_t>(row.levelIndex) + 2;
        EXPECT_EQ(StoneUnits[level], row.levelOneUnits) << "level " << level;
        EXPECT_EQ(Level5StoneUnits[level], row.levelFiveUnits) << "level " << level;
        // A 0 means the row has no cost in level 5 stones. The product would then be 0 and could
        // not match the level 1 cost. Where there is one, level 12 for example gives 108 * 72000 =
        // 7776000.
        if (row.levelFiveUnits != 0) {
            EXPECT_EQ(StoneUnits[level], StoneUnits[5] * Level5StoneUnits[level]) << "level " << level;
        }
    }
}

} // namespace
