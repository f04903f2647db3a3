// The exact integer type against a general multiprecision library's checked
// 256-bit integer, which has the same range: every operation on pairs of
// figures at the edges of its limbs and at random lengths.
#include "vendrel/numbers/Exact.h"

#include <boost/multiprecision/cpp_int.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using vendrel::calc::Exact;
using Reference = boost::multiprecision::checked_int256_t;

constexpr std::uint64_t kAllOnes = std::numeric_limits<std::uint64_t>::max();

// Rebuilds the value from its sign and limbs alone, so the comparison does not lean on the
// arithmetic or the decimal text being tested. Limbs run from the lowest up, limb i weighing
// 2^(64·i): {1, 0, 0, 1} is 1 + 2^192.
Reference ReferenceOf(const Exact& value)
{
    Reference result = 0;
    for (std::size_t i = 0; i < value.Magnitude().size(); ++i) {
        result += Reference(value.Magnitude().at(i)) << (64 * i);
    }
    return value.IsNegative() ? Reference(-result) : result;
}

// Magnitudes at the edges of each limb and of the whole range, then random
// ones of every length; each with both signs.
std::vector<Exact> Figures()
{
    std::vector<Exact::Limbs> magnitudes = {
        {0, 0, 0, 0},
        {1, 0, 0, 0},
        {2, 0, 0, 0},
        {3, 0, 0, 0},
        {10, 0, 0, 0},
        {std::uint64_t{1} << 63U, 0, 0, 0},
        {kAllOnes, 0, 0, 0},
        {0, 1, 0, 0},
        {kAllOnes, kAllOnes, 0, 0},
        {0, std::uint64_t{1} << 63U, 0, 0},
        {0, 0, 1, 0},
        {1, 0, 0, 1},
        {kAllOnes, kAllOnes, kAllOnes, 0},
        {0, 0, 0, std::uint64_t{1} << 63U},
        {0, 0, 0, kAllOnes},
        {kAllOnes, kAllOnes, kAllOnes, kAllOnes},
        {1'000'000'000'000'000'000, 0, 0, 0},
    };
    // The fixed seed keeps the figures the same from one call to the next.
    std::mt19937_64 random(256);
    for (int draw = 0; draw < 120; ++draw) {
        // The length is drawn before the digits. Values drawn evenly from the whole range would
        // nearly all be close to 256 bits long, and the short ones would be missed.
        const auto bits = static_cast<unsigned>(std::uniform_int_distribution<int>(1, 256)(random));
        Exact::Limbs limbs{};
        for (unsigned i = 0; i * 64 < bits; ++i) {
            const unsigned inLimb = std::min(64U, bits - i * 64);
            // For 100 bits the first limb takes 64 and the second 36, the rest staying zero. A
            // full limb has its own branch because shifting a 64-bit value by 64 is undefined. The
            // top bit may come out zero, so the drawn length is an upper bound.
            limbs.at(i) = random() & (inLimb == 64 ? kAllOnes : (std::uint64_t{1} << inLimb) - 1);
        }
        magnitudes.push_back(limbs);
    }
    std::vector<Exact> figures;
    for (const auto& magnitude : magnitudes) {
        figures.push_back(Exact::FromMagnitude(magnitude, false));
        // Zero is passed with the negative flag too, and has to come out equal to plain zero in
        // the comparisons.
        figures.push_back(Exact::FromMagnitude(magnitude, true));
    }
    return figures;
}

// The result, or none when the operation throws std::overflow_error.
template <typename Number> std::optional<Number> Checked(const std::function<Number()>& operation)
{
    // Only an overflow becomes an empty result. Any other exception passes through and fails the
    // test, so a division by zero cannot pass for an overflow.
    try {
        return operation();
    } catch (const std::overflow_error&) {
        return std::nullopt;
    }
}

TEST(Exact, EveryOperationAgreesWithAMultiprecisionLibrary)
{
    const std::vector<Exact> figures = Figures();
    using Operation = std::function<Exact(const Exact&, const Exact&)>;
    using ReferenceOperation = std::function<Reference(const Reference&, const Reference&)>;
    // One operator in both number types. The standard functors without a type argument take either
    // type, so both sides run the same operator.
    struct Case {
        const char* name;
        Operation exact;
        ReferenceOperation reference;
        bool divides;
    };
    const std::vector<Case> cases = {
        {"+", std::plus<>(), std::plus<>(), false},
        {"-", std::minus<>(), std::minus<>(), false},
        {"*", std::multiplies<>(), std::multiplies<>(), false},
        {"/", std::divides<>(), std::divides<>(), true},
        {"%", std::modulus<>(), std::modulus<>(), true},
    };
    // 17 chosen and 120 random magnitudes with two signs make 274 figures, so this loop goes
    // through 75076 ordered pairs; adding figures raises the cost by the square.
    for (const Exact& a : figures) {
        const Reference x = ReferenceOf(a);
        for (const Exact& b : figures) {
            const Reference y = ReferenceOf(b);
            ASSERT_EQ(a < b, x < y) << x << " < " << y;
            ASSERT_EQ(a == b, x == y) << x << " == " << y;
            ASSERT_EQ(a > b, x > y) << x << " > " << y;
            for (const Case& operation : cases) {
                // Zero divisors are left out here; DivisionByZeroThrows covers them.
                if (operation.divides && y == 0) {
                    continue;
                }
                const auto ours = Checked<Exact>([&] { return operation.exact(a, b); });
                const auto theirs = Checked<Reference>([&] { return operation.reference(x, y); });
                // Both types must overflow on exactly the same pairs: 2^256 - 1 is still held, and
                // adding 1 to it has to throw in both. Once this passes, a value in ours means
                // there is one in theirs, so both can be dereferenced below.
                ASSERT_EQ(ours.has_value(), theirs.has_value()) << x << ' ' << operation.name << ' ' << y;
                if (ours) {
                    ASSERT_EQ(ReferenceOf(*ours), *theirs) << x << ' ' << operation.name << ' ' << y;
                    // Zero has one form: never negative.
                    ASSERT_FALSE(*ours == 0 && ours->IsNegative()) << x << ' ' << operation.name << ' ' << y;
                }
            }
        }
    }
}

TEST(Exact, DivisionByZeroThrows)
{
    // Zero divided by zero throws like the others, and the dividend's sign makes no difference.
    for (const Exact& a : {Exact(0), Exact(7), Exact(-7)}) {
        EXPECT_THROW(static_cast<void>(a / 0), std::domain_error);
        EXPECT_THROW(static_cast<void>(a % 0), std::domain_error);
    }
}

TEST(Exact, DecimalTextAgreesWithTheLibrarys)
{
    // The figures include both signs and lengths up to four limbs, so the text is checked for the
    // minus sign and for digits carried across limbs.
    for (const Exact& value : Figures()) {
        EXPECT_EQ(vendrel::calc::ToDecimal(value), ReferenceOf(value).str());
    }
}

TEST(Exact, BuiltInIntegersInAndOut)
{
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    // The magnitude of kMin is 2^63, which int64_t cannot hold as a positive number, so negating
    // it in that type on the way in or out would overflow.
    for (const std::int64_t value : {kMin, kMin + 1, std::int64_t{-1}, std::int64_t{0}, std::int64_t{1}, kMax}) {
        EXPECT_EQ(ReferenceOf(Exact(value)), Reference(value));
        EXPECT_EQ(static_cast<std::int64_t>(Exact(value)), value);
    }
    // An unsigned value with its top bit set has to stay 2^64 - 1 and not turn into -1.
    EXPECT_EQ(ReferenceOf(Exact(kAllOnes)), Reference(kAllOnes));
    EXPECT_EQ(static_cast<std::uint64_t>(Exact(kAllOnes)), kAllOnes);
    EXPECT_EQ(static_cast<int>(Exact(-5)), -5);

    // Out of the built-in type's range: an overflow, never a wrapped value.
    const std::vector<std::function<void()>> overflows = {
        [] { static_cast<void>(static_cast<std::int64_t>(Exact(kMax) + 1)); },
        [] { static_cast<void>(static_cast<std::int64_t>(Exact(kMin) - 1)); },
        [] { static_cast<void>(static_cast<std::uint64_t>(Exact(-1))); },
        [] { static_cast<void>(static_cast<std::uint64_t>(Exact(kAllOnes) + 1)); },
        [] { static_cast<void>(static_cast<int>(Exact(std::int64_t{1} << 31U))); },
    };
    // The conversions lie one past the end of their type: either end for int64_t, -1 and 2^64 for
    // uint64_t, and 2^31 for a 32-bit int. A bound that is off by one lets one of them through.
    for (const auto& overflow : overflows) {
        EXPECT_THROW(overflow(), std::overflow_error);
    }
}

} // namespace
