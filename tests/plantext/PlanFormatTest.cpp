/*
 * Pins the output of plans and cost tables as text, JSON and CSV, down to column widths, line ends
 * and the dash for a missing price. The plan tests build on SmallOrbPlan, alter the request, run
 * it through MakePlan and format the result; cost tables go through MakeCostTable and
 * FormatCostTable. The expected sums therefore depend on the planner as well as the formatter, so
 * a change in recipes or in how a plan is chosen shows up here too.
 */
#include "vendrel/plantext/PlanFormat.h"
#include "vendrel/plantext/PlanText.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace {

using vendrel::calc::Exact;
using vendrel::calc::FormatCostTable;
using vendrel::calc::FormatPlan;
using vendrel::calc::MakePlan;
using vendrel::calc::OutputFormat;
using vendrel::calc::PlanRequest;
using vendrel::calc::Prices;

// Two level-3 orbs with one level-1 orb in hand. Each level-3 merge takes two of level 1 and two
// of level 2. Buying level 2 at 3 000 beats merging it from level-1 orbs worth 4 000, so the plan
// buys it.
PlanRequest SmallOrbPlan()
{
    PlanRequest request{&vendrel::calc::OrbFamily(), 3, 2, {}, {}, {}, std::nullopt, {}};
    request.prices[1] = 1000;
    request.prices[2] = 3000;
    request.owned[1] = 1;
    return request;
}

TEST(PlanFormat, GroupsThousands)
{
    // The minus sign does not count as a digit: -400 stays whole and -4 000 gets one separator.
    // The last product starts from an Exact because its value does not fit in 64 bits.
    const std::vector<std::pair<Exact, std::string>> cases = {
        {0, "0"},
        {999, "999"},
        {1000, "1 000"},
        {-4000, "-4 000"},
        {-400, "-400"},
        {123456789, "123 456 789"},
        {Exact(2147483647) * 2147483647 * 7776000, "35 860 470 445 893 702 655 584 000"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(vendrel::calc::GroupThousands(value), text);
    }
}

TEST(PlanFormat, TextForAPerson)
{
    // Two merges need four of each lower level, and one level-1 orb is in hand, so the purchases
    // are 3 × 1 000 + 4 × 3 000 = 15 000. The route from level 1 counts 20 orbs at 1 000 and takes
    // nothing off for the owned one.
    EXPECT_EQ(FormatPlan(MakePlan(SmallOrbPlan()), OutputFormat::Text),
              "Шары дракона, 3 уровень: нужно 2 шт.\n"
              "\n"
              "Уровень   Цена  Есть  Из своих  Купить  Собрать  Останется\n"
              "      1  1 000     1         1       3        0          0\n"
              "      2  3 000     0         0       4        0          0\n"
              "      3      —     0         0       0        2          0\n"
              "\n"
              "Объединения, по порядку:\n"
              "  1. Собрать 2 шт. 3 уровня: уйдёт 4 шт. 1 уровня и 4 шт. 2 уровня.\n"
              "\n"
              "Список покупок:\n"
              "  1 уровень: 3 шт. по 1 000 = 3 000\n"
              "  2 уровень: 4 шт. по 3 000 = 12 000\n"
              "\n"
              "Итого: 15 000\n"
              "Всё из 1 уровня: 20 000\n"
              "Экономия: 5 000\n");
}

// Owned items above the wanted level cannot go into the plan; the text says
// so rather than leaving them out without a word.
TEST(PlanFormat, TextNamesOwnedItemsAboveTheWantedLevel)
{
    PlanRequest request = SmallOrbPlan();
    // Taken before the extra items are added, so the comparison shows that they add one line and
    // change no row or sum.
    const std::string without = FormatPlan(MakePlan(request), OutputFormat::Text);
    request.owned[5] = 2;
    request.owned[12] = 1;
    EXPECT_EQ(FormatPlan(MakePlan(request), OutputFormat::Text),
              without + "Свои предметы выше 3 уровня в план не входят: 2 шт. 5 уровня и 1 шт. 12 уровня.\n");
}

TEST(PlanFormat, TextWithSaleValuesAndABudget)
{
    // The budget is cash: the five owned level-1 orbs cost no money, so
    // 20 000 makes four orbs (19 000 in purchases), though with the owned
    // items at their sale value the plan weighs 23 000.
    PlanRequest request = SmallOrbPlan();
    request.budget = 20000;
    request.owned[1] = 5;
    request.owned[3] = 1;
    request.sell[1] = 800;
    // One orb is owned and three are merged from six of each lower level; a fifth orb would raise
    // the purchases to 27 000. The saving takes off the purchases and the owned items at sale
    // value: 40 000 - 19 000 - 4 000 = 17 000.
    EXPECT_EQ(FormatPlan(MakePlan(request), OutputFormat::Text),
              "Шары дракона, 3 уровень: на бюджет 20 000 хватит на 4 шт.\n"
              "\n"
              "Уровень   Цена  Продать за  Есть  Из своих  Купить  Собрать  Останется\n"
              "      1  1 000         800     5         5       1        0          0\n"
              "      2  3 000           —     0         0       6        0          0\n"
              "      3      —           —     1         1       0        3          0\n"
              "\n"
              "Объединения, по порядку:\n"
              "  1. Собрать 3 шт. 3 уровня: уйдёт 6 шт. 1 уровня и 6 шт. 2 уровня.\n"
              "\n"
              "Список покупок:\n"
              "  1 уровень: 1 шт. по 1 000 = 1 000\n"
              "  2 уровень: 6 шт. по 3 000 = 18 000\n"
              "\n"
              "Итого: 19 000\n"
              "Свои предметы по цене продажи: 4 000\n"
              "Всё из 1 уровня: 40 000\n"
              "Экономия: 17 000\n");
}

TEST(PlanFormat, ShortageNamesTheLevelAndTheCount)
{
    EXPECT_EQ(vendrel::calc::ShortageMessage({1, Exact(1234567)}),
              "Плана нет: не хватает 1 234 567 шт. 1 уровня, а у 1 уровня нет цены.");
}

TEST(PlanFormat, JsonCarriesEveryFieldWithFiguresAsStrings)
{
    const auto json = nlohmann::json::parse(FormatPlan(MakePlan(SmallOrbPlan()), OutputFormat::Json));
    EXPECT_EQ(json["family"], "orb");
    EXPECT_EQ(json["level"], 3);
    EXPECT_EQ(json["count"], "2");
    // Stops the test on a wrong size, because indexing a const array past its end is undefined.
    ASSERT_EQ(json["levels"].size(), 3u);
    EXPECT_EQ(json["levels"][0],
              nlohmann::json::parse(R"({"level":1,"price":"1000","owned":"1","used":"1","bought":"3","merged":"0",
                                     "sell":null,"left":"0","wanted":"0"})"));
    EXPECT_EQ(json["levels"][2]["wanted"], "2");
    EXPECT_EQ(json["wants"], nlohmann::json::parse(R"([{"level":3,"count":"2"}])"));
    EXPECT_TRUE(json["levels"][2]["price"].is_null());
    EXPECT_EQ(json["steps"],
              nlohmann::json::parse(
                  R"([{"level":3,"merges":"2","consumes":[{"level":1,"count":"4"},{"level":2,"count":"4"}]}])"));
    EXPECT_EQ(json["shopping"], nlohmann::json::parse(R"([{"level":1,"count":"3","price":"1000","cost":"3000"},
                                                          {"level":2,"count":"4","price":"3000","cost":"12000"}])"));
    EXPECT_EQ(json["total"], "15000");
    EXPECT_EQ(json["owned_cost"], "0");
    EXPECT_FALSE(json.contains("budget"));
    EXPECT_EQ(json["references"], nlohmann::json::parse(R"([{"route":"level-1","cost":"20000"}])"));
    EXPECT_EQ(json["saving"], "5000");

    PlanRequest valued = SmallOrbPlan();
    valued.owned[1] = 7;
    valued.sell[1] = 900;
    // Five orbs take ten of each lower level: 3 × 1 000 + 10 × 3 000 = 33 000, plus seven owned at
    // 900, or 6 300. A sixth would need 41 000 in cash. The five replaces the count of two in the
    // request.
    valued.budget = 40000;
    const auto budgeted = nlohmann::json::parse(FormatPlan(MakePlan(valued), OutputFormat::Json));
    EXPECT_EQ(budgeted["budget"], "40000");
    EXPECT_EQ(budgeted["count"], "5");
    EXPECT_EQ(budgeted["levels"][0]["sell"], "900");
    EXPECT_EQ(budgeted["levels"][0]["left"], "0");
    EXPECT_EQ(budgeted["owned_cost"], "6300");
    EXPECT_EQ(budgeted["total"], "33000");
    EXPECT_EQ(budgeted["saving"], "10700") << "the level-1 route less the purchases and the owned items used";

    // A count of zero needs no items, so a plan exists without a single price. With no route to
    // compare against, the saving is null rather than zero.
    PlanRequest unpriced{&vendrel::calc::StoneFamily(), 2, 0, {}, {}, {}, std::nullopt, {}};
    const auto empty = nlohmann::json::parse(FormatPlan(MakePlan(unpriced), OutputFormat::Json));
    EXPECT_TRUE(empty["saving"].is_null());
    EXPECT_TRUE(empty["references"].empty());
}

TEST(PlanFormat, CsvIsOneRecordPerPurchase)
{
    // Level 3 is merged, not bought, so it gets no record; without a sale value the sell field
    // stays empty.
    EXPECT_EQ(FormatPlan(MakePlan(SmallOrbPlan()), OutputFormat::Csv),
              "level,count,price,cost,sell,left\r\n1,3,1000,3000,,0\r\n2,4,3000,12000,,0\r\n");
    PlanRequest valued = SmallOrbPlan();
    valued.owned[2] = 9;
    // An owned level-2 orb is now worth more than the 3 000 a new one costs, so the plan buys four
    // and leaves all nine.
    valued.sell[2] = 3001;
    EXPECT_EQ(FormatPlan(MakePlan(valued), OutputFormat::Csv),
              "level,count,price,cost,sell,left\r\n1,3,1000,3000,,0\r\n2,4,3000,12000,3001,9\r\n");
}

TEST(PlanFormat, CostTableInEveryFormat)
{
    Prices prices{};
    prices[1] = 530;
    prices[5] = 50000;
    const auto table = vendrel::calc::MakeCostTable(vendrel::calc::StoneFamily(), prices);

    const auto json = nlohmann::json::parse(FormatCostTable(table, OutputFormat::Json));
    EXPECT_EQ(json["family"], "stone");
    EXPECT_EQ(json["level5_break_even"], "57240");
    ASSERT_EQ(json["rows"].size(), 11u);
    // Rows start at level 2, so row 3 is level 5 and row 10 is level 12. The level-1 route takes
    // 108 stones: 108 × 530 = 57 240, above the price of 50 000, so buying wins.
    EXPECT_EQ(json["rows"][3], nlohmann::json::parse(R"({"level":5,"unit_cost":"50000","source":"buy",
                                                         "level1_route":"57240","level5_route":null})"));
    EXPECT_EQ(json["rows"][10]["level5_route"], "3600000000");

    const std::string csv = FormatCostTable(table, OutputFormat::Csv);
    EXPECT_TRUE(csv.starts_with("level,unit_cost,source,level1_route,level5_route\r\n2,1590,merge,1590,\r\n")) << csv;
    EXPECT_TRUE(csv.ends_with("\r\n12,3600000000,merge,4121280000,3600000000\r\n")) << csv;

    const std::string text = FormatCostTable(table, OutputFormat::Text);
    EXPECT_NE(text.find("5 уровень выгоднее купить, чем собрать, при цене до 57 240 включительно."), std::string::npos)
        << text;

    const auto orb = nlohmann::json::parse(
        FormatCostTable(vendrel::calc::MakeCostTable(vendrel::calc::OrbFamily(), Prices{}), OutputFormat::Json));
    // The break-even key is left out altogether, while the row fields stay and hold null.
    EXPECT_FALSE(orb.contains("level5_break_even"));
    EXPECT_TRUE(orb["rows"][0]["unit_cost"].is_null());
    EXPECT_TRUE(orb["rows"][0]["source"].is_null());
    EXPECT_TRUE(orb["rows"][10]["level5_route"].is_null());
}

// The forms show an order's wanted counts beside the level; the text keeps
// its columns.
TEST(PlanFormat, LevelTableOfAnOrder)
{
    PlanRequest request = SmallOrbPlan();
    request.wants = {{2, 1}, {3, 2}};
    const auto plan = MakePlan(request);
    const auto table = vendrel::calc::LevelTableOf(plan, " ", true);
    EXPECT_EQ(table.titles, (std::vector<std::string>{"Уровень", "Нужно", "Цена", "Есть", "Из своих", "Купить",
                                                      "Собрать", "Останется"}));
    ASSERT_EQ(table.rows.size(), 3U);
    // Rows start at level 1, so row 1 is level 2. The wanted count takes column 1 and moves the
    // price to column 2.
    EXPECT_EQ(table.rows[1][1], "1");
    EXPECT_EQ(table.rows[2][1], "2");
    EXPECT_EQ(table.rows[2][2], "—");
    EXPECT_EQ(vendrel::calc::LevelTableOf(plan, " ", false).titles.size(), 7U);
}

} // namespace
