// The page's texts: figures grouped with a chosen separator, the range hint,
// what a budget buys and the middle cut of a long text.

#include "vendrel/plantext/PlanText.h"

#include <gtest/gtest.h>

#include <string>

namespace vendrel::calc {
namespace {

TEST(PlanTextTest, GroupsWithTheGivenSeparator)
{
    EXPECT_EQ(GroupThousands(Exact(319975063403LL), kNoBreakSeparator), "319\u00A0975\u00A0063\u00A0403");
    EXPECT_EQ(GroupThousands(Exact(-4000), kNoBreakSeparator), "-4\u00A0000");
    EXPECT_EQ(GroupThousands(Exact(999), kNoBreakSeparator), "999");
    EXPECT_EQ(NumberRangeHint(kPlanNumbers, kNoBreakSeparator), "Нужно число от 0 до 2\u00A0147\u00A0483\u00A0647");
}

// An order of one level-2 and one level-3 orb costs 14 at a level-1 price
// of 1, so a budget of 14 × n buys n whole orders.
TEST(PlanTextTest, SaysHowManyOrdersABudgetBuysInTheRightCase)
{
    struct Case {
        std::int64_t orders;
        const char* afforded;
    };
    const Case cases[] = {
        {1, "1 заказ"},     {2, "2 заказа"},      {4, "4 заказа"},      {5, "5 заказов"},
        {11, "11 заказов"}, {12, "12 заказов"},   {14, "14 заказов"},   {21, "21 заказ"},
        {22, "22 заказа"},  {111, "111 заказов"}, {112, "112 заказов"}, {1001, "1 001 заказ"},
    };
    for (const Case& c : cases) {
        PlanRequest request;
        request.prices[1] = 1;
        request.wants = {{2, 1}, {3, 1}};
        request.budget = 14 * c.orders;
        const Plan plan = MakePlan(request);
        EXPECT_EQ(AffordedText(plan, " "), c.afforded) << c.orders;
        EXPECT_NE(PlanHeading(plan, " ").find(std::string("хватит на ") + c.afforded + " по "), std::string::npos)
            << PlanHeading(plan, " ");
    }
}

TEST(PlanTextTest, CutsTheMiddleByCharacters)
{
    struct Case {
        const char* name;
        std::string text;
        std::size_t limit;
        std::string shown;
    };
    const Case cases[] = {
        {"short", "'12' is not", 40, "'12' is not"},
        {"exactly the limit", "abcdef", 6, "abcdef"},
        {"one over", "abcdefg", 6, "abc…fg"},
        {"long", std::string(10000, 'x') + "end", 9, "xxxx…xend"},
        // Cyrillic letters are two bytes each: the cut never splits one.
        {"Cyrillic", "ЖЖЖЖЖЖЖЖЖЖ", 5, "ЖЖ…ЖЖ"},
        {"four-byte characters", "\U0001F600\U0001F600\U0001F600\U0001F600", 3, "\U0001F600…\U0001F600"},
        {"a limit below three", "abcdef", 0, "a…f"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShortenMiddle(c.text, c.limit), c.shown) << c.name;
    }
}

} // namespace
} // namespace vendrel::calc
