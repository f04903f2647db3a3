/*
 * Writes the stone report by looking up how many lower-level stones one target stone takes and
 * handing that, the count and the price to LineBuilder as separate factors.
 */
#include "vendrel/calculators/StoneReport.h"

#include "ReportText.h"

namespace vendrel::calc {

namespace {

using detail::LineBuilder;

constexpr AnsiLiteral kLevelOneCost("Стоимость камнями 1ур составит = ");
constexpr AnsiLiteral kLevelFiveNeeded("Необходимое кол-во камней 5ур = ");
constexpr AnsiLiteral kLevelFiveCost("Стоимость камнями 5ур составит = ");

} // namespace

ReportLines BuildStoneReport(std::int64_t priceLevel1, std::int64_t priceLevel5, std::int64_t count,
                             std::int32_t levelIndex)
{
    // An empty result is the only sign of a bad index; the check also guards the table lookups
    // below.
    if (!IsValidLevelIndex(levelIndex)) {
        return {};
    }
    const int target = LevelOfIndex(levelIndex);
    const std::int64_t levelOneUnits = StoneUnits[static_cast<std::size_t>(target)];

    ReportLines lines;
    // Two head lines, the level-1 cost and two level-5 lines; lower targets stop at three.
    lines.reserve(5);
    detail::AppendHeadLines(lines, count, levelOneUnits);
    lines.push_back(LineBuilder().Text(kLevelOneCost).Number({count, priceLevel1, levelOneUnits}).Take());
    // Below this level priceLevel5 has no effect on the report.
    if (target >= kLevel5RouteFrom) {
        const std::int64_t levelFiveUnits = Level5StoneUnits[static_cast<std::size_t>(target)];
        lines.push_back(LineBuilder().Text(kLevelFiveNeeded).Number({levelFiveUnits, count}).Take());
        lines.push_back(LineBuilder().Text(kLevelFiveCost).Number({count, priceLevel5, levelFiveUnits}).Take());
    }
    return lines;
}

} // namespace vendrel::calc
