#pragma once

#include <string>
#include <vector>

namespace vendrel::test {

struct ProcessResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs a program with exactly these arguments (no shell), with no standard
// input, and collects its standard output, standard error and exit status.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args);

} // namespace vendrel::test
