#pragma once

// The web page's own words around the calculators' reports, in UTF-8 (the
// reports themselves are Windows-1251, as the window shows them).

#include <string_view>

namespace vendrel::calc {

// Opens the whole of an error message shown cut in its middle.
inline constexpr std::string_view kShowWholeMessage = "Показать полностью";
// Announced to a screen reader with the report's last line, its total.
inline constexpr std::string_view kReportReady = "Отчёт готов.";

} // namespace vendrel::calc
