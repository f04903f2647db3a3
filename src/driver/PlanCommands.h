#pragma once

#include "Command.h"

#include "vendrel/plantext/PlanFormat.h"

#include <string>
#include <vector>

namespace vendrel::driver {

// What `plan` and `table` share: the item family, market prices and the
// output format. Their numbers are plain decimal digits; anything else is a
// usage error that names the option and the value.
class PlannerCommand : public Command {
protected:
    explicit PlannerCommand(CLI::App* app);

    const calc::Family& FamilyGiven() const;
    calc::Prices PricesGiven() const;
    calc::OutputFormat FormatGiven() const;

private:
    std::string family_;
    std::vector<std::string> prices_;
    std::string format_ = "text";
};

// `plan`: the cheapest way to a number of items of one level, or to an
// order of several levels, or what a page's link holds.
class PlanCommand : public PlannerCommand {
public:
    explicit PlanCommand(CLI::App& parent);
    int Run(std::ostream& out, std::ostream& err) override;

private:
    calc::PlanRequest RequestGiven() const;

    std::string link_;
    std::vector<std::string> wants_;
    std::string level_;
    std::string count_;
    std::string budget_;
    std::vector<std::string> owned_;
    std::vector<std::string> sell_;
};

// `table`: the cheapest unit cost of every level, with the reference routes.
class TableCommand : public PlannerCommand {
public:
    explicit TableCommand(CLI::App& parent);
    int Run(std::ostream& out, std::ostream& err) override;
};

} // namespace vendrel::driver
