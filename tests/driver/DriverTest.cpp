/*
 * Runs the command-line calculator as a separate process and checks its exit status, standard
 * output and standard error. Successful runs must print the same lines as the report builders, in
 * UTF-8 by default or as raw Windows-1251 bytes on request. The failure tests keep three kinds
 * apart by status: 1 for a field that is not a number, 2 for wrong usage and 4 for output that
 * cannot be written. Most tests list their cases as data and hand them to a shared helper.
 */
#include "DriverRun.h"
#include "Recode.h"

#include "vendrel/calculators/OrbReport.h"
#include "vendrel/calculators/StoneReport.h"
#include "vendrel/calculators/Version.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vendrel::test::RunProcess;

// The last line gets a line feed too, as the program's output does; an empty report gives an empty
// string.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line + '\n';
    }
    return text;
}

using Case = vendrel::test::DriverCase;
using vendrel::test::ExpectRun;

TEST(Driver, PrintsReportsInUtf8)
{
    // Each case holds the arguments, the exit status, the standard output and the standard error.
    // Between them they cover values given after a space or an equals sign, a leading space in a
    // number (' 3' is 3) and a hexadecimal one ($7FFFFFFF is 2147483647). In the second case the
    // cost of one level 3 orb is 10, so 3 * 10 * -7 = -210.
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
    // The command line takes the level itself while the builders take an index from 0, so level 12
    // is compared with index 10.
    for (int level = 2; level <= 12; ++level) {
        // The builder's lines are already Windows-1251 and are compared without recoding. The
        // count -3 is given as a separate argument and must be read as a value, not as an option.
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
    // The field named does not depend on the order of the arguments: with --count y before --price
    // x the message is about 'x'. For stones the order is price1, price5, count, so an empty
    // price5 is reported before a count that is too large. A trailing space is refused although a
    // leading one is accepted, and 2147483648 is one past the 32-bit maximum.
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
    // The calls fail for different reasons: a missing command or option, a level outside 2 to 12
    // or not a number, an unknown encoding, option or command. The stone call fails because it
    // gives --price where --price1 and --price5 are expected.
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
        // Nothing may reach standard output on a usage error, so a script reading it never takes a
        // message for a report.
        EXPECT_EQ(result.out, "") << testing::PrintToString(args);
        EXPECT_FALSE(result.err.empty()) << testing::PrintToString(args);
    }
    // The message has to state the accepted range, not only refuse the value.
    const auto outOfRange = RunProcess(VENDREL_CALC_PATH, {"orb", "--price", "1", "--count", "1", "--level", "13"});
    EXPECT_NE(outOfRange.err.find("2 to 12"), std::string::npos) << outOfRange.err;
}

TEST(Driver, HelpAndVersion)
{
    // Only the command names are looked for, so the help can be reworded without breaking this
    // test.
    const auto help = RunProcess(VENDREL_CALC_PATH, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("orb"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("stone"), std::string::npos) << help.out;

    // Uses the same constant as the About window, so the two cannot show different versions.
    ExpectRun({{"--version"}, 0, "vendrel-calc " + std::string(vendrel::calc::kVersion) + "\n", ""});
}

} // namespace

namespace {

TEST(Driver, UsageErrorsSayWhatWasWrongInOneLine)
{
    // Pairs of arguments and message, without the program's prefix and line feed, which are added
    // in the loop. The cases also fix how strict the parsing is: '--pri' is not accepted as short
    // for --price, 'utf8' is not utf-8, and a level with a leading space or plus sign is refused,
    // although a price or count may start with a space.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, "a command is required: orb, stone, plan or table (see --help)"},
        {{"orbs", "--price", "1"}, "unknown command 'orbs': expected orb, stone, plan or table"},
        {{"--colour"}, "unknown option '--colour' for 'vendrel-calc'"},
        {{"orb", "--pri", "1000", "--count", "1", "--level", "2"}, "unknown option '--pri' for 'orb'"},
        {{"orb", "--price", "1", "--count", "1", "--level", "2", "7"}, "unexpected argument '7' for 'orb'"},
        {{"orb", "--price", "1", "--level", "2"}, "--count is required for 'orb'"},
        {{"stone", "--price1", "1", "--count", "1", "--level", "2"}, "--price5 is required for 'stone'"},
        {{"orb", "--price", "1", "--count", "1", "--level", "2", "--encoding", "utf8"},
         "--encoding: the encoding must be utf-8 or cp1251, got 'utf8'"},
        {{"orb", "--price", "1", "--count", "1", "--level", "1"},
         "--level: the level must be plain decimal digits from 2 to 12, got '1'"},
        {{"orb", "--price", "1", "--count", "1", "--level", " 7"},
         "--level: the level must be plain decimal digits from 2 to 12, got ' 7'"},
        {{"stone", "--price1", "1", "--price5", "1", "--count", "1", "--level", "+7"},
         "--level: the level must be plain decimal digits from 2 to 12, got '+7'"},
    };
    for (const auto& [args, message] : cases) {
        ExpectRun({args, 2, "", "vendrel-calc: " + message + "\n"});
    }
}

TEST(Driver, HelpNamesTheEncodingsAndTheDefault)
{
    const auto help = vendrel::test::RunDriver({"orb", "--help"});
    EXPECT_NE(help.out.find("--encoding utf-8|cp1251"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("default utf-8"), std::string::npos) << help.out;
    // The help must show the actual choices and not this word.
    EXPECT_EQ(help.out.find("ENUM"), std::string::npos) << help.out;
}

// Output that cannot be written is a failure, whatever was asked for.
TEST(Driver, AFullDiskIsAFailure)
{
    // A report, a plan, the help and the version are each tried, since each of them writes to
    // standard output.
    const std::vector<std::vector<std::string>> calls = {
        {"orb", "--price", "1000", "--count", "1", "--level", "7"},
        {"plan", "orb", "--level", "7", "--count", "1", "--price", "1=1000"},
        {"--help"},
        {"--version"},
    };
    for (const auto& args : calls) {
        // The shell is there only for the redirection. The argument after the script becomes $0,
        // and the program's path and arguments become "$@", passed on without being split again.
        // exec replaces the shell, so the status seen is the program's own. On Linux every write
        // to /dev/full fails with "no space left". With buffered output the failure may show only
        // at the flush, so the program has to check that as well.
        std::vector<std::string> shell = {"-c", "exec \"$@\" > /dev/full", "sh", VENDREL_CALC_PATH};
        shell.insert(shell.end(), args.begin(), args.end());
        const auto result = vendrel::test::RunProcess("/bin/sh", shell);
        EXPECT_EQ(result.exitCode, 4) << vendrel::test::Shown(args);
        // The ending is the system's own text for the error, so the cause of the failure must be
        // passed on to the user.
        EXPECT_EQ(result.err, "vendrel-calc: cannot write to standard output: No space left on device\n")
            << vendrel::test::Shown(args);
    }
}

} // namespace
