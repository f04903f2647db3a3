/*
 * Turns wrong command-line input into a UsageError whose single line names the option or argument
 * at fault; main prints it and exits with status 2.
 */
#include "Usage.h"

namespace vendrel::driver {

void RejectExtras(const CLI::App& command)
{
    for (const std::string& extra : command.remaining()) {
        // A stray negative number such as -5 is reported as an option too.
        if (extra.starts_with("-")) {
            throw UsageError("unknown option '" + extra + "' for '" + command.get_name() + "'");
        }
        throw UsageError("unexpected argument '" + extra + "' for '" + command.get_name() + "'");
    }
}

void RequireGiven(const CLI::App& command, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        // get_option itself throws for a name the command never defined, so pass only its own
        // options.
        if (command.get_option(name)->count() == 0) {
            throw UsageError(std::string(name) + " is required for '" + command.get_name() + "'");
        }
    }
}

void FailOn(const std::string& option, const std::string& what, const std::string& value)
{
    throw UsageError(option + ": " + what + ", got '" + value + "'");
}

std::int64_t NumberOf(const std::string& option, const std::string& what, std::string_view text,
                      const std::string& shown, calc::NumberRange range)
{
    if (const std::optional<std::int64_t> value = calc::ParseNumberIn(text, range)) {
        return *value;
    }
    // FailOn never returns, so no value is needed after it.
    FailOn(option, what + " must be " + calc::DescribeNumbers(range), shown);
}

int LevelGiven(const std::string& text)
{
    // Levels stop at 12, so the cast to int loses nothing.
    return static_cast<int>(NumberOf("--level", "the level", text, text, calc::kTargetLevels));
}

} // namespace vendrel::driver
