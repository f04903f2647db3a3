/*
 * Runs the driver's plan and table commands with argument lists and checks the exit code, the
 * output and the error text. Expected output for good input comes mostly from the library: the
 * same request is built in code, planned or tabulated there and formatted, so the driver has to
 * match it byte for byte. A few CSV rows and JSON values are spelled out, which pins the numbers
 * as well. The cases show three exit codes: 0 for a result, 1 for a plan that cannot be made and 2
 * for wrong usage, where the last two leave the output empty and explain themselves in the error
 * text.
 */
#include "DriverRun.h"

#include "vendrel/plantext/PlanFormat.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using vendrel::test::DriverCase;
using vendrel::test::ExpectRun;
using vendrel::test::RunDriver;

// The request that kStoneArgs spells as arguments. The two must change together, because the tests
// compare the driver's output for the arguments with the library's plan for this request.
vendrel::calc::PlanRequest StoneRequest()
{
    vendrel::calc::PlanRequest request{&vendrel::calc::StoneFamily(), 12, 1, {}, {}, {}, std::nullopt, {}};
    // Prices and owned counts are indexed by the level itself, so index 1 is level 1.
    request.prices[1] = 530;
    request.prices[5] = 50000;
    request.owned[11] = 2;
    request.owned[3] = 7;
    return request;
}

// Prices and owned counts are interleaved and out of level order, so the result must not depend on
// the order of options. The last item joins option and value: only its first equals sign ends the
// option name, and the rest, 3=7, is the value.
const std::vector<std::string> kStoneArgs = {"plan",  "stone",  "--level", "12",      "--count", "1",         "--price",
                                             "1=530", "--have", "11=2",    "--price", "5=50000", "--have=3=7"};

// Takes the arguments by value and extends that copy, so kStoneArgs stays the same for the next
// case.
std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more)
{
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

TEST(PlanCommand, PrintsThePlanInEachFormat)
{
    // Text and JSON expectations come from this plan. The CSV ones are literal: 45 × 530 = 23850
    // and 47999 × 50000 = 2399950000, with CRLF line ends. With a sale value of 4000 for level 3,
    // the seven owned stones are worth 28000, more than the 26150 they save as material, so the
    // plan buys 48000 level-5 stones instead. A count of 0 needs no prices and prints just the
    // header row.
    const auto plan = vendrel::calc::MakePlan(StoneRequest());
    using vendrel::calc::OutputFormat;
    const std::vector<DriverCase> cases = {
        {kStoneArgs, 0, FormatPlan(plan, OutputFormat::Text), ""},
        {With(kStoneArgs, {"--format", "text"}), 0, FormatPlan(plan, OutputFormat::Text), ""},
        {With(kStoneArgs, {"--format", "json"}), 0, FormatPlan(plan, OutputFormat::Json), ""},
        {With(kStoneArgs, {"--format=csv"}), 0,
         "level,count,price,cost,sell,left\r\n1,45,530,23850,,0\r\n5,47999,50000,2399950000,,0\r\n", ""},
        {With(kStoneArgs, {"--format=csv", "--sell", "3=4000"}), 0,
         "level,count,price,cost,sell,left\r\n5,48000,50000,2400000000,,0\r\n", ""},
        {{"plan", "orb", "--count", "0", "--level", "12", "--format", "csv"},
         0,
         "level,count,price,cost,sell,left\r\n",
         ""},
    };
    for (const auto& c : cases) {
        ExpectRun(c);
    }
}

TEST(PlanCommand, JsonIsForScripts)
{
    const auto result = RunDriver(With(kStoneArgs, {"--format", "json"}));
    // Stops here with the driver's error text, since parsing output that is not JSON would throw
    // and hide the cause.
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto json = nlohmann::json::parse(result.out);
    for (const char* field :
         {"family", "level", "count", "levels", "steps", "shopping", "total", "owned_cost", "references", "saving"}) {
        EXPECT_TRUE(json.contains(field)) << field;
    }
    EXPECT_EQ(json["family"], "stone");
    // The level is a JSON number, while amounts and counts are strings, so the expected values
    // below need their quotes to compare equal.
    EXPECT_EQ(json["level"], 12);
    EXPECT_FALSE(json.contains("budget"));
    // The seven owned level-3 stones and 45 bought level-1 stones make one
    // level-5 stone for 23 850 instead of 50 000.
    EXPECT_EQ(json["total"], "2399973850");
    EXPECT_EQ(json["owned_cost"], "0");
    // The levels array starts at level 1, so index 10 is level 11 and index 2 is level 3.
    EXPECT_EQ(json["levels"][10]["used"], "2");
    EXPECT_EQ(json["levels"][2]["used"], "7");
    EXPECT_EQ(json["levels"][2]["left"], "0");
    // Without a sale value the field is present and null rather than left out.
    EXPECT_EQ(json["levels"][2]["sell"], nullptr);
    // The reference route buys level-5 stones alone and ignores what is owned: 72000 × 50000 =
    // 3600000000. The saving is that sum less the total, 3600000000 - 2399973850 = 1200026150.
    EXPECT_EQ(json["references"][1], nlohmann::json::parse(R"({"route":"level-5","cost":"3600000000"})"));
    EXPECT_EQ(json["saving"], "1200026150");
}

TEST(PlanCommand, AnImpossiblePlanSaysWhatIsMissing)
{
    // The message is the same plain text in each format, and nothing is printed as output, so a
    // script reading JSON or CSV gets no half-made document. A price for level 2 alone is not
    // enough here: five level-1 pieces are still missing.
    for (const char* format : {"text", "json", "csv"}) {
        ExpectRun({{"plan", "orb", "--level", "4", "--count", "1", "--price", "2=5000", "--format", format},
                   1,
                   "",
                   "Плана нет: не хватает 5 шт. 1 уровня, а у 1 уровня нет цены.\n"});
    }
}

TEST(TableCommand, PrintsTheTableInEachFormat)
{
    // Value-initialised and then filled for level 1 only, to match the single --price in the
    // arguments below.
    vendrel::calc::Prices prices{};
    prices[1] = 1000;
    const auto table = vendrel::calc::MakeCostTable(vendrel::calc::OrbFamily(), prices);
    using vendrel::calc::OutputFormat;
    const std::vector<DriverCase> cases = {
        {{"table", "orb", "--price", "1=1000"}, 0, FormatCostTable(table, OutputFormat::Text), ""},
        {{"table", "orb", "--price", "1=1000", "--format", "json"}, 0, FormatCostTable(table, OutputFormat::Json), ""},
        {{"table", "orb", "--format", "csv", "--price", "1=1000"}, 0, FormatCostTable(table, OutputFormat::Csv), ""},
    };
    for (const auto& c : cases) {
        ExpectRun(c);
    }
    const auto stone = RunDriver({"table", "stone", "--price", "1=530", "--format", "json"});
    // One level-5 stone takes 108 level-1 stones, so at 530 apiece the break-even price is 108 ×
    // 530 = 57240.
    EXPECT_EQ(nlohmann::json::parse(stone.out)["level5_break_even"], "57240");
}

TEST(PlanCommand, UsageErrorsNameTheOptionAndTheValue)
{
    // Despite its name this is the program prefix that starts each expected message.
    const std::string plan = "vendrel-calc: ";
    // Counts, prices, budgets and sale values share this range, whose top is the largest signed
    // 32-bit value. The case with 2147483648 is one past it.
    const std::string digits = "plain decimal digits from 0 to 2147483647";
    // Levels to be made start at 2, whereas the level in a price may be 1, which is why the
    // --price messages spell out their own range.
    const std::string levels = "plain decimal digits from 2 to 12";
    // A request that lacks only its count or budget, so that the argument added by a case is the
    // one thing wrong with it.
    const std::vector<std::string> base = {"plan", "orb", "--level", "3"};
    // Messages quote the value as typed, blanks and signs included. Duplicates are found by
    // number, not by spelling: 02 repeats level 2 and 07 repeats level 7. In the link with both
    // p13=1 and l=13, the message is about l=13 although p13 comes first.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {With(base, {"--count", "+1"}), "--count: the count must be " + digits + ", got '+1'"},
        {With(base, {"--count", "0x10"}), "--count: the count must be " + digits + ", got '0x10'"},
        {With(base, {"--count", " 1"}), "--count: the count must be " + digits + ", got ' 1'"},
        {With(base, {"--count", "2147483648"}), "--count: the count must be " + digits + ", got '2147483648'"},
        {With(base, {"--count", "1", "--price", "1=-5"}), "--price: the price must be " + digits + ", got '1=-5'"},
        {With(base, {"--count", "1", "--price", "13=5"}),
         "--price: the level must be plain decimal digits from 1 to 12, got '13=5'"},
        {With(base, {"--count", "1", "--price", "0=5"}),
         "--price: the level must be plain decimal digits from 1 to 12, got '0=5'"},
        {With(base, {"--count", "1", "--price", "15"}), "--price: expected LEVEL=PRICE, got '15'"},
        {With(base, {"--count", "1", "--price", "2=5", "--price", "02=6"}),
         "--price: level 2 is given twice, got '02=6'"},
        {With(base, {"--count", "1", "--have", "2=1 "}), "--have: the owned count must be " + digits + ", got '2=1 '"},
        {With(base, {"--count", "1", "--format", "xml"}), "--format: the format must be text, json or csv, got 'xml'"},
        {{"plan", "orb", "--level", "13", "--count", "1"},
         "--level: the level must be plain decimal digits from 2 to 12, got '13'"},
        {{"plan", "orb", "--level", "+3", "--count", "1"}, "--level: the level must be " + levels + ", got '+3'"},
        {{"plan", "orb", "--level", "99999999999", "--count", "1"},
         "--level: the level must be " + levels + ", got '99999999999'"},
        {{"plan", "orbs", "--level", "3", "--count", "1"}, "family: the item family must be orb or stone, got 'orbs'"},
        {{"plan", "--level", "3", "--count", "1"}, "the item family is required for 'plan': orb or stone"},
        {{"plan", "orb", "--count", "1"}, "--level is required for 'plan'"},
        {{"plan", "orb", "--level", "3"}, "--count or --budget is required for 'plan'"},
        {With(base, {"--count", "1", "--budget", "5"}), "--count and --budget cannot both be given for 'plan'"},
        {With(base, {"--budget", "-5"}), "--budget: the budget must be " + digits + ", got '-5'"},
        {With(base, {"--budget", "1", "--sell", "2=x"}), "--sell: the sale value must be " + digits + ", got '2=x'"},
        {With(base, {"--budget", "1", "--sell", "2"}), "--sell: expected LEVEL=PRICE, got '2'"},
        {{"plan", "orb", "stone", "--level", "3", "--count", "1"}, "unexpected argument 'stone' for 'plan'"},
        {{"table", "orb", "--level", "3"}, "unknown option '--level' for 'table'"},
        {{"plan", "orb", "--want", "7=1", "--want", "07=2"}, "--want: level 7 is given twice, got '07=2'"},
        {{"plan", "orb", "--want", "1=1"}, "--want: the level must be " + levels + ", got '1=1'"},
        {{"plan", "orb", "--want", "7=1", "--level", "7"},
         "--want cannot be given with --level or --count: an order names its levels and counts"},
        {{"plan", "orb", "--want", "7=1", "--count", "2"},
         "--want cannot be given with --level or --count: an order names its levels and counts"},
        {{"plan", "orb", "--link", "x#plan"},
         "--link cannot be given with the item family: the link holds the whole plan"},
        {{"plan", "--link", "x#plan", "--have", "1=1"},
         "--link cannot be given with --have: the link holds the whole plan"},
        {{"plan", "--link", "https://example.test/#calc"}, "--link: Это не ссылка на план: в ней нет «#plan»."},
        {{"plan", "--link", "#plan&f=orb&p13=1&l=13"},
         "--link: Ссылка на план испорчена: l=13. Нужно число от 2 до 12."},
        {{"table", "stone", "--price", "5=1", "--price", "5=2"}, "--price: level 5 is given twice, got '5=2'"},
    };
    for (const auto& [args, message] : cases) {
        ExpectRun({args, 2, "", plan + message + "\n"});
    }
}

// An order and a link plan what the library plans for the same request.
TEST(PlanCommand, PlansOrdersAndLinks)
{
    // Level 12 and count 1 remain set from StoneRequest, but the arguments below give neither, so
    // the wanted list has to take their place for the outputs to match.
    vendrel::calc::PlanRequest order = StoneRequest();
    order.wants = {{8, 2}, {10, 1}};
    order.budget = 400000000;
    const auto planned = vendrel::calc::MakePlan(order);
    // The wanted levels are given as 10 then 8, the reverse of the request, and must still yield
    // the same output.
    const std::vector<std::string> orderArgs = {"plan",    "stone", "--want",   "10=1",      "--want",   "8=2",
                                                "--price", "1=530", "--have",   "11=2",      "--price",  "5=50000",
                                                "--have",  "3=7",   "--budget", "400000000", "--format", "json"};
    using vendrel::calc::OutputFormat;
    ExpectRun({orderArgs, 0, FormatPlan(planned, OutputFormat::Json), ""});
    const auto json = nlohmann::json::parse(RunDriver(orderArgs).out);
    EXPECT_FALSE(json.contains("level"));
    // Counts are totals over all orders: the budget allows three, so 2 of level 8 become 6 and 1
    // of level 10 becomes 3.
    EXPECT_EQ(json["wants"], nlohmann::json::parse(R"([{"level":8,"count":"6"},{"level":10,"count":"3"}])"));
    EXPECT_EQ(json["orders"], "3");
    EXPECT_EQ(json["capped"], false);

    // The link carries the plan after the hash sign, and the ordinary query before it must not
    // matter. The format is still chosen by its own option.
    const auto linked =
        RunDriver({"plan", "--link", "https://vendrel.test/?x=1#plan&f=stone&l=12&n=1&p1=530&p5=50000&h11=2&h3=7",
                   "--format", "json"});
    EXPECT_EQ(linked.out, FormatPlan(vendrel::calc::MakePlan(StoneRequest()), OutputFormat::Json)) << linked.err;
}

TEST(PlanCommand, HelpShowsAnExample)
{
    for (const char* command : {"plan", "table"}) {
        const auto help = RunDriver({command, "--help"});
        EXPECT_EQ(help.exitCode, 0);
        // The trailing space makes sure that the command is followed by arguments in the example.
        EXPECT_NE(help.out.find(std::string("vendrel-calc ") + command + " "), std::string::npos) << help.out;
        for (const char* option : {"--price", "--format"}) {
            EXPECT_NE(help.out.find(option), std::string::npos) << command << " " << option;
        }
    }
}

} // namespace
