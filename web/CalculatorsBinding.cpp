// The calculators' half of the library for the web page: the two reports
// and the levels they offer. It is the first module the page loads, so it
// holds nothing the calculators do not need; the planner's half
// (PlannerBinding.cpp) follows once they can answer.

#include "BindingValues.h"

#include "vendrel/calculators/OrbReport.h"
#include "vendrel/calculators/PageTexts.h"
#include "vendrel/calculators/StoneReport.h"
#include "vendrel/calculators/TypedKeys.h"
#include "vendrel/planner/Planner.h"
#include "vendrel/plantext/PlanText.h"
#include "vendrel/platform/Exception.h"
#include "vendrel/platform/StrToInt.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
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
// field that does not convert gives the window's message instead (whole,
// and cut to a length the page shows).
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
        const std::string message = vendrel::platform::ErrorDisplayText(error.Message());
        result.set("error", message);
        result.set("shortError", vendrel::calc::ShortenMiddle(message, vendrel::calc::kShownMessageLength));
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

// The levels the calculators' level groups offer, {low, high}.
val TargetLevels()
{
    return vendrel::web::Range(vendrel::calc::kTargetLevels);
}

// The page's words around the reports, and the characters its fields keep
// when typed.
val Texts()
{
    val texts = val::object();
    texts.set("showWhole", std::string(vendrel::calc::kShowWholeMessage));
    texts.set("reportReady", std::string(vendrel::calc::kReportReady));
    texts.set("typedDigits", std::string(vendrel::calc::kTypedDigits));
    return texts;
}

} // namespace

EMSCRIPTEN_BINDINGS(vendrel_calculators)
{
    emscripten::function("texts", &Texts);
    emscripten::function("targetLevels", &TargetLevels);
    emscripten::function("orbReport", &OrbReport);
    emscripten::function("stoneReport", &StoneReport);
}
