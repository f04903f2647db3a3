/*
 * Builds the Russian sentences, headings and table cells that describe a plan, without computing
 * the plan itself. Numbers that may be large pass through GroupThousands with the caller's
 * separator, while levels are written as plain digits. Small helpers supply the count with its
 * level, the plural of "заказ" and the joining of lists, and the sentences are put together from
 * them. Whether a plan names an order or a single level decides the wording of its heading and of
 * its budget lines. The functions share no state and can be called in any order.
 */
#include "vendrel/plantext/PlanText.h"

#include "vendrel/plantext/FieldTitles.h"

#include <algorithm>
#include <array>

namespace vendrel::calc {

namespace {

std::string OfLevel(const Exact& count, int level, std::string_view separator)
{
    return GroupThousands(count, separator) + " шт. " + std::to_string(level) + " уровня";
}

bool IsContinuationByte(char byte)
{
    // In UTF-8 the bytes after a character's first have the top bits 10. "Ц" is D0 A6: D0 masks to
    // C0 and starts a character, A6 masks to 80 and continues it.
    return (static_cast<unsigned char>(byte) & 0xC0U) == 0x80U;
}

// Offsets of the code points' first bytes.
std::vector<std::size_t> CodePointStarts(std::string_view text)
{
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!IsContinuationByte(text[i])) {
            starts.push_back(i);
        }
    }
    return starts;
}

// "заказ", "заказа" or "заказов", as the number before it asks.
std::string Orders(std::int64_t count)
{
    // The last digit picks the form, except that 11 to 14 take "заказов": 21 gives "заказ", 22
    // "заказа", but 11, 12 and 111 give "заказов". The count is expected not to be negative, as
    // `%` would then give negative remainders.
    const std::int64_t tens = count % 100;
    const std::int64_t ones = count % 10;
    if (ones == 1 && tens != 11) {
        return "заказ";
    }
    if (ones >= 2 && ones <= 4 && (tens < 12 || tens > 14)) {
        return "заказа";
    }
    return "заказов";
}

// "Собрать ...: уйдёт 5 шт. 1 уровня и 1 шт. 2 уровня": items joined with
// commas, the last with "и".
template <typename Item, typename Describe> std::string Listed(const std::vector<Item>& items, Describe describe)
{
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            // Two items give "A и B", three give "A, B и C". One item gets no separator, and an
            // empty list gives an empty string.
            out += i + 1 == items.size() ? " и " : ", ";
        }
        out += describe(items[i]);
    }
    return out;
}

std::string WantsText(const std::vector<Want>& wants, std::string_view separator)
{
    return Listed(wants, [separator](const Want& want) { return OfLevel(want.count, want.level, separator); });
}

} // namespace

std::string GroupThousands(const Exact& value, std::string_view separator)
{
    const std::string digits = ToDecimal(value);
    // The minus sign is copied first and kept out of the grouping, so that "-123456" does not
    // become "- 123 456".
    const std::size_t sign = value < 0 ? 1 : 0;
    std::string out = digits.substr(0, sign);
    for (std::size_t i = sign; i < digits.size(); ++i) {
        // A separator goes in wherever the number of digits left is a multiple of three. For
        // "1234567" that is before "2" (6 left) and before "5" (3 left). The test on `i` keeps one
        // from leading a number such as "123456".
        if (i > sign && (digits.size() - i) % 3 == 0) {
            out += separator;
        }
        out += digits[i];
    }
    return out;
}

std::string AffordedText(const Plan& plan, std::string_view separator)
{
    // Under an order the budget is measured in whole orders, `units`; otherwise in items of the
    // one wanted level, `count`.
    if (plan.NamesOrder()) {
        return GroupThousands(plan.units, separator) + " " + Orders(plan.units);
    }
    return GroupThousands(plan.count, separator) + " шт.";
}

std::string PlanHeading(const Plan& plan, std::string_view separator)
{
    std::string out(plan.family->title);
    if (!plan.NamesOrder()) {
        out += ", " + std::to_string(plan.level) + " уровень: ";
        if (plan.budget) {
            return out + "на бюджет " + GroupThousands(*plan.budget, separator) + " хватит на " +
                   AffordedText(plan, separator);
        }
        return out + "нужно " + GroupThousands(plan.count, separator) + " шт.";
    }
    // With a budget the text gives the number of orders and then the contents of one, so it lists
    // `perUnit`; without a budget it lists `wants`.
    if (plan.budget) {
        return out + ": на бюджет " + GroupThousands(*plan.budget, separator) + " хватит на " +
               AffordedText(plan, separator) + " по " + WantsText(plan.perUnit, separator);
    }
    return out + ": " + WantsText(plan.wants, separator);
}

std::vector<std::string> BudgetNotes(const Plan& plan, std::string_view separator)
{
    // The notes are independent of each other, so the result may hold several lines or none.
    std::vector<std::string> notes;
    // Both values are needed, as the missing sum is their difference: a next cost of 30 000 under
    // a budget of 20 000 lacks 10 000.
    if (plan.nextCost && plan.budget) {
        const std::string first = plan.NamesOrder() ? "1 заказ" : "1 шт.";
        notes.push_back("На " + first + " нужно " + GroupThousands(*plan.nextCost, separator) + ", не хватает " +
                        GroupThousands(*plan.nextCost - *plan.budget, separator) + ".");
    }
    if (plan.capped) {
        notes.emplace_back("Это предел планировщика, а не всё, на что хватит бюджета.");
    }
    if (plan.countUnproven) {
        notes.emplace_back("Бюджета может хватить и на больше: планировщик не успел это проверить.");
    }
    if (plan.unproven) {
        notes.push_back(
            std::string(plan.budget ? "Это лучший найденный план в пределах бюджета" : "Это лучший найденный план") +
            ": более выгодный, если он есть, дешевле не больше чем на " + GroupThousands(*plan.unproven, separator) +
            ".");
    }
    return notes;
}

std::string StepSentence(const MergeStep& step, std::string_view separator)
{
    return "Собрать " + OfLevel(step.merges, step.level, separator) + ": уйдёт " +
           Listed(step.consumes,
                  [separator](const Consumption& part) { return OfLevel(part.count, part.level, separator); }) +
           '.';
}

std::vector<std::string> PlanNotes(const Plan& plan, std::string_view separator)
{
    std::vector<std::string> notes;
    // Depends on a sale value being present, not on the sum, so the line appears even when the
    // owned items used cost 0.
    if (HasSaleValues(plan)) {
        notes.push_back("Свои предметы по цене продажи: " + GroupThousands(plan.ownedCost, separator));
    }
    for (const RouteCost& route : plan.references) {
        notes.push_back(RouteTitle(route.from) + ": " + GroupThousands(route.cost, separator));
    }
    if (plan.saving) {
        notes.push_back("Экономия: " + GroupThousands(*plan.saving, separator));
    }
    if (!plan.ownedAbove.empty()) {
        notes.push_back("Свои предметы выше " + std::to_string(plan.level) +
                        " уровня в план не входят: " + WantsText(plan.ownedAbove, separator) + ".");
    }
    return notes;
}

std::string PlanSummary(const Plan& plan, std::string_view separator)
{
    return PlanHeading(plan, separator) + " Итого: " + GroupThousands(plan.total, separator);
}

std::string_view LevelColumnTitle(LevelColumn column)
{
    // In the order of LevelColumn: a title of the table's own, or the form's
    // field whose title the column bears.
    struct Title {
        std::string_view own;
        std::optional<Field> field;
    };
    // Indexed by the enumerator's value, so a column added to LevelColumn or moved there needs the
    // same change here, or titles shift to the wrong columns. An index past the end makes `at`
    // throw.
    constexpr std::array<Title, 9> kTitles{{
        {"Уровень", std::nullopt},
        {"", Field::Want},
        {"", Field::Price},
        {"", Field::Sell},
        {"", Field::Owned},
        {"Из своих", std::nullopt},
        {"Купить", std::nullopt},
        {"Собрать", std::nullopt},
        {"Останется", std::nullopt},
    }};
    const Title& title = kTitles.at(static_cast<std::size_t>(column));
    // A field, when there is one, wins over `own`, so the empty strings above are not shown. The
    // table is local, but `own` views a string literal, which outlives the call.
    return title.field ? FieldTitle(*title.field) : title.own;
}

std::vector<LevelColumn> LevelColumns(bool wanted, bool valued)
{
    std::vector<LevelColumn> columns;
    for (const LevelColumn column :
         {LevelColumn::Level, LevelColumn::Wanted, LevelColumn::Price, LevelColumn::Sell, LevelColumn::Owned,
          LevelColumn::Used, LevelColumn::Bought, LevelColumn::Merged, LevelColumn::Left}) {
        // Only "Wanted" and "Sell" are conditional; the other columns pass both tests whatever the
        // flags.
        if ((column != LevelColumn::Wanted || wanted) && (column != LevelColumn::Sell || valued)) {
            columns.push_back(column);
        }
    }
    return columns;
}

LevelTable LevelTableOf(const Plan& plan, std::string_view separator, bool wanted)
{
    // The chosen columns drive both the titles and every row, so position i means the same column
    // in all three lists. `wanted` is the caller's choice, while the sale column follows from the
    // plan.
    LevelTable table{LevelColumns(wanted, HasSaleValues(plan)), {}, {}};
    for (const LevelColumn column : table.columns) {
        table.titles.emplace_back(LevelColumnTitle(column));
    }
    const auto grouped = [separator](const Exact& value) { return GroupThousands(value, separator); };
    const auto orDash = [&grouped](const std::optional<std::int64_t>& value) {
        // Only a missing value becomes a dash; a price of 0 is shown as "0".
        return value ? grouped(*value) : std::string("—");
    };
    const auto cell = [&](const LevelPlan& row, LevelColumn column) {
        switch (column) {
        case LevelColumn::Level:
            return std::to_string(row.level);
        case LevelColumn::Wanted:
            return grouped(row.wanted);
        case LevelColumn::Price:
            return orDash(row.price);
        case LevelColumn::Sell:
            return orDash(row.sell);
        case LevelColumn::Owned:
            return grouped(row.owned);
        case LevelColumn::Used:
            return grouped(row.used);
        case LevelColumn::Bought:
            return grouped(row.bought);
        case LevelColumn::Merged:
            return grouped(row.merged);
        case LevelColumn::Left:
            // Leaves the switch for the return below it, so that the lambda ends in a return on
            // every path.
            break;
        }
        return grouped(row.left);
    };
    for (const LevelPlan& row : plan.levels) {
        std::vector<std::string> cells;
        for (const LevelColumn column : table.columns) {
            cells.push_back(cell(row, column));
        }
        table.rows.push_back(std::move(cells));
    }
    return table;
}

std::string PurchaseSentence(const Purchase& purchase, std::string_view separator)
{
    // The cost is the purchase's own figure, not a product worked out here.
    return std::to_string(purchase.level) + " уровень: " + GroupThousands(purchase.count, separator) + " шт. по " +
           GroupThousands(purchase.price, separator) + " = " + GroupThousands(purchase.cost, separator);
}

std::string RouteTitle(int from)
{
    return "Всё из " + std::to_string(from) + " уровня";
}

std::string_view SourceTitle(Source source)
{
    // Every source other than Buy reads as "собрать".
    return source == Source::Buy ? "купить" : "собрать";
}

std::string ShortageMessage(const Shortage& shortage, std::string_view separator)
{
    return "Плана нет: не хватает " + OfLevel(shortage.missing, shortage.level, separator) + ", а у " +
           std::to_string(shortage.level) + " уровня нет цены.";
}

bool HasSaleValues(const Plan& plan)
{
    return std::any_of(plan.levels.begin(), plan.levels.end(),
                       [](const LevelPlan& row) { return row.sell.has_value(); });
}

std::string NumberRangeHint(NumberRange range, std::string_view separator)
{
    // Has no final period, because callers continue the sentence: TypedNumberHint adds a clause,
    // and a damaged link's message adds the period.
    return "Нужно число от " + GroupThousands(range.low, separator) + " до " + GroupThousands(range.high, separator);
}

std::string TypedNumberHint(NumberRange range, std::string_view separator)
{
    return NumberRangeHint(range, separator) + "; цифры можно разделять пробелами";
}

std::string DoneText(std::size_t done, std::size_t total)
{
    return "Сделано " + std::to_string(done) + " из " + std::to_string(total);
}

std::string ShortenMiddle(std::string_view text, std::size_t limit)
{
    // At least 3 leaves one character on each side of the "…". With an empty tail the index
    // `starts.size() - tail` below would be past the end.
    limit = std::max<std::size_t>(limit, 3);
    const std::vector<std::size_t> starts = CodePointStarts(text);
    if (starts.size() <= limit) {
        return std::string(text);
    }
    const std::size_t kept = limit - 1; // the rest of the limit is the "…"
    // An odd remainder gives its extra character to the head: a limit of 40 keeps 39, 20 in front
    // and 19 behind. A limit of 3 turns "abcdef" into "a…f".
    const std::size_t head = (kept + 1) / 2;
    const std::size_t tail = kept - head;
    // Cuts at the first bytes of characters, so no multi-byte character is split. Both indexes are
    // in range because there are more characters than `limit` here.
    return std::string(text.substr(0, starts[head])) + "…" + std::string(text.substr(starts[starts.size() - tail]));
}

} // namespace vendrel::calc
