/*
 * Converts between the texts of the planner form and the planner's own values. ReadPlanFields
 * parses the texts into a PlanRequest and gathers a problem for each one it cannot read, so a
 * player sees them together; the request is handed over only when that list is empty. ReadColumn
 * does the per-level work for it and for ReadPrices. DefaultPlanFields and FieldsOfLink go the
 * other way and fill the texts.
 */
#include "vendrel/plantext/PlanFields.h"

#include "vendrel/plantext/PlanText.h"

namespace vendrel::calc {

namespace {

// None becomes an empty text, which ReadColumn skips, so "no price" stays distinct from a price of
// 0.
std::string Digits(const std::optional<std::int64_t>& value)
{
    return value ? std::to_string(*value) : std::string();
}

// Reads the texts of one per-level column from `from` up into `store`;
// an empty text is left out, anything else not a plan number is a problem.
template <typename Store>
void ReadColumn(const LevelTexts& texts, Field field, int from, const std::string& hint,
                std::vector<FieldProblem>& problems, Store store)
{
    for (int level = from; level <= kMaxLevel; ++level) {
        const std::string& text = texts[At(level)];
        // Skipping keeps whatever the caller's store started with: no price, no sale value, or 0
        // owned.
        if (text.empty()) {
            continue;
        }
        if (const auto value = ParseTypedNumber(text, kPlanNumbers)) {
            store(level, *value);
        } else {
            problems.push_back({field, level, hint});
        }
    }
}

} // namespace

FieldsReading ReadPlanFields(const PlanFields& fields, std::string_view separator)
{
    FieldsReading reading;
    std::vector<FieldProblem>& problems = reading.problems;
    const std::string hint = TypedNumberHint(kPlanNumbers, separator);
    PlanRequest request;
    request.family = fields.family;

    if (fields.ordered) {
        ReadColumn(fields.wants, Field::Want, kMinLevel, hint, problems, [&](int level, std::int64_t count) {
            // A typed 0 is valid but wants nothing, so an order made only of zeros counts as empty
            // below.
            if (count > 0) {
                request.wants.push_back({level, count});
            }
        });
        // An unreadable count already has its own problem here, so the order is not called empty
        // as well.
        if (request.wants.empty() && problems.empty()) {
            problems.push_back({Field::Want, 0, std::string(kEmptyOrder)});
        }
    } else {
        if (const auto level = ParseTypedNumber(fields.level, kTargetLevels)) {
            request.level = static_cast<int>(*level);
        } else {
            problems.push_back({Field::Level, 0, TypedNumberHint(kTargetLevels, separator)});
        }
    }
    if (!fields.budget.empty()) {
        request.budget = ParseTypedNumber(fields.budget, kPlanNumbers);
    }
    // Any budget text, even an unreadable one, makes the count irrelevant, so a stale count raises
    // no problem.
    if (!fields.ordered && fields.budget.empty()) {
        if (const auto count = ParseTypedNumber(fields.count, kPlanNumbers)) {
            request.count = *count;
        } else {
            problems.push_back({Field::Count, 0, hint});
        }
    }
    // A failed parse leaves the budget unset, just like an empty field; only the text tells the
    // two apart.
    if (!fields.budget.empty() && !request.budget) {
        problems.push_back({Field::Budget, 0, hint});
    }
    ReadColumn(fields.prices, Field::Price, kMinItemLevel, hint, problems,
               [&](int level, std::int64_t price) { request.prices[At(level)] = price; });
    ReadColumn(fields.owned, Field::Owned, kMinItemLevel, hint, problems,
               [&](int level, std::int64_t count) { request.owned[At(level)] = count; });
    // With sale values off, texts left in that column are neither used nor checked.
    if (fields.valued) {
        ReadColumn(fields.sell, Field::Sell, kMinItemLevel, hint, problems,
                   [&](int level, std::int64_t value) { request.sell[At(level)] = value; });
    }
    if (problems.empty()) {
        reading.request = std::move(request);
    }
    return reading;
}

std::optional<Prices> ReadPrices(const PlanFields& fields)
{
    Prices prices{};
    std::vector<FieldProblem> problems;
    // The hint is empty because these problems are only counted: one bad price makes the whole
    // result none, while empty prices are fine.
    ReadColumn(fields.prices, Field::Price, kMinItemLevel, std::string(), problems,
               [&](int level, std::int64_t price) { prices[At(level)] = price; });
    if (!problems.empty()) {
        return std::nullopt;
    }
    return prices;
}

PlanFields DefaultPlanFields(const Family& family)
{
    PlanFields fields;
    fields.family = &family;
    fields.level = std::to_string(kPlanDefaults.level);
    fields.count = std::to_string(kPlanDefaults.count);
    fields.prices[At(kPlanDefaults.pricedLevel)] = std::to_string(kPlanDefaults.price);
    return fields;
}

PlanFields FieldsOfLink(const PlanLink& link)
{
    PlanFields fields;
    fields.family = link.family;
    fields.level = std::to_string(link.level);
    fields.count = std::to_string(link.count);
    fields.budget = Digits(link.budget);
    fields.valued = link.valued;
    fields.ordered = !link.wants.empty();
    for (const Want& want : link.wants) {
        fields.wants[At(want.level)] = std::to_string(want.count);
    }
    for (int level = kMinItemLevel; level <= kMaxLevel; ++level) {
        fields.prices[At(level)] = Digits(link.prices[At(level)]);
        // Owned 0 is shown as an empty field and reads back as 0; a price of 0 is written out,
        // since none would mean the level cannot be bought.
        fields.owned[At(level)] = link.owned[At(level)] > 0 ? std::to_string(link.owned[At(level)]) : std::string();
        fields.sell[At(level)] = Digits(link.sell[At(level)]);
    }
    return fields;
}

} // namespace vendrel::calc
