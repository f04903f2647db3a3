/*
 * Checks the plan links that carry a request in the part of an address from "#plan" on.
 * ReadPlanLink gives either a link or an error text, RequestOf turns a link into a request for the
 * planner, and WritePlanLink turns it back into text. The cases cover defaults, repeated names, a
 * round trip and damaged values, with the error messages matched word for word.
 */
#include "vendrel/plantext/PlanLink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vendrel::calc::PlanLink;
using vendrel::calc::ReadPlanLink;
using vendrel::calc::WritePlanLink;

// The links the page has written, and what each must open.
TEST(PlanLink, OpensTheLinksThePageWrites)
{
    // Whatever precedes "#plan" is passed over. Leading zeros stay decimal, so l=010 is level 10
    // and not 8, and the escape %30 is the digit 0, which makes s6 equal 90.
    const auto read =
        ReadPlanLink("http://127.0.0.1:8080/#plan&f=stone&l=010&n=3&b=&v=1&p1=530&p5=050000&h6=1&s6=9%30");
    ASSERT_TRUE(read.link) << read.error;
    const PlanLink& link = *read.link;
    EXPECT_EQ(link.family->name, "stone");
    EXPECT_EQ(link.level, 10);
    EXPECT_EQ(link.count, 3);
    EXPECT_FALSE(link.budget) << "an empty value is not given";
    EXPECT_TRUE(link.valued);
    EXPECT_EQ(link.prices[1], 530);
    EXPECT_EQ(link.prices[5], 50000);
    EXPECT_FALSE(link.prices[2]);
    EXPECT_EQ(link.owned[6], 1);
    EXPECT_EQ(link.sell[6], 90);

    const auto request = vendrel::calc::RequestOf(link);
    EXPECT_EQ(request.sell[6], 90);
    // The copy still holds its sale value of 90; it is RequestOf that drops it when valued is
    // false.
    PlanLink hidden = link;
    hidden.valued = false;
    EXPECT_FALSE(vendrel::calc::RequestOf(hidden).sell[6]) << "sale values not in use are not planned";

    const auto bare = ReadPlanLink("#plan");
    ASSERT_TRUE(bare.link);
    EXPECT_EQ(bare.link->family->name, "orb");
    EXPECT_EQ(bare.link->level, 7);
    EXPECT_EQ(bare.link->count, 1);
    EXPECT_FALSE(bare.link->prices[1]) << "a link starts without the default prices";
}

// A name given twice counts as first given, as a browser's reading of the
// address has it; an empty value is as if not given, so a later one counts.
TEST(PlanLink, TakesTheFirstOfARepeatedName)
{
    const auto read = ReadPlanLink("#plan&f=stone&f=orb&l=9&l=7&n=2&n=5&p1=5&p1=7&h3=1&h3=2&b=&b=60");
    ASSERT_TRUE(read.link) << read.error;
    EXPECT_EQ(read.link->family->name, "stone");
    EXPECT_EQ(read.link->level, 9);
    EXPECT_EQ(read.link->count, 2);
    EXPECT_EQ(read.link->prices[1], 5);
    EXPECT_EQ(read.link->owned[3], 1);
    EXPECT_EQ(read.link->budget, 60);
}

TEST(PlanLink, WritesWhatItReads)
{
    PlanLink link;
    link.family = &vendrel::calc::StoneFamily();
    link.wants = {{8, 2}, {10, 1}};
    link.budget = 1000000;
    link.valued = true;
    link.prices[1] = 530;
    link.owned[3] = 7;
    link.sell[3] = 2000;
    const std::string written = WritePlanLink(link);
    // The order of the names is part of the expected text. An order is written through its w
    // fields, with no l or n for level and count.
    EXPECT_EQ(written, "#plan&f=stone&b=1000000&v=1&w8=2&w10=1&p1=530&h3=7&s3=2000");
    const auto read = ReadPlanLink("https://x.test/" + written);
    ASSERT_TRUE(read.link) << read.error;
    EXPECT_EQ(WritePlanLink(*read.link), written);
    EXPECT_EQ(read.link->wants, link.wants);
}

TEST(PlanLink, SaysWhatIsWrongWithADamagedLink)
{
    // The marker has to end where "#plan" ends, so "#planner" is refused. Messages show the value
    // decoded, as 1%202 appearing as "1 2", and 2147483648 is one past the largest number
    // accepted.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"https://x.test/", "Это не ссылка на план: в ней нет «#plan»."},
        {"#planner&f=orb", "Это не ссылка на план: в ней нет «#plan»."},
        {"#plan&f=orbs", "Ссылка на план испорчена: f=orbs. Нужно orb или stone."},
        {"#plan&l=1", "Ссылка на план испорчена: l=1. Нужно число от 2 до 12."},
        {"#plan&n=-1", "Ссылка на план испорчена: n=-1. Нужно число от 0 до 2 147 483 647."},
        {"#plan&b=2147483648", "Ссылка на план испорчена: b=2147483648. Нужно число от 0 до 2 147 483 647."},
        {"#plan&p3=1%202", "Ссылка на план испорчена: p3=1 2. Нужно число от 0 до 2 147 483 647."},
        {"#plan&w7=x", "Ссылка на план испорчена: w7=x. Нужно число от 0 до 2 147 483 647."},
    };
    for (const auto& [address, error] : cases) {
        const auto read = ReadPlanLink(address);
        EXPECT_FALSE(read.link) << address;
        EXPECT_EQ(read.error, error) << address;
    }
    // Names the format does not know, and the levels it has no field for, are
    // left alone: a newer page's link still opens.
    EXPECT_TRUE(ReadPlanLink("#plan&zz=1&p13=5&w1=2&&n").link);
}

} // namespace
