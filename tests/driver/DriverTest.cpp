#include "Recode.h"
#include "RunProcess.h"

#include "vendrel/calc/OrbReport.h"
#include "vendrel/calc/StoneReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vendrel::test::RunProcess;

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line + '\n';
    }
    return text;
}

struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string out;
    std::string err;
};

void ExpectRun(const Case& c)
{
    const auto result = RunProcess(VENDREL_CALC_PATH, c.args);
    std::string call;
    for (const std::string& arg : c.args) {
        call += " [" + arg + "]";
    }
    EXPECT_EQ(result.exitCode, c.exitCode) << call << "\n" << result.err;
    EXPECT_EQ(result.out, c.out) << call;
    EXPECT_EQ(result.err, c.err) << call;
}

TEST(Driver, PrintsReportsInUtf8)
{
    const std::vector<Case> cases = {
        {{"orb", "--price", "1000", "--count", "1", "--level", "2"},
         0,
         "Для получения 1 указанных камней:\n"
         "Необходимое кол-во камней 1ур = 4\n"
         "Объединяем 4 (1 уровня) в 1 (2 уровня)\n"
         "Общая стоимость = 4000\n",
         ""},
        {{"orb", "--price=-7", "--count= 3", "--level=3", "--encoding=utf-8"},
         0,
         "Для получения 3 указанных камней:\n"
         "Необходимое кол-во камней 1ур = 30\n"
         "Для сбора нужно 6 (1 уровня) и 6 (2 уровня)\n"
         "Объединяем 24 (1 уровня) в 6 (2 уровня). Использовали 24 шаров 1 уровня\n"
         "Затем собираем 3 шар(а/ов) 3 уровня. \n"
         "Общая стоимость = -210\n",
         ""},
        {{"stone", "--price1", "530", "--price5", "60000", "--count", "1", "--level", "12"},
         0,
         "Для получения 1 указанных камней:\n"
         "Необходимое кол-во камней 1ур = 7776000\n"
         "Стоимость камнями 1ур составит = 4121280000\n"
         "Необходимое кол-во камней 5ур = 72000\n"
         "Стоимость камнями 5ур составит = 4320000000\n",
         ""},
        {{"orb", "--price", "$7FFFFFFF", "--count", "2147483647", "--level", "12"},
         0,
         vendrel::test::AnsiToUtf8(Joined(vendrel::calc::BuildOrbReport(2147483647, 2147483647, 10))),
         ""},
    };
    for (const Case& c : cases) {
        ExpectRun(c);
    }
}

TEST(Driver, PrintsTheExactWindows1251Bytes)
{
    for (int level = 2; level <= 12; ++level) {
        ExpectRun(
            {{"orb", "--price", "1000", "--count", "-3", "--level", std::to_string(level), "--encoding", "cp1251"},
             0,
             Joined(vendrel::calc::BuildOrbReport(1000, -3, level - 2)),
             ""});
        ExpectRun({{"stone", "--price1", "530", "--price5", "60000", "--count", "2", "--level", std::to_string(level),
                    "--encoding", "cp1251"},
                   0,
                   Joined(vendrel::calc::BuildStoneReport(530, 60000, 2, level - 2)),
                   ""});
    }
}

TEST(Driver, ConversionFailuresNameTheFirstBadFieldInWindowOrder)
{
    const std::string bad = " is not a valid integer value.\n";
    const std::vector<Case> cases = {
        {{"orb", "--price", "12 ", "--count", "1", "--level", "2"}, 1, "", "'12 '" + bad},
        {{"orb", "--price=", "--count", "1", "--level", "2"}, 1, "", "''" + bad},
        {{"orb", "--price", "", "--count", "1", "--level", "2"}, 1, "", "''" + bad},
        {{"orb", "--price", "1", "--count", "2147483648", "--level", "2"}, 1, "", "'2147483648'" + bad},
        {{"orb", "--count", "y", "--price", "x", "--level", "12"}, 1, "", "'x'" + bad},
        {{"stone", "--price1", "1", "--price5", "", "--count", "99999999999", "--level", "2"}, 1, "", "''" + bad},
        {{"stone", "--price1", "1", "--price5", "5", "--count=", "--level", "2"}, 1, "", "''" + bad},
        {{"stone", "--price1", "один", "--price5", "5", "--count", "1", "--level", "6"}, 1, "", "'один'" + bad},
    };
    for (const Case& c : cases) {
        ExpectRun(c);
    }
}

TEST(Driver, UsageErrorsExitWithStatusTwo)
{
    const std::vector<std::vector<std::string>> calls = {
        {},
        {"orb"},
        {"orb", "--price", "1", "--count", "1"},
        {"orb", "--price", "1", "--count", "1", "--level", "13"},
        {"orb", "--price", "1", "--count", "1", "--level", "1"},
        {"orb", "--price", "1", "--count", "1", "--level", "abc"},
        {"orb", "--price", "1", "--count", "1", "--level", "2", "--encoding", "koi8-r"},
        {"orb", "--price", "1", "--count", "1", "--level", "2", "--colour", "red"},
        {"stone", "--price", "1", "--count", "1", "--level", "2"},
        {"cube", "--level", "2"},
    };
    for (const auto& args : calls) {
        const auto result = RunProcess(VENDREL_CALC_PATH, args);
        EXPECT_EQ(result.exitCode, 2) << testing::PrintToString(args);
        EXPECT_EQ(result.out, "") << testing::PrintToString(args);
        EXPECT_FALSE(result.err.empty()) << testing::PrintToString(args);
    }
    const auto outOfRange = RunProcess(VENDREL_CALC_PATH, {"orb", "--price", "1", "--count", "1", "--level", "13"});
    EXPECT_NE(outOfRange.err.find("2 to 12"), std::string::npos) << outOfRange.err;
}

TEST(Driver, HelpAndVersion)
{
    const auto help = RunProcess(VENDREL_CALC_PATH, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("orb"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("stone"), std::string::npos) << help.out;

    ExpectRun({{"--version"}, 0, "vendrel-calc " VENDREL_VERSION "\n", ""});
}

} // namespace
