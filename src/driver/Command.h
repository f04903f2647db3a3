#pragma once

#include <CLI/CLI.hpp>

#include <iosfwd>

namespace vendrel::driver {

// One command of vendrel-calc: it adds itself to the application's command
// line, checks what it was given and prints its result.
class Command {
public:
    explicit Command(CLI::App* app) : app_(app) { app_->allow_extras(); }
    virtual ~Command() = default;
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    bool Given() const { return app_->parsed(); }

    // Prints the result on `out` and returns the exit status; a message that
    // ends the run goes to `err`. Throws UsageError for a wrong command line.
    virtual int Run(std::ostream& out, std::ostream& err) = 0;

protected:
    CLI::App& App() const { return *app_; }

private:
    CLI::App* app_;
};

} // namespace vendrel::driver
