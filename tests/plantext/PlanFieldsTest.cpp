/*
 * Feeds form text through ReadPlanFields and checks both halves of the reading: the problems, each
 * with a field, an index and a message, and the request, present only when no problem is found.
 * The cases start from the orb defaults and change a few strings. From there an accepted request
 * is followed out to a link and back into fields, and last the prices are read on their own
 * through ReadPrices.
 */
#include "vendrel/plantext/PlanFields.h"
#include "vendrel/plantext/PlanText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vendrel::calc::Field;
using vendrel::calc::FieldProblem;
using vendrel::calc::PlanFields;
using vendrel::calc::ReadPlanFields;

// Problems are compared whole, message included, so this text must match the one built with
// kTextSeparator down to the spaces between the digit groups.
const std::string kHint = "Нужно число от 0 до 2 147 483 647; цифры можно разделять пробелами";

// Later expectations lean on these defaults: level 1 is priced at 1 000 and level 2 has no price.
PlanFields Defaults()
{
    return vendrel::calc::DefaultPlanFields(vendrel::calc::OrbFamily());
}

struct ProblemCase {
    const char* what;
    // A plain function pointer, so the lambdas in the table must capture nothing.
    void (*change)(PlanFields&);
    // Empty when the fields must yield a request, otherwise the exact list in the order reported.
    // The index is the level for the per-level columns, and 0 for single fields and for an order
    // that wants nothing.
    std::vector<FieldProblem> problems;
};

// Which fields count is the form's rule: a hidden field never blocks a plan.
TEST(PlanFields, MarksOnlyTheFieldsInUse)
{
    const ProblemCase cases[] = {
        {"the defaults", [](PlanFields&) {}, {}},
        {"an empty count", [](PlanFields& f) { f.count.clear(); }, {{Field::Count, 0, kHint}}},
        {"an empty count under a budget", [](PlanFields& f) { f.count.clear(), f.budget = "5000"; }, {}},
        {"a bad budget", [](PlanFields& f) { f.budget = "5k"; }, {{Field::Budget, 0, kHint}}},
        {"figures as the forms show them",
         [](PlanFields& f) { f.budget = "1\u00A0000\u00A0000", f.prices[1] = " 1 000 ", f.owned[3] = "2\u2009000"; },
         {}},
        {"digits grouped wrongly", [](PlanFields& f) { f.prices[2] = "10 00"; }, {{Field::Price, 2, kHint}}},
        {"a level out of range",
         [](PlanFields& f) { f.level = "13"; },
         {{Field::Level, 0, "Нужно число от 2 до 12; цифры можно разделять пробелами"}}},
        {"a hidden sale value", [](PlanFields& f) { f.sell[3] = "99999999999"; }, {}},
        {"a shown sale value",
         [](PlanFields& f) { f.sell[3] = "99999999999", f.valued = true; },
         {{Field::Sell, 3, kHint}}},
        {"a hidden order", [](PlanFields& f) { f.wants[9] = "x"; }, {}},
        {"an order hides level and count",
         [](PlanFields& f) { f.ordered = true, f.level = "", f.count = "x", f.wants[9] = "1"; },
         {}},
        {"an order that wants nothing",
         [](PlanFields& f) { f.ordered = true, f.wants[8] = "0"; },
         {{Field::Want, 0, std::string(vendrel::calc::kEmptyOrder)}}},
        {"columns in the form's order",
         [](PlanFields& f) { f.owned[2] = "-1", f.prices[4] = "1.5", f.count = "", f.budget = "1e3"; },
         {{Field::Budget, 0, kHint}, {Field::Price, 4, kHint}, {Field::Owned, 2, kHint}}},
    };
    for (const ProblemCase& c : cases) {
        // Each case needs untouched defaults, or one change would leak into the next.
        PlanFields fields = Defaults();
        c.change(fields);
        const auto reading = ReadPlanFields(fields, vendrel::calc::kTextSeparator);
        EXPECT_EQ(reading.problems, c.problems) << c.what;
        EXPECT_EQ(reading.request.has_value(), c.problems.empty()) << c.what;
    }
}

TEST(PlanFields, MakesTheRequestThePlannerIsAskedFor)
{
    PlanFields fields = Defaults();
    fields.family = &vendrel::calc::StoneFamily();
    fields.ordered = true;
    // Positions are levels, counted from 0: "0" sits at level 7, "2" at level 8 and "1" at level
    // 10.
    fields.wants = {"", "", "", "", "", "", "", "0", "2", "", "1", "", ""};
    fields.owned[6] = "3";
    fields.sell[6] = "900";
    fields.budget = "0100000";
    auto request = ReadPlanFields(fields, vendrel::calc::kTextSeparator).request;
    ASSERT_TRUE(request);
    EXPECT_EQ(request->family, &vendrel::calc::StoneFamily());
    EXPECT_EQ(request->wants, (std::vector<vendrel::calc::Want>{{8, 2}, {10, 1}})) << "zero counts want nothing";
    EXPECT_EQ(request->budget, 100000);
    EXPECT_EQ(request->prices[1], 1000);
    EXPECT_EQ(request->owned[6], 3);
    EXPECT_FALSE(request->sell[6]) << "sale values not ticked are not planned";

    fields.valued = true;
    request = ReadPlanFields(fields, vendrel::calc::kTextSeparator).request;
    ASSERT_TRUE(request);
    EXPECT_EQ(request->sell[6], 900);

    // A link of the request opens the same fields back, up to the hidden
    // level and count an order leaves at their defaults.
    const auto link = vendrel::calc::LinkOfRequest(*request);
    const PlanFields reopened = vendrel::calc::FieldsOfLink(link);
    const auto again = ReadPlanFields(reopened, vendrel::calc::kTextSeparator).request;
    ASSERT_TRUE(again);
    // Compared as written text because an order's link carries no level or count, the two values
    // that may differ after the round trip.
    EXPECT_EQ(vendrel::calc::WritePlanLink(vendrel::calc::LinkOfRequest(*again)), vendrel::calc::WritePlanLink(link));
    EXPECT_TRUE(reopened.ordered);
    EXPECT_TRUE(reopened.valued);
    EXPECT_EQ(reopened.wants[10], "1");
}

// The chart reads the prices alone: other fields' mistakes do not matter.
TEST(PlanFields, ReadsThePricesAlone)
{
    PlanFields fields = Defaults();
    fields.count = "x";
    fields.prices[5] = "60 000";
    const auto prices = vendrel::calc::ReadPrices(fields);
    ASSERT_TRUE(prices);
    EXPECT_EQ((*prices)[1], 1000);
    EXPECT_EQ((*prices)[5], 60000);
    // An empty price is valid and means no price, while the malformed one below empties the whole
    // result.
    EXPECT_FALSE((*prices)[2]);
    fields.prices[3] = "1.5";
    EXPECT_FALSE(vendrel::calc::ReadPrices(fields));
}

} // namespace
