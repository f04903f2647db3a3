// vendrel-calc: runs the orb and stone calculators from the command line.
//
//   vendrel-calc orb   --price P --count N --level L [--encoding utf-8|cp1251]
//   vendrel-calc stone --price1 P1 --price5 P5 --count N --level L [--encoding ...]
//
// Numbers go through the same text conversion as the window's fields, in the
// same order; the first that fails ends the run with its message (status 1).
// Usage errors end with status 2, anything unforeseen with status 3.

#include "AnsiDecoder.h"

#include "vendrel/calc/OrbReport.h"
#include "vendrel/calc/StoneReport.h"
#include "vendrel/platform/Exception.h"
#include "vendrel/platform/StrToInt.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

using vendrel::calc::ReportLines;

constexpr int kConversionError = 1;
constexpr int kUsageError = 2;
constexpr int kInternalError = 3;

enum class Encoding { Utf8, Cp1251 };

std::int64_t Convert(const std::string& text)
{
    return vendrel::platform::StrToInt(text);
}

// CLI11 reads "--price=" as "--price" followed by a separate value; split it
// so that an empty text reaches the conversion as given.
std::vector<std::string> SplitEmptyAssignments(int argc, char** argv)
{
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.size() > 3 && arg.starts_with("--") && arg.ends_with('=') && arg.find('=') == arg.size() - 1) {
            arg.pop_back();
            args.push_back(std::move(arg));
            args.emplace_back();
        } else {
            args.push_back(std::move(arg));
        }
    }
    std::reverse(args.begin(), args.end()); // CLI11 takes the arguments last first
    return args;
}

CLI::Validator LevelValidator()
{
    return {[](const std::string& text) -> std::string {
                try {
                    std::size_t used = 0;
                    const int level = std::stoi(text, &used);
                    if (used == text.size() && level >= vendrel::calc::kMinLevel && level <= vendrel::calc::kMaxLevel) {
                        return {};
                    }
                } catch (const std::exception&) { // NOLINT(bugprone-empty-catch): reported below
                }
                return "the level must be a whole number from 2 to 12, got '" + text + "'";
            },
            "2..12"};
}

void Print(const ReportLines& lines, Encoding encoding)
{
    vendrel::driver::AnsiDecoder decoder;
    for (const std::string& line : lines) {
        std::cout << (encoding == Encoding::Utf8 ? decoder.ToUtf8(line) : line) << '\n';
    }
    std::cout.flush();
}

int Run(int argc, char** argv)
{
    CLI::App app("Counts the base items that merged orbs and stones consume, and their price.", "vendrel-calc");
    app.set_version_flag("--version", "vendrel-calc " VENDREL_VERSION);
    app.require_subcommand(1);

    std::string price;
    std::string price1;
    std::string price5;
    std::string count;
    std::string level;
    Encoding encoding = Encoding::Utf8;
    const std::map<std::string, Encoding> encodings{{"utf-8", Encoding::Utf8}, {"cp1251", Encoding::Cp1251}};

    auto addCommon = [&](CLI::App* command, const char* countHelp) {
        command->add_option("--count", count, countHelp)->required()->type_name("N");
        command->add_option("--level", level, "target level")->required()->type_name("L")->check(LevelValidator());
        command->add_option("--encoding", encoding, "encoding of the report (default utf-8)")
            ->transform(CLI::CheckedTransformer(encodings, CLI::ignore_case));
    };

    CLI::App* orb = app.add_subcommand("orb", "dragon orbs: level-1 orbs, their price and the merge plan");
    orb->add_option("--price", price, "price of one level-1 orb")->required()->type_name("P");
    addCommon(orb, "number of orbs wanted");

    CLI::App* stone = app.add_subcommand("stone", "stones: the level-1 and level-5 routes with their prices");
    stone->add_option("--price1", price1, "price of one level-1 stone")->required()->type_name("P1");
    stone->add_option("--price5", price5, "price of one level-5 stone")->required()->type_name("P5");
    addCommon(stone, "number of stones wanted");

    try {
        app.parse(SplitEmptyAssignments(argc, argv));
    } catch (const CLI::Success& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return kUsageError;
    }

    const int levelIndex = std::stoi(level) - vendrel::calc::kMinLevel;
    try {
        if (orb->parsed()) {
            const std::int64_t p = Convert(price);
            const std::int64_t n = Convert(count);
            Print(vendrel::calc::BuildOrbReport(p, n, levelIndex), encoding);
        } else {
            const std::int64_t p1 = Convert(price1);
            const std::int64_t p5 = Convert(price5);
            const std::int64_t n = Convert(count);
            Print(vendrel::calc::BuildStoneReport(p1, p5, n, levelIndex), encoding);
        }
    } catch (const vendrel::platform::EConvertError& e) {
        std::cerr << vendrel::platform::ErrorDisplayText(e.Message()) << '\n';
        return kConversionError;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        return Run(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "vendrel-calc: " << error.what() << '\n';
        return kInternalError;
    }
}
