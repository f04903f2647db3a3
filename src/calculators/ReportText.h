#pragma once

// Pieces of report lines that both calculators write.

#include "vendrel/calculators/AnsiLiteral.h"
#include "vendrel/calculators/ReportLines.h"
#include "vendrel/numbers/ExactProduct.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace vendrel::calc::detail {

// Builds one line from literal fragments and exact products.
class LineBuilder {
public:
    LineBuilder& Text(std::string_view fragment)
    {
        line_ += fragment;
        return *this;
    }

    LineBuilder& Number(std::initializer_list<std::int64_t> factors)
    {
        AppendExactProduct(line_, factors);
        return *this;
    }

    std::string Take() { return std::move(line_); }

private:
    std::string line_;
};

inline constexpr AnsiLiteral kToGet("Для получения ");
inline constexpr AnsiLiteral kWantedItems(" указанных камней:");
inline constexpr AnsiLiteral kLevelOneNeeded("Необходимое кол-во камней 1ур = ");

// "Для получения N указанных камней:" and "Необходимое кол-во камней 1ур = units·N".
inline void AppendHeadLines(ReportLines& lines, std::int64_t count, std::int64_t levelOneUnits)
{
    lines.push_back(LineBuilder().Text(kToGet).Number({count}).Text(kWantedItems).Take());
    lines.push_back(LineBuilder().Text(kLevelOneNeeded).Number({levelOneUnits, count}).Take());
}

} // namespace vendrel::calc::detail
