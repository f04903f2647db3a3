// The planner's half of the library for the web page: its rules, plans and
// cost tables, as plain JavaScript values with every figure grouped. The page
// loads it once the calculators (CalculatorsBinding.cpp) can answer.

#include "BindingValues.h"

#include "vendrel/numbers/Digits.h"
#include "vendrel/planner/Planner.h"
#include "vendrel/plantext/PlanFields.h"
#include "vendrel/plantext/PlanFormat.h"
#include "vendrel/plantext/PlanLink.h"
#include "vendrel/plantext/PlanText.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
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

// The form's fields as the page keeps them: {family, level, count, budget,
// valued, ordered, prices, owned, sell, wants}, each per-level value an array
// of texts for levels 1..12 (index 0 is level 1).
val FieldsValue(const vendrel::calc::PlanFields& fields)
{
    using namespace vendrel::calc;
    const auto texts = [](const LevelTexts& levels) { return Strings({levels.begin() + kMinItemLevel, levels.end()}); };
    val out = val::object();
    out.set(std::string(kFamilyKey), std::string(fields.family->name));
    for (const auto& [key, text] : kTextKeys) {
        out.set(std::string(key), fields.*text);
    }
    for (const auto& [key, flag] : kFlagKeys) {
        out.set(std::string(key), fields.*flag);
    }
    for (const ColumnKey& column : kColumnKeys) {
        out.set(std::string(column.key), texts(fields.*column.texts));
    }
    return out;
}

// `base` with the values of `given` that have the form's shape; the others
// stay as in `base`, and are counted in the answer (0: `given` has the
// shape throughout). Nothing of `given` is trusted: it may come from
// storage or from another version of the page.
int ReadFields(const val& given, vendrel::calc::PlanFields& base)
{
    using namespace vendrel::calc;
    if (given.typeOf().as<std::string>() != "object" || given.isNull()) {
        return 1;
    }
    int wrong = 0;
    const val family = given[std::string(kFamilyKey)];
    const Family* chosen = family.isString() ? FamilyByName(family.as<std::string>()) : nullptr;
    chosen != nullptr ? void(base.family = chosen) : void(++wrong);
    for (const auto& [key, text] : kTextKeys) {
        const val value = given[std::string(key)];
        value.isString() ? void(base.*text = value.as<std::string>()) : void(++wrong);
    }
    for (const auto& [key, flag] : kFlagKeys) {
        const val value = given[std::string(key)];
        value.isTrue() || value.isFalse() ? void(base.*flag = value.isTrue()) : void(++wrong);
    }
    for (const ColumnKey& column : kColumnKeys) {
        LevelTexts* const levels = &(base.*column.texts);
        const val texts = given[std::string(column.key)];
        if (!val::global("Array").call<bool>("isArray", texts) || texts["length"].as<std::size_t>() > kMaxLevel) {
            ++wrong;
            continue;
        }
        const auto length = texts["length"].as<std::size_t>();
        for (std::size_t i = 0; i < length; ++i) {
            const val text = texts[i];
            text.isString() ? void((*levels)[i + kMinItemLevel] = text.as<std::string>()) : void(++wrong);
        }
    }
    return wrong;
}

// What the page builds its controls from and shows around them.
val Rules()
{
    using namespace vendrel::calc;
    val rules = val::object();
    rules.set("targetLevels", vendrel::web::Range(kTargetLevels));
    rules.set("itemLevels", vendrel::web::Range(kItemLevels));
    val families = val::array();
    val defaults = val::object();
    for (const Family* family : Families()) {
        val entry = val::object();
        entry.set("name", std::string(family->name));
        entry.set("title", std::string(family->title));
        families.call<void>("push", entry);
        defaults.set(std::string(family->name), FieldsValue(DefaultPlanFields(*family)));
    }
    rules.set("families", families);
    rules.set("family", std::string(kPlanDefaults.family));
    rules.set("defaults", defaults);
    // Each field's title, and each per-level field's name as a screen reader
    // announces it ("Цена, ур. 3"), levels 1..12.
    val titles = val::object();
    val names = val::object();
    for (const Field field : kFields) {
        titles.set(std::string(FieldKey(field)), std::string(FieldTitle(field)));
    }
    // The per-level columns: where the form's values keep them, their field,
    // their lowest level.
    val columns = val::array();
    for (const ColumnKey& column : kColumnKeys) {
        std::vector<std::string> perLevel;
        for (int level = kMinItemLevel; level <= kMaxLevel; ++level) {
            perLevel.push_back(FieldName(column.field, level));
        }
        names.set(std::string(FieldKey(column.field)), Strings(perLevel));
        val entry = val::object();
        entry.set("key", std::string(column.key));
        entry.set("field", std::string(FieldKey(column.field)));
        entry.set("from", column.from);
        columns.call<void>("push", entry);
    }
    rules.set("titles", titles);
    rules.set("names", names);
    rules.set("columns", columns);
    val texts = val::object();
    for (const auto& [name, text] : {std::pair{"noSteps", kNoSteps},
                                     std::pair{"noShopping", kNoShopping},
                                     std::pair{"byBudget", kByBudget},
                                     std::pair{"computing", kComputing},
                                     std::pair{"linkNotice", kLinkNotice},
                                     std::pair{"returnToOwn", kReturnToOwn},
                                     std::pair{"keepLink", kKeepLink},
                                     std::pair{"resetDone", kResetDone},
                                     std::pair{"fault", kPlannerFault},
                                     std::pair{"fixFields", kFixFields},
                                     std::pair{"linkCopied", kLinkCopied},
                                     std::pair{"planCopied", kPlanCopied},
                                     std::pair{"copyRefused", kCopyRefused},
                                     std::pair{"chartNeedsPrices", kChartNeedsPrices},
                                     std::pair{"chartWithoutPrices", kChartWithoutPrices},
                                     std::pair{"levelAxis", kLevelAxis},
                                     std::pair{"unitCostAxis", kUnitCostAxis},
                                     std::pair{"boughtSeries", kBoughtSeries},
                                     std::pair{"yes", kYes},
                                     std::pair{"no", kNo},
                                     std::pair{"levelColumn", kLevelColumn},
                                     std::pair{"cheapestColumn", kCheapestColumn}}) {
        texts.set(name, std::string(text));
    }
    rules.set("texts", texts);
    // The characters a number field keeps when typed: digits, and the blanks
    // its figures may be grouped with.
    std::string typed(kDecimalDigits);
    for (const std::string_view blank : kTypedBlanks) {
        typed += blank;
    }
    rules.set("typedCharacters", typed);
    rules.set("busyDelayMs", kBusyDelayMs);
    rules.set("checklistsKept", kKeptChecklists);
    rules.set("linkFragment", std::string(kLinkFragment));
    return rules;
}

// The fields of `family` (the family's defaults) with what `given` holds in
// the form's shape: how the page reads what it has stored.
val Fields(const std::string& family, const val& given)
{
    const vendrel::calc::Family* chosen = vendrel::calc::FamilyByName(family);
    vendrel::calc::PlanFields fields =
        vendrel::calc::DefaultPlanFields(chosen != nullptr ? *chosen : vendrel::calc::OrbFamily());
    ReadFields(given, fields);
    return FieldsValue(fields);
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
    view.set("budgeted", plan.budget.has_value());
    view.set("order", plan.NamesOrder());
    view.set("afforded", AffordedText(plan, kNoBreakSeparator));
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
    const LevelTable table = LevelTableOf(plan, kNoBreakSeparator, plan.NamesOrder());
    val rows = val::array();
    for (const std::vector<std::string>& cells : table.rows) {
        rows.call<void>("push", Strings(cells));
    }
    val levelTable = val::object();
    levelTable.set("titles", Strings(table.titles));
    levelTable.set("rows", rows);
    view.set("levelTable", levelTable);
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
        entry.set("sentence", PurchaseSentence(purchase, kNoBreakSeparator));
        shopping.call<void>("push", entry);
    }
    view.set("shopping", shopping);
    // "Сделано k из n" for every k of the checklist (steps, then purchases).
    std::vector<std::string> done;
    const std::size_t lines = plan.steps.size() + plan.shopping.size();
    for (std::size_t k = 0; k <= lines; ++k) {
        done.push_back(DoneText(k, lines));
    }
    view.set("doneTexts", Strings(done));
    view.set("notes", Strings(PlanNotes(plan, kNoBreakSeparator)));
    view.set("text", FormatPlanText(plan));
    return view;
}

// The plan for the form's fields (FieldsValue's shape), or why there is
// none: {problems: [{field, level, name, message}]} for the fields that are
// not numbers of their range, in the form's order; {shortage}; {invalid:
// true} for a value not in the form's shape; {error} for a failure of the
// library itself. A plan and a shortage carry `link`, the plan's link
// fragment (the address the page shows, and what its checklist is kept
// under).
val Plan(const val& given)
{
    using namespace vendrel::calc;
    val result = val::object();
    PlanFields fields;
    if (ReadFields(given, fields) != 0) {
        result.set("invalid", true);
        return result;
    }
    const FieldsReading reading = ReadPlanFields(fields, kNoBreakSeparator);
    if (!reading.request) {
        val problems = val::array();
        for (const FieldProblem& problem : reading.problems) {
            val entry = val::object();
            entry.set("field", std::string(FieldKey(problem.field)));
            entry.set("level", problem.level);
            entry.set("name", FieldName(problem.field, problem.level));
            entry.set("message", problem.message);
            problems.call<void>("push", entry);
        }
        result.set("problems", problems);
        return result;
    }
    vendrel::calc::Plan plan;
    try {
        plan = MakePlan(*reading.request);
    } catch (const std::exception& failure) {
        result.set("error", std::string("the planner failed: ") + failure.what());
        return result;
    }
    if (plan.Possible()) {
        result = PlanView(plan);
    } else {
        result.set("shortage", ShortageMessage(*plan.shortage, kNoBreakSeparator));
    }
    result.set("link", WritePlanLink(LinkOfRequest(*reading.request)));
    return result;
}

// The fields a link holds (FieldsValue's shape), or {error} with the
// library's message.
val ReadPlanLink(const std::string& address)
{
    const vendrel::calc::LinkReading reading = vendrel::calc::ReadPlanLink(address);
    val result = val::object();
    if (!reading.link) {
        result.set("error", reading.error);
        return result;
    }
    result.set("fields", FieldsValue(vendrel::calc::FieldsOfLink(*reading.link)));
    return result;
}

val DigitsOrNull(const std::optional<vendrel::calc::Exact>& value)
{
    return value ? val(vendrel::calc::ToDecimal(*value)) : val::null();
}

// The unit cost of every level, by the cheapest way and by each reference
// route, for the chart and its table, from the form's fields (only the
// family and the prices count): {series: [title], rows: [{level, how,
// bought, costs: [digits or null], shown: [grouped or ""]}], powers:
// [grouped 10^0, 10^1, ... beyond the largest cost]}; {invalid: true} when a
// price is not a number of its range.
val CostTable(const val& given)
{
    using namespace vendrel::calc;
    val result = val::object();
    PlanFields fields;
    if (ReadFields(given, fields) != 0) {
        result.set("invalid", true);
        return result;
    }
    const std::optional<Prices> prices = ReadPrices(fields);
    if (!prices) {
        result.set("invalid", true);
        return result;
    }
    const vendrel::calc::CostTable table = MakeCostTable(*fields.family, *prices);
    std::vector<std::string> titles{std::string(kCheapestTitle)};
    for (const ReferenceRoute& route : fields.family->routes) {
        titles.push_back(RouteTitle(route.from));
    }
    result.set("series", Strings(titles));
    val rows = val::array();
    Exact largest(0);
    for (const TableRow& row : table.rows) {
        val entry = val::object();
        entry.set("level", row.level);
        entry.set("how", row.unit.cost ? val(std::string(SourceTitle(row.unit.source))) : val::null());
        entry.set("bought", row.unit.cost.has_value() && row.unit.source == Source::Buy);
        val costs = val::array();
        val shown = val::array();
        std::vector<std::optional<Exact>> all{row.unit.cost};
        all.insert(all.end(), row.routes.begin(), row.routes.end());
        for (const auto& cost : all) {
            costs.call<void>("push", DigitsOrNull(cost));
            shown.call<void>("push", cost ? Grouped(*cost) : std::string());
            if (cost && *cost > largest) {
                largest = *cost;
            }
        }
        entry.set("costs", costs);
        entry.set("shown", shown);
        rows.call<void>("push", entry);
    }
    result.set("rows", rows);
    // The value axis labels its powers of ten.
    std::vector<std::string> powers;
    Exact power(1);
    do {
        powers.push_back(Grouped(power));
        power = power * Exact(10);
    } while (power <= largest * Exact(10));
    result.set("powers", Strings(powers));
    return result;
}

} // namespace

EMSCRIPTEN_BINDINGS(vendrel_planner)
{
    emscripten::function("rules", &Rules);
    emscripten::function("fields", &Fields);
    emscripten::function("plan", &Plan);
    emscripten::function("readPlanLink", &ReadPlanLink);
    emscripten::function("costTable", &CostTable);
}
