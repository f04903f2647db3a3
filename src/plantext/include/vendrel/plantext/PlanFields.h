#pragma once

// The planner's inputs as a player types them into a form (the window's
// table, the page's fields): texts, so that a field keeps what was typed
// while it is not a number yet, and one rule for every front end that says
// which fields count, what they mean and what is wrong with them.

#include "vendrel/planner/Planner.h"
#include "vendrel/plantext/FieldTitles.h"
#include "vendrel/plantext/PlanLink.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vendrel::calc {

// One text per level, indexed by level (entry 0 unused).
using LevelTexts = std::array<std::string, kMaxLevel + 1>;

struct PlanFields {
    const Family* family = &OrbFamily();
    std::string level;    // the wanted level, unless `ordered`
    std::string count;    // how many of it, unless `ordered` or under a budget
    std::string budget;   // money to spend; empty for none
    bool valued = false;  // whether `sell` is in use
    bool ordered = false; // whether `wants` stands for `level` and `count`
    LevelTexts prices{};  // empty: cannot be bought
    LevelTexts owned{};   // empty: none owned
    LevelTexts sell{};    // empty: an owned item costs nothing to use
    LevelTexts wants{};   // an order's counts, levels 2 and up; empty: none

    friend bool operator==(const PlanFields&, const PlanFields&) = default;
};

// A field in use that does not hold a number of its range; `level` for the
// per-level fields (0 for an order with nothing wanted at all).
struct FieldProblem {
    Field field = Field::Count;
    int level = 0;
    std::string message; // in Russian, for the player

    friend bool operator==(const FieldProblem&, const FieldProblem&) = default;
};

struct FieldsReading {
    std::optional<PlanRequest> request; // when there are no problems
    std::vector<FieldProblem> problems; // in the order the form shows the fields
};

// The request the fields make, or what is wrong with them. A field the
// form hides is ignored whatever it holds: the sale values unless
// `valued`, the order's column unless `ordered`, the level and count when
// `ordered`, and the count under a budget. An order's zero counts want
// nothing; an order that wants nothing is a problem of its own. Figures in
// the messages are grouped with `separator`.
FieldsReading ReadPlanFields(const PlanFields& fields, std::string_view separator);

// The prices alone, read as ReadPlanFields reads them (what a chart of the
// unit costs needs); none when any price is not a number of its range.
std::optional<Prices> ReadPrices(const PlanFields& fields);

// What a new planner shows for a family: the defaults of Numbers.h.
PlanFields DefaultPlanFields(const Family& family);

// The fields of a plan link, every value written as plain digits.
PlanFields FieldsOfLink(const PlanLink& link);

// The names of the form's values where a front end keeps them (the page's
// stored values and answers, the window's settings): the family, the texts,
// the flags and the per-level columns.
inline constexpr std::string_view kFamilyKey = "family";
inline constexpr std::array<std::pair<std::string_view, std::string PlanFields::*>, 3> kTextKeys{{
    {"level", &PlanFields::level},
    {"count", &PlanFields::count},
    {"budget", &PlanFields::budget},
}};
inline constexpr std::array<std::pair<std::string_view, bool PlanFields::*>, 2> kFlagKeys{{
    {"valued", &PlanFields::valued},
    {"ordered", &PlanFields::ordered},
}};
// A per-level column: its key, its texts, its field and its lowest level.
struct ColumnKey {
    std::string_view key;
    LevelTexts PlanFields::*texts;
    Field field;
    int from;
};
inline constexpr std::array<ColumnKey, 4> kColumnKeys{{
    {"prices", &PlanFields::prices, Field::Price, kMinItemLevel},
    {"owned", &PlanFields::owned, Field::Owned, kMinItemLevel},
    {"sell", &PlanFields::sell, Field::Sell, kMinItemLevel},
    {"wants", &PlanFields::wants, Field::Want, kMinLevel},
}};

// What an order that wants nothing says.
inline constexpr std::string_view kEmptyOrder = "В заказе ничего нет: укажите, сколько нужно, хотя бы у одного уровня.";

} // namespace vendrel::calc
