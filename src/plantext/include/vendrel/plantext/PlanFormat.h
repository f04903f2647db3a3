#pragma once

// Plans and cost tables written out for people (Russian text), for scripts
// (JSON) and for spreadsheets (CSV, RFC 4180). All three are UTF-8.

#include "vendrel/planner/Planner.h"

#include <optional>
#include <string>
#include <string_view>

namespace vendrel::calc {

enum class OutputFormat { Text, Json, Csv };

// The format of a name as the commands take it ("text", "json", "csv").
std::optional<OutputFormat> OutputFormatByName(std::string_view name);

// A possible plan in the given format, ending with a line break.
std::string FormatPlan(const Plan& plan, OutputFormat format);

// A possible plan as text only (FormatPlan with OutputFormat::Text), for
// callers that never need the other formats and need not carry them.
std::string FormatPlanText(const Plan& plan);

// The one line (without a line break) that says why a plan is impossible:
// which level is missing and how many of it.
std::string ShortageMessage(const Shortage& shortage);

std::string FormatCostTable(const CostTable& table, OutputFormat format);

// A whole number with its digits grouped by thousands, as the text output
// writes it: "1 234 567", "-4 000".
std::string GroupThousands(const Exact& value);

} // namespace vendrel::calc
