/*
 * Runs the vendrel-calc binary at VENDREL_CALC_PATH and compares its exit status, output and error
 * text with a DriverCase, byte for byte.
 */
#pragma once

#include "RunProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vendrel::test {

// One run of vendrel-calc and everything it should give back.
struct DriverCase {
    std::vector<std::string> args;
    int exitCode;
    std::string out;
    std::string err;
};

// Brackets keep empty arguments and stray spaces visible: "orb" and "12 " are shown as " [orb] [12
// ]".
inline std::string Shown(const std::vector<std::string>& args)
{
    std::string call;
    for (const std::string& arg : args) {
        call += " [" + arg + "]";
    }
    return call;
}

inline ProcessResult RunDriver(const std::vector<std::string>& args)
{
    return RunProcess(VENDREL_CALC_PATH, args);
}

inline void ExpectRun(const DriverCase& c)
{
    const auto result = RunDriver(c.args);
    EXPECT_EQ(result.exitCode, c.exitCode) << Shown(c.args) << "\n" << result.err;
    EXPECT_EQ(result.out, c.out) << Shown(c.args);
    EXPECT_EQ(result.err, c.err) << Shown(c.args);
}

} // namespace vendrel::test
