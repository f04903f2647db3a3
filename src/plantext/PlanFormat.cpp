/*
 * Writes a finished Plan or CostTable as aligned text, JSON or CSV. FormatPlan and FormatCostTable
 * hand their three writers to Formatted, which runs the one for the requested format. The writers
 * only lay out values that are already in the plan or table. A missing value is a dash in text,
 * null in JSON and an empty field in CSV, and only text groups digits, so the other two can be
 * parsed without undoing the grouping.
 */
#include "vendrel/plantext/PlanFormat.h"

#include "vendrel/plantext/PlanText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace vendrel::calc {

namespace {

using Json = nlohmann::ordered_json;

// One column wide but three bytes in UTF-8, so padding must go by DisplayWidth and not by size().
constexpr std::string_view kDash = "—";
// The reference routes that the JSON and CSV tables always carry, present or not.
constexpr std::array<int, 2> kRouteColumns{1, 5};

// ---- text ----------------------------------------------------------------

std::string Text(const std::optional<Exact>& value)
{
    return value ? GroupThousands(*value) : std::string(kDash);
}

// "Цена" takes 8 bytes but gives 4, because the second byte of each letter has the form 10xxxxxx
// and is not counted.
std::size_t DisplayWidth(std::string_view text)
{
    // Every character of these texts is one column wide: count the UTF-8
    // lead bytes.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Columns with a header each; every cell right-aligned to its column.
class TextTable {
public:
    // The header is stored as the first row, so it is measured and aligned like the data, and
    // WriteTo can take the number of columns from it.
    explicit TextTable(std::vector<std::string> header) { rows_.push_back(std::move(header)); }

    // A row may have fewer cells than the header but not more: WriteTo keeps one width per header
    // cell and indexes it without a check.
    void Add(std::vector<std::string> row) { rows_.push_back(std::move(row)); }

    // Works in two passes, because a column's width is known only after its last cell has been
    // measured.
    void WriteTo(std::string& out) const
    {
        std::vector<std::size_t> widths(rows_.front().size(), 0);
        for (const auto& row : rows_) {
            for (std::size_t i = 0; i < row.size(); ++i) {
                widths[i] = std::max(widths[i], DisplayWidth(row[i]));
            }
        }
        for (const auto& row : rows_) {
            for (std::size_t i = 0; i < row.size(); ++i) {
                // Two blanks part the columns, with none before the first.
                out.append(i == 0 ? 0 : 2, ' ');
                // The width is the maximum over the column, so this unsigned subtraction cannot
                // wrap. In a column headed "Уровень" (7), the cell "12" gets 5 blanks.
                out.append(widths[i] - DisplayWidth(row[i]), ' ');
                out += row[i];
            }
            out += '\n';
        }
    }

private:
    std::vector<std::vector<std::string>> rows_;
};

void WritePlanText(const Plan& plan, std::string& out)
{
    out += PlanHeading(plan, kTextSeparator) + "\n";
    for (const std::string& note : BudgetNotes(plan, kTextSeparator)) {
        out += note + '\n';
    }
    out += '\n';

    LevelTable table = LevelTableOf(plan, kTextSeparator, false);
    // The level table is a local value used just once, so its titles and cells are moved out and
    // not copied.
    TextTable levels(std::move(table.titles));
    for (std::vector<std::string>& cells : table.rows) {
        levels.Add(std::move(cells));
    }
    levels.WriteTo(out);

    out += '\n';
    // With no steps this line stands in for the title, and the loop below adds nothing; the
    // shopping part works the same way.
    out += plan.steps.empty() ? kNoSteps : kStepsTitle;
    out += '\n';
    for (std::size_t i = 0; i < plan.steps.size(); ++i) {
        // Numbering starts at 1 and follows the stored order, which is the order to merge in.
        out += "  " + std::to_string(i + 1) + ". " + StepSentence(plan.steps[i], kTextSeparator) + '\n';
    }

    out += '\n';
    out += plan.shopping.empty() ? kNoShopping : kShoppingTitle;
    out += '\n';
    for (const Purchase& purchase : plan.shopping) {
        out += "  " + PurchaseSentence(purchase, kTextSeparator) + '\n';
    }
    out += "\nИтого: " + GroupThousands(plan.total) + '\n';
    for (const std::string& note : PlanNotes(plan, kTextSeparator)) {
        out += note + '\n';
    }
}

std::string SourceText(const UnitCost& unit)
{
    // The source is looked at only when there is a cost; a level that no price reaches shows a
    // dash.
    return std::string(unit.cost ? SourceTitle(unit.source) : kDash);
}

void WriteTableText(const CostTable& table, std::string& out)
{
    out += std::string(table.family->title) + ": цена одной штуки\n";
    for (const BreakEven& breakEven : table.breakEvens) {
        const std::string level = std::to_string(breakEven.level);
        // The + binds tighter than ?:, so each arm is a whole sentence with its own line end.
        out += breakEven.mergeCost ? level + " уровень выгоднее купить, чем собрать, при цене до " +
                                         GroupThousands(*breakEven.mergeCost) + " включительно.\n"
                                   : level + " уровень собрать не из чего: у нижних уровней нет цены.\n";
    }
    out += '\n';

    std::vector<std::string> header{"Уровень", std::string(kCheapestTitle), "Как"};
    // Columns come from the family's own routes, and each row lists its route costs in the same
    // order, so titles and cells line up by position.
    for (const ReferenceRoute& route : table.family->routes) {
        header.push_back(RouteTitle(route.from));
    }
    TextTable rows(std::move(header));
    for (const TableRow& row : table.rows) {
        std::vector<std::string> cells{std::to_string(row.level), Text(row.unit.cost), SourceText(row.unit)};
        for (const std::optional<Exact>& route : row.routes) {
            cells.push_back(Text(route));
        }
        rows.Add(std::move(cells));
    }
    rows.WriteTo(out);
}

// ---- JSON ----------------------------------------------------------------

// Counts, prices and costs pass 2^53, so JSON carries them as decimal strings.
Json Digits(const Exact& value)
{
    return ToDecimal(value);
}

Json Digits(std::int64_t value)
{
    // The explicit Exact selects the overload above; passing the integer itself would make this
    // function call itself forever.
    return Digits(Exact(value));
}

Json Digits(const std::optional<Exact>& value)
{
    // Null keeps "no value" apart from a real "0".
    return value ? Digits(*value) : Json(nullptr);
}

Json Digits(const std::optional<std::int64_t>& value)
{
    return value ? Digits(*value) : Json(nullptr);
}

// "buy" or "merge"; none where no price reaches the level.
std::optional<std::string> SourceName(const UnitCost& unit)
{
    if (!unit.cost) {
        return std::nullopt;
    }
    return unit.source == Source::Buy ? "buy" : "merge";
}

std::string RouteName(int from)
{
    return "level-" + std::to_string(from);
}

// The column of the route that starts at `from`: "level1_route".
std::string RouteColumnName(int from)
{
    return "level" + std::to_string(from) + "_route";
}

// A row's unit cost by the route of the table's family that starts at
// `from`; none where the family has no such route.
std::optional<Exact> RouteCostFrom(const CostTable& table, const TableRow& row, int from)
{
    // Relies on row.routes running parallel to the family's routes, so an index found in one is
    // used in the other. None can also mean that the route exists but has no cost for this row.
    for (std::size_t i = 0; i < table.family->routes.size(); ++i) {
        if (table.family->routes[i].from == from) {
            return row.routes[i];
        }
    }
    return std::nullopt;
}

std::string PlanJson(const Plan& plan)
{
    // ordered_json keeps keys in the order they are added, so moving an assignment moves the key
    // in the output.
    Json json;
    json["family"] = plan.family->name;
    // A single level and count make sense only with one level wanted; "wants" is written in either
    // case, so readers can rely on it alone.
    if (plan.wants.size() == 1) {
        json["level"] = plan.level;
        json["count"] = Digits(plan.count);
    }
    json["wants"] = Json::array();
    for (const Want& want : plan.wants) {
        // A braced list whose items are all pairs led by a string becomes a JSON object, here one
        // object per want.
        json["wants"].push_back({{"level", want.level}, {"count", Digits(want.count)}});
    }
    if (plan.budget) {
        json["budget"] = Digits(*plan.budget);
        // "orders" appears only when the budget counts whole orders; the other budget keys are
        // written for any budget, with null for values that are absent.
        if (plan.order) {
            json["orders"] = Digits(plan.units);
        }
        json["capped"] = plan.capped;
        json["count_unproven"] = plan.countUnproven;
        json["next_cost"] = Digits(plan.nextCost);
        json["unproven"] = Digits(plan.unproven);
    } else if (plan.unproven) {
        // A plan without a budget whose search stopped at its work limit.
        json["unproven"] = Digits(plan.unproven);
    }
    json["levels"] = Json::array();
    for (const LevelPlan& row : plan.levels) {
        json["levels"].push_back({{"level", row.level},
                                  {"price", Digits(row.price)},
                                  {"owned", Digits(row.owned)},
                                  {"used", Digits(row.used)},
                                  {"bought", Digits(row.bought)},
                                  {"merged", Digits(row.merged)},
                                  {"sell", Digits(row.sell)},
                                  {"left", Digits(row.left)},
                                  {"wanted", Digits(row.wanted)}});
    }
    json["steps"] = Json::array();
    for (const MergeStep& step : plan.steps) {
        Json consumes = Json::array();
        for (const Consumption& part : step.consumes) {
            consumes.push_back({{"level", part.level}, {"count", Digits(part.count)}});
        }
        json["steps"].push_back({{"level", step.level}, {"merges", Digits(step.merges)}, {"consumes", consumes}});
    }
    json["shopping"] = Json::array();
    for (const Purchase& purchase : plan.shopping) {
        json["shopping"].push_back({{"level", purchase.level},
                                    {"count", Digits(purchase.count)},
                                    {"price", Digits(purchase.price)},
                                    {"cost", Digits(purchase.cost)}});
    }
    json["total"] = Digits(plan.total);
    json["owned_cost"] = Digits(plan.ownedCost);
    json["references"] = Json::array();
    for (const RouteCost& route : plan.references) {
        json["references"].push_back({{"route", RouteName(route.from)}, {"cost", Digits(route.cost)}});
    }
    json["saving"] = Digits(plan.saving);
    return json.dump(2) + '\n';
}

std::string TableJson(const CostTable& table)
{
    Json json;
    json["family"] = table.family->name;
    for (const BreakEven& breakEven : table.breakEvens) {
        // The level is part of the key: a route that starts at 5 gives "level5_break_even".
        json["level" + std::to_string(breakEven.level) + "_break_even"] = Digits(breakEven.mergeCost);
    }
    json["rows"] = Json::array();
    for (const TableRow& row : table.rows) {
        const std::optional<std::string> source = SourceName(row.unit);
        Json entry{{"level", row.level},
                   {"unit_cost", Digits(row.unit.cost)},
                   {"source", source ? Json(*source) : Json(nullptr)}};
        // Uses the fixed list and not the family's routes, so rows carry the same keys for every
        // family; a route the family lacks becomes null.
        for (const int from : kRouteColumns) {
            entry[RouteColumnName(from)] = Digits(RouteCostFrom(table, row, from));
        }
        json["rows"].push_back(entry);
    }
    return json.dump(2) + '\n';
}

// ---- CSV -----------------------------------------------------------------

// One RFC 4180 record: fields quoted where they hold a comma, a quote or a
// line break, records ended by CRLF.
void AppendRecord(std::string& out, const std::vector<std::string>& fields)
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        const std::string& field = fields[i];
        if (field.find_first_of(",\"\r\n") == std::string::npos) {
            out += field;
            continue;
        }
        out += '"';
        for (const char c : field) {
            // A quote inside a quoted field is doubled: a"b is written as "a""b".
            out.append(c == '"' ? 2 : 1, c);
        }
        out += '"';
    }
    out += "\r\n";
}

std::string Cell(const std::optional<Exact>& value)
{
    return value ? ToDecimal(*value) : std::string();
}

// Lists purchases only, so a plan with nothing to buy gives the header record alone.
std::string PlanCsv(const Plan& plan)
{
    std::string out;
    AppendRecord(out, {"level", "count", "price", "cost", "sell", "left"});
    for (const Purchase& purchase : plan.shopping) {
        // plan.levels starts at level 1 and skips none, so a purchase of level 3 finds its row at
        // index 2.
        const LevelPlan& row = plan.levels[static_cast<std::size_t>(purchase.level - 1)];
        AppendRecord(out,
                     {std::to_string(purchase.level), ToDecimal(purchase.count), ToDecimal(purchase.price),
                      ToDecimal(purchase.cost), row.sell ? ToDecimal(*row.sell) : std::string(), ToDecimal(row.left)});
    }
    return out;
}

std::string TableCsv(const CostTable& table)
{
    std::string out;
    std::vector<std::string> header{"level", "unit_cost", "source"};
    for (const int from : kRouteColumns) {
        header.push_back(RouteColumnName(from));
    }
    AppendRecord(out, header);
    for (const TableRow& row : table.rows) {
        std::vector<std::string> fields{std::to_string(row.level), Cell(row.unit.cost),
                                        SourceName(row.unit).value_or("")};
        // Must walk the same list in the same order as the header loop, or values would land under
        // the wrong column names.
        for (const int from : kRouteColumns) {
            fields.push_back(Cell(RouteCostFrom(table, row, from)));
        }
        AppendRecord(out, fields);
    }
    return out;
}

// The item type ties the three writers together, so a plan cannot be paired with a table's writer.
// JSON and CSV writers return their string, while the text writer appends to one made here.
template <typename Item>
std::string Formatted(const Item& item, OutputFormat format, std::string (*json)(const Item&),
                      std::string (*csv)(const Item&), void (*text)(const Item&, std::string&))
{
    switch (format) {
    case OutputFormat::Json:
        return json(item);
    case OutputFormat::Csv:
        return csv(item);
    case OutputFormat::Text:
        // Text leaves the switch and is written below, which also gives a value outside the
        // enumerators a result.
        break;
    }
    std::string out;
    text(item, out);
    return out;
}

} // namespace

// Names match exactly and in lower case: "JSON" gives none, and the caller decides what to do
// then.
std::optional<OutputFormat> OutputFormatByName(std::string_view name)
{
    if (name == "text") {
        return OutputFormat::Text;
    }
    if (name == "json") {
        return OutputFormat::Json;
    }
    if (name == "csv") {
        return OutputFormat::Csv;
    }
    return std::nullopt;
}

std::string GroupThousands(const Exact& value)
{
    // Fixes the separator for this file's text output; the grouping itself is done by the overload
    // that takes one.
    return GroupThousands(value, kTextSeparator);
}

std::string FormatPlan(const Plan& plan, OutputFormat format)
{
    return Formatted(plan, format, PlanJson, PlanCsv, WritePlanText);
}

// Gives the same text as FormatPlan with OutputFormat::Text, for callers that have no format to
// choose.
std::string FormatPlanText(const Plan& plan)
{
    std::string out;
    WritePlanText(plan, out);
    return out;
}

std::string ShortageMessage(const Shortage& shortage)
{
    return ShortageMessage(shortage, kTextSeparator);
}

std::string FormatCostTable(const CostTable& table, OutputFormat format)
{
    return Formatted(table, format, TableJson, TableCsv, WriteTableText);
}

} // namespace vendrel::calc
