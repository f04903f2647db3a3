#include "vendrel/numbers/Wide.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using vendrel::calc::Exact;
using vendrel::calc::Wide;

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// Operands at the edges of 32 and 64 bits, where products, quotients and
// remainders leave their shortest paths.
const std::vector<std::int64_t> kEdges = {0,           1,          -1,          2,           -2,
                                          3,           2147483647, 2147483648,  -2147483648, -2147483649,
                                          3037000499,  3037000500, -3037000500, 4294967295,  4294967296,
                                          -4294967295, kMax,       kMin,        kMax - 1,    kMin + 1};

// Wide figures past 64 bits, built from the edges.
std::vector<Wide> Figures()
{
    std::vector<Wide> figures;
    for (const std::int64_t value : kEdges) {
        figures.emplace_back(value);
        figures.push_back(Wide(value) * Wide(kMax));
        figures.push_back(Wide(value) * Wide(kMin) + Wide(value));
    }
    return figures;
}

// 2^127, the magnitude of the lowest 128-bit value.
const Exact kTwoTo127 = Exact::FromMagnitude({0, std::uint64_t{1} << 63U, 0, 0}, false);

bool FitsWide(const Exact& value)
{
    const Exact limit = kTwoTo127 - 1;
    return value <= limit && value >= -limit - 1;
}

TEST(Wide, ProductsAndQuotientsAgreeWithExactArithmetic)
{
    for (const Wide& a : Figures()) {
        for (const Wide& b : Figures()) {
            const Exact product = a.ToExact() * b.ToExact();
            if (!FitsWide(product)) {
                EXPECT_THROW(static_cast<void>(a * b), std::overflow_error) << a.ToExact() << " * " << b.ToExact();
            } else {
                EXPECT_EQ((a * b).ToExact(), product) << a.ToExact() << " * " << b.ToExact();
            }
            if (b == Wide(0)) {
                EXPECT_THROW(static_cast<void>(a / b), std::domain_error);
                continue;
            }
            // Exact truncates toward zero, as C++ does.
            EXPECT_EQ((a / b).ToExact(), a.ToExact() / b.ToExact()) << a.ToExact() << " / " << b.ToExact();
            EXPECT_EQ((a % b).ToExact(), a.ToExact() % b.ToExact()) << a.ToExact() << " % " << b.ToExact();
        }
    }
}

// The WebAssembly build multiplies on 32-bit halves: the same products as
// the machine's own, carries between the halves included.
TEST(Wide, ProductsOfHalvesAgreeWithTheMachines)
{
    const std::vector<std::uint64_t> factors = {0,
                                                1,
                                                2,
                                                0xFFFFFFFF,
                                                0x100000000,
                                                0x1FFFFFFFF,
                                                0xFFFFFFFF00000000,
                                                0x8000000000000000,
                                                0xFFFFFFFFFFFFFFFF,
                                                0x123456789ABCDEF0};
    for (const std::uint64_t x : factors) {
        for (const std::uint64_t y : factors) {
            EXPECT_TRUE(Wide::HalvesProduct(x, y) == static_cast<Wide::UInt128>(x) * y) << x << " * " << y;
        }
    }
}

// The WebAssembly build takes a product in 64 bits when ProductBits allows
// it: the bound must hold for every pair of factors, at every length on
// either side of a power of two and at the signed range's ends, and must
// let most products through (factors of 31 bits and less).
TEST(Wide, ProductBitsBoundTheProduct)
{
    std::vector<std::int64_t> factors = {0, kMax, kMin, kMin + 1};
    for (int bit = 0; bit < 63; ++bit) {
        const std::int64_t power = std::int64_t{1} << bit;
        for (const std::int64_t value : {power - 1, power, power + 1}) {
            factors.push_back(value);
            factors.push_back(-value);
        }
    }
    const auto powerOfTwo = [](int bits) {
        Exact::Limbs limbs{};
        limbs.at(static_cast<std::size_t>(bits / 64)) = std::uint64_t{1} << static_cast<unsigned>(bits % 64);
        return Exact::FromMagnitude(limbs, false);
    };
    const auto magnitude = [](const Exact& value) { return value < 0 ? -value : value; };
    for (const std::int64_t x : factors) {
        for (const std::int64_t y : factors) {
            const int bits = Wide::ProductBits(x, y);
            ASSERT_TRUE(bits >= 0 && bits <= 128) << bits;
            EXPECT_LT(magnitude(Exact(x) * Exact(y)), powerOfTwo(bits)) << x << " * " << y << " within " << bits;
            if (magnitude(Exact(x)) < powerOfTwo(31) && magnitude(Exact(y)) < powerOfTwo(31)) {
                EXPECT_LE(bits, 62) << x << " * " << y;
            }
        }
    }
}

// Products at the edges of 128 bits: 2^127 is one past the highest value,
// -2^127 the lowest.
TEST(Wide, ProductsAtTheEdgeOf128Bits)
{
    const Wide two64 = Wide(kMin) * Wide(-2);      // 2^64
    const Wide high = Wide(kMax) * Wide(kMax) * 2; // 2^127 - 2^65 + 2
    struct Case {
        Wide a;
        Wide b;
    };
    const std::vector<Case> cases = {{two64, Wide(kMin)},
                                     {two64, Wide(kMin) * Wide(-1)},
                                     {Wide(-1) * two64, two64},
                                     {high, Wide(1)},
                                     {high, Wide(-1)},
                                     {high, Wide(2)},
                                     {two64, two64},
                                     {Wide(kMax) * Wide(2), two64}};
    for (const Case& c : cases) {
        for (const auto& [a, b] : {std::pair{c.a, c.b}, std::pair{c.b, c.a}}) {
            const Exact product = a.ToExact() * b.ToExact();
            if (!FitsWide(product)) {
                EXPECT_THROW(static_cast<void>(a * b), std::overflow_error) << a.ToExact() << " * " << b.ToExact();
            } else {
                EXPECT_EQ((a * b).ToExact(), product) << a.ToExact() << " * " << b.ToExact();
            }
        }
    }
}

TEST(Wide, TheOneQuotientPast128BitsThrows)
{
    const Wide lowest = Wide(kMin) * Wide(kMin) * Wide(-2); // -2^127
    EXPECT_EQ(lowest.ToExact(), -kTwoTo127);
    EXPECT_THROW(static_cast<void>(lowest / Wide(-1)), std::overflow_error);
    EXPECT_EQ((Wide(kMin) / Wide(-1)).ToExact(), -Exact(kMin));
}

// Products past 128 bits whose difference, or whose order, is all a pivot
// needs: they are taken on Exact, and only a result past 128 bits throws.
TEST(Wide, PivotStepsAndComparedProductsAgreeWithExactArithmetic)
{
    const std::vector<Wide> factors = {Wide(1), Wide(-1), Wide(kMax), Wide(kMin), Wide(kMax) * Wide(kMax) * Wide(2)};
    // Odd, even and powers of two, within 64 bits and past them: a pivot
    // step divides by multiplying with the inverse of the odd part.
    const std::vector<Wide> divisors = {Wide(1),
                                        Wide(2),
                                        Wide(7),
                                        Wide(12),
                                        Wide(kMax) * Wide(3),
                                        Wide(kMin) * Wide(-2),
                                        Wide(kMax) * Wide(std::int64_t{1} << 40) * Wide(6)};
    for (const Wide& x : Figures()) {
        for (const Wide& b : factors) {
            for (const Wide& y : Figures()) {
                for (const Wide& d : factors) {
                    const Exact expected = x.ToExact() * b.ToExact() - y.ToExact() * d.ToExact();
                    for (const Wide& e : divisors) {
                        // a = e·x and c = e·y, so that e divides a·b − c·d.
                        const Exact a = e.ToExact() * x.ToExact();
                        const Exact c = e.ToExact() * y.ToExact();
                        if (!FitsWide(a) || !FitsWide(c)) {
                            continue;
                        }
                        const Wide wideA = e * x;
                        const Wide wideC = e * y;
                        if (FitsWide(expected)) {
                            EXPECT_EQ(PivotStep(wideA, b, wideC, d, Wide::ExactDivisor(e)).ToExact(), expected)
                                << a << " " << b.ToExact() << " " << c << " " << d.ToExact() << " " << e.ToExact();
                        } else {
                            EXPECT_THROW(static_cast<void>(PivotStep(wideA, b, wideC, d, Wide::ExactDivisor(e))),
                                         std::overflow_error);
                        }
                    }
                    const int order = CompareProducts(x, b, y, d);
                    EXPECT_EQ(order < 0, expected < 0);
                    EXPECT_EQ(order == 0, expected == 0);
                }
            }
        }
    }
}

} // namespace
