// The calculation library for the web page: a few functions that take the
// page's texts and return plain JavaScript values. Every rule and every
// conversion is the library's; the page only shows what comes back.

#include "vendrel/calc/OrbReport.h"
#include "vendrel/calc/PlanFormat.h"
#include "vendrel/calc/Planner.h"
#include "vendrel/calc/StoneReport.h"
#include "vendrel/platform/Exception.h"
#include "vendrel/platform/StrToInt.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using emscripten::val;

// Report lines are Windows-1251 bytes; the page decodes them.
val LinesOf(const vendrel::calc::ReportLines& lines)
{
    val array = val::array();
    for (const std::string& line : lines) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(line.data());
        array.call<void>("push", val::global("Uint8Array").new_(emscripten::typed_memory_view(line.size(), bytes)));
    }
    return array;
}

// Converts the fields in order, as the window does, and builds a report; a
// field that does not convert gives the window's message instead.
template <typename Build> val Report(const std::vector<std::string>& fields, Build build)
{
    val result = val::object();
    try {
        std::vector<std::int64_t> values;
        for (const std::string& field : fields) {
            values.push_back(vendrel::platform::StrToInt(field));
        }
        result.set("lines", LinesOf(build(values)));
    } catch (const vendrel::platform::EConvertError& error) {
        result.set("error", vendrel::platform::ErrorDisplayText(error.Message()));
    } catch (const std::exception&) {
        result.set("invalid", true); // a level index outside the list, say
    }
    return result;
}

val OrbReport(const std::string& price, const std::string& count, int levelIndex)
{
    return Report({price, count}, [&](const std::vector<std::int64_t>& v) {
        return vendrel::calc::BuildOrbReport(v[0], v[1], levelIndex);
    });
}

val StoneReport(const std::string& price1, const std::string& price5, const std::string& count, int levelIndex)
{
    return Report({price1, price5, count}, [&](const std::vector<std::int64_t>& v) {
        return vendrel::calc::BuildStoneReport(v[0], v[1], v[2], levelIndex);
    });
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

// The plan as `vendrel-calc plan --format json` prints it (with each
// level's sale value and what is left, the owned items' value and, for a
// budget, the count it buys), or why there is none: {json} or {shortage} or
// {invalid: true}. A non-empty `budget` stands for `--budget`, and `count`
// is then ignored.
val Plan(const std::string& family, const std::string& level, const std::string& count, const val& prices,
         const val& owned, const val& sell, const std::string& budget)
{
    val result = val::object();
    vendrel::calc::PlanRequest request;
    request.family = vendrel::calc::FamilyByName(family);
    const auto target = vendrel::calc::ParsePlanNumber(level);
    const bool budgeted = !budget.empty();
    const auto wanted = vendrel::calc::ParsePlanNumber(budgeted ? budget : count);
    const bool read = ReadLevels(prices, [&](std::size_t at, std::int64_t v) { request.prices[at] = v; }) &&
                      ReadLevels(owned, [&](std::size_t at, std::int64_t v) { request.owned[at] = v; }) &&
                      ReadLevels(sell, [&](std::size_t at, std::int64_t v) { request.sell[at] = v; });
    if (!target || !wanted || !read) {
        result.set("invalid", true);
        return result;
    }
    request.level = static_cast<int>(*target);
    if (budgeted) {
        request.budget = *wanted;
    } else {
        request.count = *wanted;
    }
    vendrel::calc::Plan plan;
    try {
        plan = vendrel::calc::MakePlan(request); // checks the family and the level's range
    } catch (const std::exception&) {
        result.set("invalid", true);
        return result;
    }
    if (!plan.Possible()) {
        result.set("shortage", vendrel::calc::ShortageMessage(*plan.shortage));
        return result;
    }
    result.set("json", vendrel::calc::FormatPlan(plan, vendrel::calc::OutputFormat::Json));
    return result;
}

// The cost table as `vendrel-calc table --format json` prints it; an empty
// text for a bad family or price.
std::string CostTable(const std::string& family, const val& prices)
{
    vendrel::calc::Prices read{};
    const vendrel::calc::Family* chosen = vendrel::calc::FamilyByName(family);
    if (chosen == nullptr || !ReadLevels(prices, [&](std::size_t at, std::int64_t v) { read[at] = v; })) {
        return {};
    }
    return vendrel::calc::FormatCostTable(vendrel::calc::MakeCostTable(*chosen, read),
                                          vendrel::calc::OutputFormat::Json);
}

// "1234567" as the text output writes it: "1 234 567"; an empty text for
// anything but a whole number.
std::string GroupThousands(const std::string& digits)
{
    const std::string_view magnitude = std::string_view(digits).substr(digits.starts_with('-') ? 1 : 0);
    if (magnitude.empty() || magnitude.size() > 70 ||
        magnitude.find_first_not_of("0123456789") != std::string_view::npos) {
        return {};
    }
    return vendrel::calc::GroupThousands(vendrel::calc::Exact(digits));
}

} // namespace

EMSCRIPTEN_BINDINGS(vendrel)
{
    emscripten::function("orbReport", &OrbReport);
    emscripten::function("stoneReport", &StoneReport);
    emscripten::function("isPlanNumber", &IsPlanNumber);
    emscripten::function("plan", &Plan);
    emscripten::function("costTable", &CostTable);
    emscripten::function("groupThousands", &GroupThousands);
}
