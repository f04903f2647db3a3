#pragma once

#include "DecimalProduct.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vendrel::test {

// Expands a report line written as in the listings: "{c}" stands for the
// number c·N and "{P·c}" for the cost P·c·N; everything else is literal UTF-8.
// The numbers are computed exactly on decimal strings, for any 64-bit inputs.
inline std::string ExpandLine(const std::string& pattern, std::int64_t price, std::int64_t count)
{
    std::string line;
    std::size_t at = 0;
    while (at < pattern.size()) {
        const std::size_t open = pattern.find('{', at);
        if (open == std::string::npos) {
            line += pattern.substr(at);
            break;
        }
        line += pattern.substr(at, open - at);
        const std::size_t close = pattern.find('}', open);
        std::string term = pattern.substr(open + 1, close - open - 1);
        const std::string pricePrefix = "P·";
        if (term.starts_with(pricePrefix)) {
            line += DecimalProduct({price, std::stoll(term.substr(pricePrefix.size())), count});
        } else {
            line += DecimalProduct({std::stoll(term), count});
        }
        at = close + 1;
    }
    return line;
}

inline std::vector<std::string> ExpandReport(const std::vector<std::string>& patterns, std::int64_t price,
                                             std::int64_t count)
{
    std::vector<std::string> lines;
    lines.reserve(patterns.size());
    for (const std::string& pattern : patterns) {
        lines.push_back(ExpandLine(pattern, price, count));
    }
    return lines;
}

} // namespace vendrel::test
