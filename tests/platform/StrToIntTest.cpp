/*
 * Checks how text is converted to a 32-bit integer and how a failure is worded for the user.
 * Tables of accepted and rejected texts fix the syntax and the range, and each rejection must
 * quote its input in full. A last table covers the full stop that is added when a message is
 * displayed, a step separate from the exception's own text.
 */
#include "vendrel/platform/StrToInt.h"
#include "vendrel/platform/Exception.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using vendrel::platform::EConvertError;
using vendrel::platform::ErrorDisplayText;
using vendrel::platform::StrToInt;

TEST(StrToInt, AcceptedTexts)
{
    struct Case {
        std::string text;
        std::int32_t value;
    };
    // Hexadecimal values fill all 32 bits and are then read as signed: $FFFFFFFF is 4294967295 and
    // wraps to -1, while decimals must stay within the signed range. Leading zeros do not count
    // towards the limit.
    const std::vector<Case> cases = {
        {"0", 0},
        {"1000", 1000},
        {"0007", 7},
        {"+5", 5},
        {"-5", -5},
        {"-0", 0},
        {"   42", 42},
        {" -42", -42},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"00000000002147483647", 2147483647},
        {"$FF", 255},
        {"$ff", 255},
        {"xA", 10},
        {"X1f", 31},
        {"0x10", 16},
        {"0X7FFFFFFF", 2147483647},
        {"$80000000", -2147483647 - 1},
        {"$FFFFFFFF", -1},
        {"0x00000000FFFFFFFE", -2},
        {"  $0", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StrToInt(c.text), c.value) << "'" << c.text << "'";
    }
}

TEST(StrToInt, RejectedTextsQuoteTheWholeText)
{
    // Blanks may only lead, and a sign cannot be combined with a hexadecimal prefix. The text with
    // a zero byte is built with an explicit length, which a plain literal would cut short.
    const std::vector<std::string> texts = {
        "",
        " ",
        "   ",
        "12 ",
        "1 2",
        "+",
        "-",
        "+-1",
        "--1",
        "2147483648",
        "-2147483649",
        "99999999999999999999999",
        "$",
        "x",
        "0x",
        "$100000000",
        "$-1",
        "-$1",
        "+0x1",
        "0xG",
        "00x1",
        "1.5",
        "1,5",
        "1e3",
        "\t1",
        "1\n",
        "١",
        "\xC0",
        std::string("1\0", 2),
        "абв",
    };
    for (const std::string& text : texts) {
        try {
            StrToInt(text);
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "'" + text + "' is not a valid integer value");
        }
    }
}

TEST(ErrorDisplayText, AppendsAFullStopAfterCharactersAboveIt)
{
    struct Case {
        std::string message;
        std::string shown;
    };
    // The last character decides, compared as an unsigned byte with '.' (0x2E): '-' (0x2D) gets no
    // stop, '/' (0x2F) does. 0xE0 would be negative as a signed char and wrongly miss its stop.
    const std::vector<Case> cases = {
        {"", ""},           {"'' is not a valid integer value", "'' is not a valid integer value."},
        {"done.", "done."}, {"range-", "range-"},
        {"why!", "why!"},   {"path/", "path/."},
        {"\xE0", "\xE0."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorDisplayText(c.message), c.shown) << c.message;
    }
}

} // namespace
