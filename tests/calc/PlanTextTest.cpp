// The page's texts: figures grouped with a chosen separator, the range hint
// and the middle cut of a long text.

#include "vendrel/calc/PlanText.h"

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

struct MiddleCase {
    const char* name;
    std::string text;
    std::size_t limit;
    std::string shown;
};

class ShortenMiddleTest : public testing::TestWithParam<MiddleCase> {};

TEST_P(ShortenMiddleTest, CutsTheMiddleByCharacters)
{
    EXPECT_EQ(ShortenMiddle(GetParam().text, GetParam().limit), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShortenMiddleTest,
    testing::Values(MiddleCase{"Short", "'12' is not", 40, "'12' is not"},
                    MiddleCase{"ExactlyTheLimit", "abcdef", 6, "abcdef"},
                    MiddleCase{"OneOver", "abcdefg", 6, "abc…fg"},
                    MiddleCase{"Long", std::string(10000, 'x') + "end", 9, "xxxx…xend"},
                    // Cyrillic letters are two bytes each: the cut never splits one.
                    MiddleCase{"Cyrillic", "ЖЖЖЖЖЖЖЖЖЖ", 5, "ЖЖ…ЖЖ"},
                    MiddleCase{"FourByteCharacters", "\U0001F600\U0001F600\U0001F600\U0001F600", 3,
                               "\U0001F600…\U0001F600"},
                    MiddleCase{"LimitBelowThree", "abcdef", 0, "a…f"}),
    [](const testing::TestParamInfo<MiddleCase>& param) { return param.param.name; });

} // namespace
} // namespace vendrel::calc
