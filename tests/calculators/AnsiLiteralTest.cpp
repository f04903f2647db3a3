/*
 * Checks that a literal converted by AnsiLiteral as a compile-time constant has the same
 * Windows-1251 bytes as the test helper's conversion of the same text.
 */
#include "vendrel/calculators/AnsiLiteral.h"
#include "Recode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AnsiLiteral, MatchesIconvWindows1251)
{
    static constexpr vendrel::calc::AnsiLiteral kAlphabet(
        "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя 0-9 (а/ов). = :)");
    const std::string utf8 = "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя 0-9 (а/ов). = :)";
    EXPECT_EQ(std::string(kAlphabet.view()), vendrel::test::Utf8ToAnsi(utf8));
}

} // namespace
