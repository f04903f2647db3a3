#pragma once

// What the two calculators' fields hold when the program or the page starts:
// the price of a level-1 orb and how many orbs; the prices of a level-1 and
// a level-5 stone and how many stones. The page's build reads these lines
// (web/CMakeLists.txt), so each keeps the form `kName = "digits";`.

#include <string_view>

namespace vendrel::calc {

inline constexpr std::string_view kOrbPriceDefault = "1000";
inline constexpr std::string_view kOrbCountDefault = "1";
inline constexpr std::string_view kStonePrice1Default = "530";
inline constexpr std::string_view kStonePrice5Default = "60000";
inline constexpr std::string_view kStoneCountDefault = "1";

} // namespace vendrel::calc
