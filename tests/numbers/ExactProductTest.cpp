/*
 * Checks the decimal text that ExactProduct returns for one to four signed 64-bit factors.
 * Written-out values cover the signs, zeros and extremes; random factors are then compared with
 * DecimalProduct, which works the same products out separately. The generators have fixed seeds,
 * so a failure comes back on the next run with the same standard library. The last test holds the
 * limits on the number of factors.
 */
#include "DecimalProduct.h"

#include "vendrel/numbers/ExactProduct.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using vendrel::calc::ExactProduct;
using vendrel::test::DecimalProduct;

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

TEST(ExactProduct, KnownValues)
{
    struct Case {
        std::vector<std::int64_t> factors;
        std::string text;
    };
    // A zero factor must give "0" without a sign even beside an odd number of negative ones. kMin
    // times -1 is 2^63, one past kMax, and four times kMin gives 2^252, the largest magnitude four
    // factors can reach.
    const std::vector<Case> cases = {
        {{0}, "0"},
        {{-1}, "-1"},
        {{kMax}, "9223372036854775807"},
        {{kMin}, "-9223372036854775808"},
        {{kMin, -1}, "9223372036854775808"},
        {{kMin, 1}, "-9223372036854775808"},
        {{kMax, kMax}, "85070591730234615847396907784232501249"},
        {{kMin, kMin}, "85070591730234615865843651857942052864"},
        {{kMax, 2, 0}, "0"},
        {{kMin, kMin, -1, 0}, "0"},
        {{kMin, kMin, kMin, kMin}, "7237005577332262213973186563042994240829374041602535252466099000494570602496"},
        {{-1, kMin, kMin, kMin}, "784637716923335095479473677900958302012794430558004314112"},
        {{kMin, kMax, kMin}, "784637716923335095394403086170723686146950778700062261248"},
        {{1000000000, 1000000000, 10}, "10000000000000000000"},
        {{-1000000000, 1000000000, 1000000000}, "-1000000000000000000000000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExactProduct(c.factors), c.text);
    }
}

TEST(ExactProduct, AgreesWithDecimalArithmeticForTwoFactors)
{
    std::mt19937_64 random(20261215);
    std::uniform_int_distribution<std::int64_t> any(kMin, kMax);
    std::uniform_int_distribution<std::int64_t> small(-5000, 5000);
    for (int i = 0; i < 20000; ++i) {
        const std::int64_t a = any(random);
        // Odd rounds pair a full-range factor with a small one, so that shorter products come up
        // as well.
        const std::int64_t b = i % 2 == 0 ? any(random) : small(random);
        ASSERT_EQ(ExactProduct({a, b}), DecimalProduct({a, b})) << a << " * " << b;
    }
}

TEST(ExactProduct, AgreesWithDecimalArithmeticPast128Bits)
{
    std::mt19937_64 random(15122026);
    std::uniform_int_distribution<std::int64_t> any(kMin, kMax);
    for (int i = 0; i < 2000; ++i) {
        const std::int64_t a = any(random);
        const std::int64_t b = any(random);
        const std::int64_t c = any(random);
        // Every third round fixes the fourth factor at kMin, whose magnitude 2^63 has no positive
        // int64_t; a random draw would hardly ever hit it.
        const std::int64_t d = i % 3 == 0 ? kMin : any(random);
        ASSERT_EQ(ExactProduct({a, b, c}), DecimalProduct({a, b, c}));
        ASSERT_EQ(ExactProduct({a, b, c, d}), DecimalProduct({a, b, c, d}));
    }
}

// No factors at all are refused in the same way as five; there is no empty product of 1.
TEST(ExactProduct, RejectsMoreFactorsThanItHolds)
{
    EXPECT_THROW(ExactProduct(std::span<const std::int64_t>()), std::invalid_argument);
    EXPECT_THROW(ExactProduct({1, 2, 3, 4, 5}), std::invalid_argument);
}

} // namespace
