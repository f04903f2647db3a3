// The planner's half of the library for the web page: its rules, plans and
// cost tables, as plain JavaScript values with every figure grouped. The page
// loads it once the calculators (CalculatorsBinding.cpp) can answer.

#include "BindingValues.h"

#include "vendrel/calc/PlanFields.h"
#include "vendrel/calc/PlanFormat.h"
#include "vendrel/calc/PlanLink.h"
#include "vendrel/calc/PlanText.h"
#include "vendrel/calc/Planner.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using emscripten::val;
using vendrel::calc::Exact;
using vendrel::calc::kNoBreakSeparator;

std::string Grouped(const Exact& value)
{
    return vendrel::calc::GroupThousands(value, kNoBreakSeparator);
}

val Strings(const std::vector<std::string>& texts)
{
    val array = val::array();
    for (const std::string& text : texts) {
        array.call<void>("push", text);
    }
    return array;
}

// What the page builds its controls from and checks its fields by.
val Rules()
{
    using namespace vendrel::calc;
    val rules = val::object();
    rules.set("targetLevels", vendrel::web::Range(kTargetLevels));
    rules.set("itemLevels", vendrel::web::Range(kItemLevels));
    rules.set("numbers", vendrel::web::Range(kPlanNumbers));
    rules.set("numberHint", NumberRangeHint(kPlanNumbers, kNoBreakSeparator));
    val families = val::array();
    for (const Family* family : Families()) {
        val entry = val::object();
        entry.set("name", std::string(family->name));
        entry.set("title", std::string(family->title));
        families.call<void>("push", entry);
    }
    rules.set("families", families);
    rules.set("noSteps", std::string(kNoSteps));
    rules.set("noShopping", std::string(kNoShopping));
    val defaults = val::object();
    defaults.set("family", std::string(kPlanDefaults.family));
    defaults.set("level", std::to_string(kPlanDefaults.level));
    defaults.set("count", std::to_string(kPlanDefaults.count));
    val prices = val::object();
    prices.set(std::to_string(kPlanDefaults.pricedLevel), std::to_string(kPlanDefaults.price));
    defaults.set("prices", prices);
    rules.set("defaults", defaults);
    return rules;
}

bool IsPlanNumber(const std::string& text)
{
    return vendrel::calc::ParsePlanNumber(text).has_value();
}

// Texts of levels 1..12 (index 0 is level 1): empty for none. False for
// anything that is not such an array or holds a text that is not a number.
template <typename Store> bool ReadLevels(const val& texts, Store store)
{
    if (!val::global("Array").call<bool>("isArray", texts)) {
        return false;
    }
    const auto length = texts["length"].as<std::size_t>();
    for (std::size_t i = 0; i < length && i < vendrel::calc::kMaxLevel; ++i) {
        const val text = texts[i];
        if (!text.isString()) {
            return false;
        }
        const auto value = text.as<std::string>();
        if (value.empty()) {
            continue;
        }
        const auto number = vendrel::calc::ParsePlanNumber(value);
        if (!number) {
            return false;
        }
        store(i + 1, *number);
    }
    return true;
}

val Optional(const std::optional<std::int64_t>& value)
{
    return value ? val(Grouped(*value)) : val::null();
}

// A possible plan as the page shows it: every figure grouped with no-break
// spaces, the sentences, and the whole plan as the command line's text.
val PlanView(const vendrel::calc::Plan& plan)
{
    using namespace vendrel::calc;
    val view = val::object();
    view.set("heading", PlanHeading(plan, kNoBreakSeparator));
    view.set("summary", PlanSummary(plan, kNoBreakSeparator));
    view.set("total", Grouped(plan.total));
    view.set("ownedCost", Grouped(plan.ownedCost));
    view.set("valued", HasSaleValues(plan));
    view.set("count", std::to_string(plan.count));
    view.set("countShown", Grouped(plan.count));
    view.set("budgeted", plan.budget.has_value());
    view.set("order", plan.NamesOrder());
    view.set("units", std::to_string(plan.units));
    view.set("unitsShown", Grouped(plan.units));
    view.set("capped", plan.capped);
    view.set("budgetNotes", Strings(BudgetNotes(plan, kNoBreakSeparator)));
    val levels = val::array();
    for (const LevelPlan& row : plan.levels) {
        val entry = val::object();
        entry.set("level", row.level);
        entry.set("price", Optional(row.price));
        entry.set("sell", Optional(row.sell));
        entry.set("owned", Grouped(row.owned));
        entry.set("used", Grouped(row.used));
        entry.set("bought", Grouped(row.bought));
        entry.set("merged", Grouped(row.merged));
        entry.set("left", Grouped(row.left));
        entry.set("wanted", Grouped(row.wanted));
        levels.call<void>("push", entry);
    }
    view.set("levels", levels);
    std::vector<std::string> steps;
    for (const MergeStep& step : plan.steps) {
        steps.push_back(StepSentence(step, kNoBreakSeparator));
    }
    view.set("steps", Strings(steps));
    val shopping = val::array();
    for (const Purchase& purchase : plan.shopping) {
        val entry = val::object();
        entry.set("level", purchase.level);
        entry.set("count", Grouped(purchase.count));
        entry.set("price", Grouped(purchase.price));
        entry.set("cost", Grouped(purchase.cost));
        shopping.call<void>("push", entry);
    }
    view.set("shopping", shopping);
    view.set("notes", Strings(PlanNotes(plan, kNoBreakSeparator)));
    view.set("text", FormatPlanText(plan));
    return view;
}

// The plan for the page's fields (PlanView), or why there is none:
// {shortage}, {invalid: true} for an input the library rejects, or {error}
// for a failure of the library itself. A non-empty `budget` stands for
// `--budget`, and `count` is then ignored; `wants` holds the counts of an
// order by level (index 0 is level 1, empty for none), and when any is
// given it replaces `level` and `count`.
val Plan(const std::string& family, const std::string& level, const std::string& count, const val& prices,
         const val& owned, const val& sell, const std::string& budget, const val& wants)
{
    val result = val::object();
    vendrel::calc::PlanRequest request;
    request.family = vendrel::calc::FamilyByName(family);
    const auto target = vendrel::calc::ParseNumberIn(level, vendrel::calc::kTargetLevels);
    const bool budgeted = !budget.empty();
    const auto budgetGiven = vendrel::calc::ParsePlanNumber(budget);
    const auto countGiven = vendrel::calc::ParsePlanNumber(count);
    const bool read = ReadLevels(prices, [&](std::size_t at, std::int64_t v) { request.prices[at] = v; }) &&
                      ReadLevels(owned, [&](std::size_t at, std::int64_t v) { request.owned[at] = v; }) &&
                      ReadLevels(sell, [&](std::size_t at, std::int64_t v) { request.sell[at] = v; }) &&
                      ReadLevels(wants, [&](std::size_t at, std::int64_t v) {
                          request.wants.push_back({static_cast<int>(at), v});
                      });
    const bool ordered = !request.wants.empty();
    if (!read || (budgeted && !budgetGiven) || (!ordered && (!target || (!budgeted && !countGiven)))) {
        result.set("invalid", true);
        return result;
    }
    if (!ordered) {
        request.level = static_cast<int>(*target);
        request.count = budgeted ? 0 : *countGiven;
    }
    request.budget = budgeted ? budgetGiven : std::nullopt;
    vendrel::calc::Plan plan;
    try {
        plan = vendrel::calc::MakePlan(request); // checks the family and the order's levels
    } catch (const std::invalid_argument&) {
        result.set("invalid", true);
        return result;
    } catch (const std::exception& failure) {
        result.set("error", std::string("the planner failed: ") + failure.what());
        return result;
    }
    if (!plan.Possible()) {
        result.set("shortage", vendrel::calc::ShortageMessage(*plan.shortage, kNoBreakSeparator));
        return result;
    }
    return PlanView(plan);
}

// One text per item level, index 0 for level 1.
val Texts(const vendrel::calc::LevelTexts& texts)
{
    return Strings({texts.begin() + vendrel::calc::kMinItemLevel, texts.end()});
}

// The inputs a link holds, in the shape of the page's fields (texts; per
// level, index 0 is level 1), or {error} with the library's message.
val ReadPlanLink(const std::string& address)
{
    const vendrel::calc::LinkReading reading = vendrel::calc::ReadPlanLink(address);
    val result = val::object();
    if (!reading.link) {
        result.set("error", reading.error);
        return result;
    }
    const vendrel::calc::PlanFields fields = vendrel::calc::FieldsOfLink(*reading.link);
    result.set("family", std::string(fields.family->name));
    result.set("level", fields.level);
    result.set("count", fields.count);
    result.set("budget", fields.budget);
    result.set("valued", fields.valued);
    result.set("wants", Texts(fields.wants));
    result.set("prices", Texts(fields.prices));
    result.set("have", Texts(fields.owned));
    result.set("sell", Texts(fields.sell));
    return result;
}

val DigitsOrNull(const std::optional<vendrel::calc::Exact>& value)
{
    return value ? val(vendrel::calc::ToDecimal(*value)) : val::null();
}

// The unit cost of every level, by the cheapest way and by each reference
// route, for the chart and its table: {series: [{title}], rows: [{level,
// how, bought, costs: [digits or null], shown: [grouped or ""]}]}; {invalid: true}
// for a bad family or price.
val CostTable(const std::string& family, const val& prices)
{
    using namespace vendrel::calc;
    val result = val::object();
    Prices read{};
    const Family* chosen = FamilyByName(family);
    if (chosen == nullptr || !ReadLevels(prices, [&](std::size_t at, std::int64_t v) { read[at] = v; })) {
        result.set("invalid", true);
        return result;
    }
    const vendrel::calc::CostTable table = MakeCostTable(*chosen, read);
    std::vector<std::string> titles{std::string(kCheapestTitle)};
    for (const ReferenceRoute& route : chosen->routes) {
        titles.push_back(RouteTitle(route.from));
    }
    result.set("series", Strings(titles));
    val rows = val::array();
    for (const TableRow& row : table.rows) {
        val entry = val::object();
        entry.set("level", row.level);
        entry.set("how", row.unit.cost ? val(std::string(SourceTitle(row.unit.source))) : val::null());
        entry.set("bought", row.unit.cost.has_value() && row.unit.source == Source::Buy);
        val costs = val::array();
        val shown = val::array();
        costs.call<void>("push", DigitsOrNull(row.unit.cost));
        shown.call<void>("push", row.unit.cost ? Grouped(*row.unit.cost) : std::string());
        for (const auto& route : row.routes) {
            costs.call<void>("push", DigitsOrNull(route));
            shown.call<void>("push", route ? Grouped(*route) : std::string());
        }
        entry.set("costs", costs);
        entry.set("shown", shown);
        rows.call<void>("push", entry);
    }
    result.set("rows", rows);
    return result;
}

// "1234567" as the page shows it: "1 234 567" with no-break spaces; an
// empty text for anything but a whole number.
std::string GroupThousands(const std::string& digits)
{
    const std::string_view magnitude = std::string_view(digits).substr(digits.starts_with('-') ? 1 : 0);
    if (magnitude.empty() || magnitude.size() > 70 ||
        magnitude.find_first_not_of("0123456789") != std::string_view::npos) {
        return {};
    }
    return Grouped(Exact(digits));
}

} // namespace

EMSCRIPTEN_BINDINGS(vendrel_planner)
{
    emscripten::function("rules", &Rules);
    emscripten::function("isPlanNumber", &IsPlanNumber);
    emscripten::function("plan", &Plan);
    emscripten::function("readPlanLink", &ReadPlanLink);
    emscripten::function("costTable", &CostTable);
    emscripten::function("groupThousands", &GroupThousands);
}
