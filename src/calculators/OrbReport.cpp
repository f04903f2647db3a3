/*
 * Writes the orb report as finished Windows-1251 lines. BuildOrbReport turns the level index into
 * a target level and picks that level's per-orb counts from the compile-time table kPlans. The
 * line helpers then pair those counts with the number of orbs wanted. Factors go to LineBuilder
 * unmultiplied, so no product with the price or the count is formed here.
 */
#include "vendrel/calculators/OrbReport.h"

#include "ReportText.h"

namespace vendrel::calc {

namespace {

using detail::LineBuilder;

constexpr AnsiLiteral kToAssemble("Для сбора нужно ");
constexpr AnsiLiteral kOfLevelOpen(" (");
constexpr AnsiLiteral kOfLevelClose(" уровня)");
constexpr AnsiLiteral kListSeparator(", ");
constexpr AnsiLiteral kLastSeparator(" и ");
constexpr AnsiLiteral kFullStop(".");
constexpr AnsiLiteral kMerge("Объединяем ");
constexpr AnsiLiteral kMergeFrom(" (1 уровня) в ");
constexpr AnsiLiteral kMergeInto(" (2 уровня)");
constexpr AnsiLiteral kMergeUsed(". Использовали ");
constexpr AnsiLiteral kThenAssemble("Затем собираем ");
constexpr AnsiLiteral kOrbsOfLevel(" шар(а/ов) ");
constexpr AnsiLiteral kLevelStop(" уровня. ");
constexpr AnsiLiteral kUsed("Использовали ");
constexpr AnsiLiteral kLevelOneOrbs(" шаров 1 уровня");
constexpr AnsiLiteral kTotalCost("Общая стоимость = ");

// Recipes from this level up end their ingredient line with a full stop.
constexpr int kIngredientStopFrom = 5;

// Indexed by the level itself, so entries 0 and 1 stay zero. OrbPlan's nested loops run at compile
// time and a report only looks its counts up.
constexpr std::array<OrbPlanCounts, kMaxLevel + 1> kPlans = [] {
    std::array<OrbPlanCounts, kMaxLevel + 1> plans{};
    for (int level = kMinLevel; level <= kMaxLevel; ++level) {
        plans[At(level)] = OrbPlan(level);
    }
    return plans;
}();

bool ConsumesLevelOne(int level)
{
    return OrbRecipe[At(level)].CountOf(1) > 0;
}

// "Для сбора нужно 1·N (3 уровня) и 2·N (5 уровня)."
std::string IngredientLine(int target, std::int64_t count)
{
    const Recipe& recipe = OrbRecipe[static_cast<std::size_t>(target)];
    LineBuilder line;
    line.Text(kToAssemble);
    for (int i = 0; i < recipe.size; ++i) {
        if (i > 0) {
            // Three ingredients are joined by ", " and then " и "; two by " и " alone. The
            // literals differ in length and so in type, and view() gives the conditional one
            // common type.
            line.Text(i + 1 == recipe.size ? kLastSeparator.view() : kListSeparator.view());
        }
        const Ingredient& ingredient = recipe.ingredients[static_cast<std::size_t>(i)];
        line.Number({ingredient.count, count}).Text(kOfLevelOpen).Number({ingredient.level}).Text(kOfLevelClose);
    }
    if (target >= kIngredientStopFrom) {
        line.Text(kFullStop);
    }
    return line.Take();
}

// "Объединяем 4·D(2)·N (1 уровня) в D(2)·N (2 уровня)", with the running count
// when level 2 is not the target.
std::string MergeLine(int target, const OrbPlanCounts& plan, std::int64_t count)
{
    // For target 2 this is 1: with a recipe of four level-1 orbs and a count of 3, the line merges
    // 12 into 3.
    const std::int64_t madeLevelTwo = plan.made[2];
    LineBuilder line;
    line.Text(kMerge)
        .Number({OrbRecipe[2].CountOf(1), madeLevelTwo, count})
        .Text(kMergeFrom)
        .Number({madeLevelTwo, count})
        .Text(kMergeInto);
    if (target > 2) {
        line.Text(kMergeUsed).Number({plan.levelOneUsed[2], count}).Text(kLevelOneOrbs);
    }
    return line.Take();
}

// "Затем собираем D(k)·N шар(а/ов) k уровня. ", with the running count on the
// levels that consume level-1 orbs, except the last step.
std::string StepLine(int level, int target, const OrbPlanCounts& plan, std::int64_t count)
{
    LineBuilder line;
    line.Text(kThenAssemble).Number({plan.made[At(level)], count}).Text(kOrbsOfLevel).Number({level}).Text(kLevelStop);
    // The number is cumulative from level 2, so a level that takes no level-1 orbs would only
    // repeat the previous one.
    if (level < target && ConsumesLevelOne(level)) {
        line.Text(kUsed).Number({plan.levelOneUsed[At(level)], count}).Text(kLevelOneOrbs);
    }
    return line.Take();
}

} // namespace

ReportLines BuildOrbReport(std::int64_t price, std::int64_t count, std::int32_t levelIndex)
{
    // Has to come before the lookups below, which index their tables by target without another
    // check.
    if (!IsValidLevelIndex(levelIndex)) {
        return {};
    }
    const int target = LevelOfIndex(levelIndex);
    const std::int64_t units = OrbUnits[static_cast<std::size_t>(target)];
    const OrbPlanCounts& plan = kPlans[static_cast<std::size_t>(target)];

    ReportLines lines;
    // Target 7 gives 2 head lines, 1 ingredient line, 1 merge line, 5 steps and 1 total: 10, or 7
    // + 3. Target 2 has no ingredient line and fills 4 of its 5 places.
    lines.reserve(static_cast<std::size_t>(target) + 3);
    detail::AppendHeadLines(lines, count, units);
    if (target > 2) {
        lines.push_back(IngredientLine(target, count));
    }
    lines.push_back(MergeLine(target, plan, count));
    for (int level = 3; level <= target; ++level) {
        lines.push_back(StepLine(level, target, plan, count));
    }
    lines.push_back(LineBuilder().Text(kTotalCost).Number({price, units, count}).Take());
    return lines;
}

} // namespace vendrel::calc
