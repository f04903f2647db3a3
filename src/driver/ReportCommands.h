#pragma once

#include "Command.h"

#include <string>

namespace vendrel::driver {

// `orb` and `stone`: the window's two calculators, their reports printed
// line by line. Numbers go through the same conversion as the window's
// fields, in the same order; the first that fails ends the run.
class ReportCommand : public Command {
public:
    enum class Kind { Orb, Stone };

    ReportCommand(CLI::App& parent, Kind kind);
    int Run(std::ostream& out, std::ostream& err) override;

private:
    Kind kind_;
    std::string price_;
    std::string price1_;
    std::string price5_;
    std::string count_;
    std::string level_;
    std::string encoding_ = "utf-8";
};

} // namespace vendrel::driver
