// vendrel-calc: the calculators and the planner from the command line.
//
//   vendrel-calc orb   --price P --count N --level L [--encoding utf-8|cp1251]
//   vendrel-calc stone --price1 P1 --price5 P5 --count N --level L [--encoding ...]
//   vendrel-calc plan  orb|stone --level T --count N|--budget B [--price LEVEL=PRICE]... [--have LEVEL=COUNT]...
//                      [--sell LEVEL=PRICE]... [--format text|json|csv]
//   vendrel-calc plan  orb|stone --want LEVEL=COUNT... [--budget B] [...]
//   vendrel-calc plan  --link ADDRESS [--format text|json|csv]
//   vendrel-calc table orb|stone [--price LEVEL=PRICE]... [--format text|json|csv]
//
// Exit statuses are those of ExitStatus (Usage.h).

#include "PlanCommands.h"
#include "ReportCommands.h"
#include "Usage.h"

#include "vendrel/calculators/Version.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vendrel::driver;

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

// The command that was given; a usage error for none or an unknown one.
Command& CommandGiven(const CLI::App& app, const std::vector<std::unique_ptr<Command>>& commands)
{
    for (const auto& command : commands) {
        if (command->Given()) {
            return *command;
        }
    }
    const std::vector<std::string> extras = app.remaining();
    if (!extras.empty() && !extras.front().starts_with("-")) {
        throw UsageError("unknown command '" + extras.front() + "': expected orb, stone, plan or table");
    }
    RejectExtras(app);
    throw UsageError("a command is required: orb, stone, plan or table (see --help)");
}

// Whatever was printed must have reached standard output: a full disk or a
// closed pipe is a failure, not a printed report.
int Flushed(int status)
{
    std::cout.flush();
    if (!std::cout) {
        const int error = errno;
        std::cerr << "vendrel-calc: cannot write to standard output: " << std::strerror(error) << '\n';
        return kOutputError;
    }
    return status;
}

int Run(int argc, char** argv)
{
    CLI::App app("Counts the base items that merged orbs and stones consume, and their price, and plans the "
                 "cheapest way to them when levels can be bought or are owned.",
                 "vendrel-calc");
    app.set_version_flag("--version", "vendrel-calc " + std::string(vendrel::calc::kVersion));
    app.allow_extras();
    app.require_subcommand(0, 1); // so "plan orb" takes "orb" as the family
    app.footer("Examples:\n"
               "  vendrel-calc orb --price 1000 --count 1 --level 7\n"
               "  vendrel-calc plan stone --level 12 --count 1 --price 1=530 --price 5=50000\n"
               "Run 'vendrel-calc COMMAND --help' for the options of a command.");

    std::vector<std::unique_ptr<Command>> commands;
    commands.push_back(std::make_unique<ReportCommand>(app, ReportCommand::Kind::Orb));
    commands.push_back(std::make_unique<ReportCommand>(app, ReportCommand::Kind::Stone));
    commands.push_back(std::make_unique<PlanCommand>(app));
    commands.push_back(std::make_unique<TableCommand>(app));

    try {
        app.parse(SplitEmptyAssignments(argc, argv));
        return Flushed(CommandGiven(app, commands).Run(std::cout, std::cerr));
    } catch (const CLI::Success& e) {
        return Flushed(app.exit(e));
    } catch (const CLI::ParseError& e) {
        std::cerr << "vendrel-calc: " << e.what() << '\n';
        return kUsageError;
    } catch (const UsageError& e) {
        std::cerr << "vendrel-calc: " << e.what() << '\n';
        return kUsageError;
    }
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
