#pragma once

// What the commands share: exit statuses, usage errors and the checks that
// give every usage error one line in the user's own words.

#include "vendrel/planner/Planner.h"

#include <CLI/CLI.hpp>

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vendrel::driver {

enum ExitStatus : int {
    kSuccess = 0,
    kRefused = 1,    // a number did not convert, or a plan is impossible
    kUsageError = 2, // the command line itself is wrong
    kInternalError = 3,
    kOutputError = 4, // standard output could not be written
};

// A usage error, with the one line that describes it.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Fails on the first argument that `command` did not recognise: an unknown
// option or a stray value.
void RejectExtras(const CLI::App& command);

// Fails on the first of `names` that was not given.
void RequireGiven(const CLI::App& command, std::initializer_list<const char*> names);

// "--level: the level must be plain decimal digits from 2 to 12, got '13'"
[[noreturn]] void FailOn(const std::string& option, const std::string& what, const std::string& value);

// `text` as a number of `range` by the library's one number rule, or a usage
// error that names `what` and quotes `shown` (the option's whole value).
std::int64_t NumberOf(const std::string& option, const std::string& what, std::string_view text,
                      const std::string& shown, calc::NumberRange range = calc::kPlanNumbers);

// The --level of any command.
int LevelGiven(const std::string& text);

} // namespace vendrel::driver
