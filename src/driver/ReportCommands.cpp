/*
 * Implements the orb and stone commands with one class whose kind decides the options, the
 * required names and the report builder. Run checks the command line first, then converts the
 * numbers, then builds and prints the lines. The two stages fail differently: a wrong command line
 * throws UsageError, while a number that does not convert is reported on err and returns kRefused.
 */
#include "ReportCommands.h"

#include "Usage.h"

#include "vendrel/calculators/OrbReport.h"
#include "vendrel/calculators/StoneReport.h"
#include "vendrel/platform/AnsiCodec.h"
#include "vendrel/platform/Exception.h"
#include "vendrel/platform/StrToInt.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <ostream>

namespace vendrel::driver {

namespace {

using calc::ReportLines;

CLI::App* AddReportCommand(CLI::App& parent, ReportCommand::Kind kind)
{
    if (kind == ReportCommand::Kind::Orb) {
        CLI::App* command = parent.add_subcommand("orb", "dragon orbs: level-1 orbs, their price and the merge plan");
        command->footer("Example:\n  vendrel-calc orb --price 1000 --count 1 --level 7");
        return command;
    }
    CLI::App* command = parent.add_subcommand("stone", "stones: the level-1 and level-5 routes with their prices");
    command->footer("Example:\n  vendrel-calc stone --price1 530 --price5 60000 --count 1 --level 12");
    return command;
}

// Letter case is ignored, so "CP1251" is accepted, but "utf8" without the hyphen is not. The error
// quotes the text as it was typed.
bool IsCp1251(const std::string& encoding)
{
    std::string lower = encoding;
    // The parameter is unsigned char because std::tolower is undefined for negative values other
    // than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower != "utf-8" && lower != "cp1251") {
        FailOn("--encoding", "the encoding must be utf-8 or cp1251", encoding);
    }
    return lower == "cp1251";
}

void Print(std::ostream& out, const ReportLines& lines, bool cp1251)
{
    // The lines are already Windows-1251, so their bytes go out unchanged; the other branch
    // converts each line.
    if (cp1251) {
        for (const std::string& line : lines) {
            out << line << '\n';
        }
        return;
    }
    for (const std::string& line : lines) {
        out << platform::AnsiToUtf8(line) << '\n';
    }
}

std::int64_t Convert(const std::string& text)
{
    return platform::StrToInt(text);
}

} // namespace

ReportCommand::ReportCommand(CLI::App& parent, Kind kind) : Command(AddReportCommand(parent, kind)), kind_(kind)
{
    // Only the options of this kind are registered. An orb command given --price1 therefore has it
    // left over as an extra, which RejectExtras refuses.
    if (kind == Kind::Orb) {
        App().add_option("--price", price_, "price of one level-1 orb (required)")->type_name("P");
        App().add_option("--count", count_, "number of orbs wanted (required)")->type_name("N");
    } else {
        App().add_option("--price1", price1_, "price of one level-1 stone (required)")->type_name("P1");
        App().add_option("--price5", price5_, "price of one level-5 stone (required)")->type_name("P5");
        App().add_option("--count", count_, "number of stones wanted (required)")->type_name("N");
    }
    App()
        .add_option("--level", level_, "target level, " + calc::DescribeNumbers(calc::kTargetLevels) + " (required)")
        ->type_name("L");
    App().add_option("--encoding", encoding_, "encoding of the report (default utf-8)")->type_name("utf-8|cp1251");
}

int ReportCommand::Run(std::ostream& out, std::ostream& err)
{
    RejectExtras(App());
    if (kind_ == Kind::Orb) {
        RequireGiven(App(), {"--price", "--count", "--level"});
    } else {
        RequireGiven(App(), {"--price1", "--price5", "--count", "--level"});
    }
    // The builders take an index from 0, so level 7 is passed as 5.
    const int levelIndex = LevelGiven(level_) - calc::kMinLevel;
    // Read before the try block, so a bad encoding is reported ahead of a bad number.
    const bool cp1251 = IsCp1251(encoding_);
    try {
        if (kind_ == Kind::Orb) {
            // Each conversion is its own statement because the order in which call arguments are
            // evaluated is unspecified, and the first failure decides the message.
            const std::int64_t price = Convert(price_);
            const std::int64_t count = Convert(count_);
            Print(out, calc::BuildOrbReport(price, count, levelIndex), cp1251);
        } else {
            const std::int64_t price1 = Convert(price1_);
            const std::int64_t price5 = Convert(price5_);
            const std::int64_t count = Convert(count_);
            Print(out, calc::BuildStoneReport(price1, price5, count, levelIndex), cp1251);
        }
    } catch (const platform::EConvertError& e) {
        // Printing starts only after every conversion has succeeded, so out has received nothing
        // from this run. The --encoding choice does not reach this message.
        err << platform::ErrorDisplayText(e.Message()) << '\n';
        return kRefused;
    }
    return kSuccess;
}

} // namespace vendrel::driver
