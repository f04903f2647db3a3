/*
 * Implements the two planner commands, from the words on the command line to the printed plan or
 * cost table. The constructors bind each option to a string or a list of strings, and parsing only
 * fills those. Run then rejects stray arguments, turns the texts into typed values and calls the
 * planner. Wrong input leaves as a UsageError before anything is printed, while an impossible plan
 * is a normal result with its own exit status.
 */
#include "PlanCommands.h"

#include "Usage.h"

#include "vendrel/plantext/PlanLink.h"

#include <ostream>

namespace vendrel::driver {

namespace {

// Reads "LEVEL=VALUE" pairs into a table indexed by level, each level once.
template <typename Store>
void ReadLevelValues(const std::string& option, const std::string& what, const std::string& valueName,
                     const std::vector<std::string>& pairs, Store store, calc::NumberRange levels = calc::kItemLevels)
{
    // One slot for each level number, so a level serves directly as the index.
    std::array<bool, calc::kMaxLevel + 1> seen{};
    for (const std::string& pair : pairs) {
        // The split is at the first '=': "7=3" gives level "7" and value "3", while "7=3=1" gives
        // the value "3=1", which is then refused as a number.
        const std::size_t equals = pair.find('=');
        if (equals == std::string::npos) {
            FailOn(option, "expected LEVEL=" + what, pair);
        }
        // The range check here is what keeps the index into seen and into the caller's table
        // within bounds, so a range passed as levels must not go above kMaxLevel.
        const std::int64_t level =
            NumberOf(option, "the level", std::string_view(pair).substr(0, equals), pair, levels);
        const std::size_t at = calc::At(static_cast<int>(level));
        // A repeated level is an error even when both values agree; otherwise the later pair would
        // silently replace the earlier one.
        if (seen[at]) {
            FailOn(option, "level " + std::to_string(level) + " is given twice", pair);
        }
        seen[at] = true;
        store(at, NumberOf(option, "the " + valueName, std::string_view(pair).substr(equals + 1), pair));
    }
}

// Runs while the base class is still being initialised, so it is a free function that returns the
// subcommand for Command to keep. The parent application owns that subcommand.
CLI::App* AddPlannerCommand(CLI::App& parent, const char* name, const char* description, const char* example)
{
    CLI::App* command = parent.add_subcommand(name, description);
    command->footer(std::string("Example:\n  ") + example);
    return command;
}

} // namespace

PlannerCommand::PlannerCommand(CLI::App* app) : Command(app)
{
    // The parser keeps references to these members and writes to them later, so the object must
    // stay in place until parsing is over. The family is not marked as required for the parser;
    // FamilyGiven checks it and words the error.
    App().add_option("family", family_, "the item family: orb or stone (required)")->type_name("orb|stone");
    // With expected(1) each --price takes a single value, so in "--price 1=1000 orb" the word orb
    // is left for the family. TakeAll collects the values of repeated options instead of refusing
    // them.
    App()
        .add_option("--price", prices_,
                    "market price of one item of a level, LEVEL=PRICE, e.g. --price 1=1000 --price 5=60000; "
                    "a level without a price cannot be bought")
        ->type_name("LEVEL=PRICE")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    App().add_option("--format", format_, "output: text for people (default), json or csv")->type_name("text|json|csv");
}

const calc::Family& PlannerCommand::FamilyGiven() const
{
    if (App().get_option("family")->count() == 0) {
        throw UsageError("the item family is required for '" + App().get_name() + "': orb or stone");
    }
    const calc::Family* family = calc::FamilyByName(family_);
    // FailOn does not return, so the pointer is not null when it is dereferenced below.
    if (family == nullptr) {
        FailOn("family", "the item family must be orb or stone", family_);
    }
    return *family;
}

calc::Prices PlannerCommand::PricesGiven() const
{
    // Starts value-initialised, so levels that no --price names keep a zero entry.
    calc::Prices prices{};
    ReadLevelValues("--price", "PRICE", "price", prices_,
                    [&](std::size_t level, std::int64_t value) { prices[level] = value; });
    return prices;
}

calc::OutputFormat PlannerCommand::FormatGiven() const
{
    if (const std::optional<calc::OutputFormat> format = calc::OutputFormatByName(format_)) {
        return *format;
    }
    // No return is needed after this call, as FailOn is declared [[noreturn]].
    FailOn("--format", "the format must be text, json or csv", format_);
}

PlanCommand::PlanCommand(CLI::App& parent)
    : PlannerCommand(AddPlannerCommand(parent, "plan", "the cheapest way to items of a level: what to merge and buy",
                                       "vendrel-calc plan orb --level 7 --count 3 --price 1=1000 --price 5=30000 "
                                       "--have 6=1 --format json"))
{
    App()
        .add_option("--level", level_,
                    "target level, " + calc::DescribeNumbers(calc::kTargetLevels) + " (this or --want)")
        ->type_name("T");
    App()
        .add_option("--want", wants_,
                    "an order: items of a level wanted in the same plan, LEVEL=COUNT, e.g. --want 7=3 --want 9=1 "
                    "(instead of --level and --count)")
        ->type_name("LEVEL=COUNT")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    App()
        .add_option("--link", link_,
                    "plan what a link of the web page holds (its family, levels, counts, prices, owned items, "
                    "sale values and budget); only --format may be given with it")
        ->type_name("ADDRESS");
    App()
        .add_option("--count", count_,
                    "number of items wanted, " + calc::DescribeNumbers(calc::kPlanNumbers) + " (this or --budget)")
        ->type_name("N");
    App()
        .add_option("--budget", budget_,
                    "money instead of --count: plan as many items (or whole orders) as some plan buys with it, " +
                        calc::DescribeNumbers(calc::kPlanNumbers) + "; owned items cost no money")
        ->type_name("B");
    App()
        .add_option("--have", owned_, "items of a level already owned, LEVEL=COUNT, e.g. --have 6=1 (default 0)")
        ->type_name("LEVEL=COUNT")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    App()
        .add_option("--sell", sell_,
                    "what an owned item of a level would fetch if sold, LEVEL=PRICE: using it costs that much "
                    "(default: owned items cost nothing)")
        ->type_name("LEVEL=PRICE")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

// Builds the request either wholly from a link or wholly from the separate options. The order of
// the checks decides which error a user sees when several apply: family, then levels, then count
// or budget, then prices, owned items and sale values.
calc::PlanRequest PlanCommand::RequestGiven() const
{
    const auto given = [this](const char* option) { return App().get_option(option)->count() > 0; };
    if (given("--link")) {
        // Lists the options of both this class and PlannerCommand except --format and --link
        // itself. A new option has to be added here, or it would be ignored without a message
        // beside --link.
        for (const char* other :
             {"family", "--level", "--want", "--count", "--budget", "--price", "--have", "--sell"}) {
            if (given(other)) {
                throw UsageError(std::string("--link cannot be given with ") +
                                 (std::string_view(other) == "family" ? "the item family" : other) +
                                 ": the link holds the whole plan");
            }
        }
        const calc::LinkReading reading = calc::ReadPlanLink(link_);
        if (!reading.link) {
            throw UsageError("--link: " + reading.error);
        }
        return calc::RequestOf(*reading.link);
    }
    calc::PlanRequest request;
    request.family = &FamilyGiven();
    const bool counted = given("--count");
    const bool budgeted = given("--budget");
    if (given("--want")) {
        if (given("--level") || counted) {
            throw UsageError("--want cannot be given with --level or --count: an order names its levels and counts");
        }
        // Pairs are kept in the order given. The narrower level range applies only to wanted
        // items; prices and owned items use the default range of ReadLevelValues.
        ReadLevelValues(
            "--want", "COUNT", "count", wants_,
            [&](std::size_t at, std::int64_t value) {
                request.wants.push_back({static_cast<int>(at), value});
            },
            calc::kTargetLevels);
    } else {
        // Checked before conversion, so a missing level is reported as missing and not as an empty
        // number.
        RequireGiven(App(), {"--level"});
        request.level = LevelGiven(level_);
        if (!counted && !budgeted) {
            throw UsageError("--count or --budget is required for 'plan'");
        }
    }
    // Can only be true on the --level route, since --want has already refused --count. An order
    // may come with a budget or with neither.
    if (counted && budgeted) {
        throw UsageError("--count and --budget cannot both be given for 'plan'");
    }
    if (counted) {
        // The text is passed twice: once to be converted and once to be quoted in the error.
        request.count = NumberOf("--count", "the count", count_, count_);
    }
    if (budgeted) {
        request.budget = NumberOf("--budget", "the budget", budget_, budget_);
    }
    request.prices = PricesGiven();
    ReadLevelValues("--have", "COUNT", "owned count", owned_,
                    [&](std::size_t at, std::int64_t value) { request.owned[at] = value; });
    ReadLevelValues("--sell", "PRICE", "sale value", sell_,
                    [&](std::size_t at, std::int64_t value) { request.sell[at] = value; });
    return request;
}

int PlanCommand::Run(std::ostream& out, std::ostream& err)
{
    // Command lets the parser accept unknown arguments, so they have to be refused here, before
    // any value is read.
    RejectExtras(App());
    const calc::PlanRequest request = RequestGiven();
    const calc::OutputFormat format = FormatGiven();

    const calc::Plan plan = calc::MakePlan(request);
    // The shortage is read only on this branch. Its message goes to err and out stays empty, so a
    // caller that reads json or csv gets no partial output.
    if (!plan.Possible()) {
        err << calc::ShortageMessage(*plan.shortage) << '\n';
        return kRefused;
    }
    out << calc::FormatPlan(plan, format);
    return kSuccess;
}

TableCommand::TableCommand(CLI::App& parent)
    : PlannerCommand(AddPlannerCommand(parent, "table", "the cheapest unit cost of every level, bought or merged",
                                       "vendrel-calc table stone --price 1=530 --price 5=50000 --format csv"))
{
}

// Values are read in separate statements, which fixes the order of errors as family, prices,
// format; as arguments of one call their order would be unspecified.
int TableCommand::Run(std::ostream& out, std::ostream& /*err*/)
{
    RejectExtras(App());
    const calc::Family& family = FamilyGiven();
    const calc::Prices prices = PricesGiven();
    const calc::OutputFormat format = FormatGiven();
    out << calc::FormatCostTable(calc::MakeCostTable(family, prices), format);
    return kSuccess;
}

} // namespace vendrel::driver
