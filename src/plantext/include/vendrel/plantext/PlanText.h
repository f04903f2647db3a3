#pragma once

// The sentences and figures of a plan as people read them, shared by the
// text output and the web page. Figures are grouped by thousands with the
// given separator: a space in text output, a no-break space on the page (so
// that "975 063 403" never breaks across lines).

#include "vendrel/planner/Planner.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vendrel::calc {

inline constexpr std::string_view kTextSeparator = " ";
inline constexpr std::string_view kNoBreakSeparator = "\u00A0";

// "1234567" → "1 234 567", "-4000" → "-4 000", with `separator` between groups.
std::string GroupThousands(const Exact& value, std::string_view separator);

// "Шары дракона, 7 уровень: нужно 3 шт." or, for a budget, "..., 7 уровень:
// на бюджет 1 000 000 хватит на 5 шт."; for an order "Шары дракона: 3 шт. 7
// уровня и 1 шт. 9 уровня", or "Шары дракона: на бюджет 1 000 000 хватит на 2
// заказа по 3 шт. 7 уровня и 1 шт. 9 уровня".
std::string PlanHeading(const Plan& plan, std::string_view separator);

// What a budget buys: "5 шт." or, for an order, "2 заказа".
std::string AffordedText(const Plan& plan, std::string_view separator);

// What the window and the page say when the planner itself fails (a fault
// of the program, not of the player's input).
inline constexpr std::string_view kPlannerFault =
    "Планировщик не смог составить план. Это ошибка программы, а не ваших данных.";

// The lines under a budget's heading: what the first item (or order) costs
// and how much is missing when the budget buys nothing, and that the count
// is the planner's limit when it is.
std::vector<std::string> BudgetNotes(const Plan& plan, std::string_view separator);

// The columns of a plan's table of levels, in the order they are shown.
enum class LevelColumn { Level, Wanted, Price, Sell, Owned, Used, Bought, Merged, Left };

// A column's title: "Уровень", "Нужно", "Цена", "Продать за", "Есть",
// "Из своих", "Купить", "Собрать", "Останется".
std::string_view LevelColumnTitle(LevelColumn column);

// The columns shown: "Нужно" only when `wanted` (an order's counts), "Продать
// за" only when `valued` (some level has a sale value).
std::vector<LevelColumn> LevelColumns(bool wanted, bool valued);

// The plan's table of levels as every front end shows it: its columns, their
// titles, and one row of texts per level, figures grouped with `separator`,
// "—" for a level without a price or sale value.
struct LevelTable {
    std::vector<LevelColumn> columns;
    std::vector<std::string> titles;
    std::vector<std::vector<std::string>> rows;
};
LevelTable LevelTableOf(const Plan& plan, std::string_view separator, bool wanted);

// The sections' headings, and what an empty section says instead.
inline constexpr std::string_view kStepsTitle = "Объединения, по порядку:";
inline constexpr std::string_view kNoSteps = "Объединять ничего не нужно.";
inline constexpr std::string_view kShoppingTitle = "Список покупок:";
inline constexpr std::string_view kNoShopping = "Покупать ничего не нужно.";

// One purchase: "1 уровень: 145 шт. по 1 000 = 145 000".
std::string PurchaseSentence(const Purchase& purchase, std::string_view separator);

// One merge step: "Собрать 2 шт. 3 уровня: уйдёт 5 шт. 1 уровня и 1 шт. 2 уровня."
std::string StepSentence(const MergeStep& step, std::string_view separator);

// The lines under the total: the owned items' sale value (when any level has
// one), each reference route ("Всё из 5 уровня: 120 000"), the saving, and
// the owned items above the highest wanted level, which the plan leaves
// ("Свои предметы выше 7 уровня в план не входят: 1 шт. 9 уровня.").
std::vector<std::string> PlanNotes(const Plan& plan, std::string_view separator);

// One line for a plan, for a status bar or a screen reader: the heading and
// the total, "Шары дракона, 7 уровень: нужно 3 шт. Итого: 192 000".
std::string PlanSummary(const Plan& plan, std::string_view separator);

// A reference route's name: "Всё из 5 уровня".
std::string RouteTitle(int from);

// The name of the cheapest way, beside the routes' names.
inline constexpr std::string_view kCheapestTitle = "Дешевле всего";

// How the cheapest way gets an item of a level: "купить" or "собрать".
std::string_view SourceTitle(Source source);

// Why a plan is impossible, in one line: which level is missing and how many.
std::string ShortageMessage(const Shortage& shortage, std::string_view separator);

// Whether any level of the plan has a sale value for its owned items.
bool HasSaleValues(const Plan& plan);

// What a field of `range` takes, in Russian: "Нужно число от 0 до 2 147 483 647".
std::string NumberRangeHint(NumberRange range, std::string_view separator);

// The hint of a form's number field (ParseTypedNumber): "Нужно число от 0
// до 2 147 483 647; цифры можно разделять пробелами".
std::string TypedNumberHint(NumberRange range, std::string_view separator);

// The planner forms' own words, the same in the window and on the page.
inline constexpr std::string_view kByBudget = "по бюджету"; // the count while a budget stands for it
inline constexpr std::string_view kComputing = "считаю…";   // an answer taking longer than kBusyDelayMs
inline constexpr std::string_view kLinkNotice = "Это план из ссылки. Ваши значения не изменены.";
inline constexpr std::string_view kReturnToOwn = "Вернуть мои значения";
inline constexpr std::string_view kKeepLink = "Оставить значения ссылки";
inline constexpr std::string_view kResetDone = "Сбросить отметки";
inline constexpr std::string_view kFixFields = "Исправьте отмеченные поля.";
inline constexpr std::string_view kLinkCopied = "Ссылка скопирована.";
inline constexpr std::string_view kPlanCopied = "План скопирован.";
inline constexpr std::string_view kCopyRefused = "Не удалось скопировать: браузер не дал доступа к буферу обмена.";

// The chart of unit costs and its table.
inline constexpr std::string_view kChartNeedsPrices = "График появится, когда все цены будут указаны верно.";
inline constexpr std::string_view kChartWithoutPrices = "Нет ни одной цены больше нуля: графику нечего показать.";
inline constexpr std::string_view kLevelAxis = "Уровень";
inline constexpr std::string_view kUnitCostAxis = "Цена одной штуки";
inline constexpr std::string_view kBoughtSeries = "Выгоднее купить"; // its values: kYes, kNo
inline constexpr std::string_view kYes = "да";
inline constexpr std::string_view kNo = "нет";
inline constexpr std::string_view kLevelColumn = "Ур."; // the level column of the planner's tables
inline constexpr std::string_view kCheapestColumn = "Как дешевле";

// How long a plan is computed before the forms say kComputing, in
// milliseconds: an answer within it shows no flicker.
inline constexpr int kBusyDelayMs = 150;

// How many plans' checklists the forms keep: enough for a player going back
// and forth between a few plans.
inline constexpr int kKeptChecklists = 16;

// How much of a plan's checklist is ticked: "Сделано 2 из 5".
std::string DoneText(std::size_t done, std::size_t total);

// `text` shortened to at most `limit` characters (UTF-8 code points, `limit`
// at least 3) by cutting its middle out and putting "…" there; shorter texts
// as they are.
std::string ShortenMiddle(std::string_view text, std::size_t limit);
// The limits it is used with: a message shown on one line (the whole text a
// click away), and a value quoted in a damaged link's message.
inline constexpr std::size_t kShownMessageLength = 160;
inline constexpr std::size_t kQuotedValueLength = 40;

} // namespace vendrel::calc
