#pragma once

#include "vendrel/calculators/ReportLines.h"
#include "vendrel/items/Recipes.h"

#include <array>
#include <cstdint>

namespace vendrel::calc {

// The stone report for `count` stones of level levelIndex + 2: the level-1
// route and, from level 6 up, the level-5 route, each with its cost. A level
// index outside 0..10 gives no lines.
ReportLines BuildStoneReport(std::int64_t priceLevel1, std::int64_t priceLevel5, std::int64_t count,
                             std::int32_t levelIndex);

} // namespace vendrel::calc
