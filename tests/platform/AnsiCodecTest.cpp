// The Windows-1251 table against the C library's iconv, byte for byte: every
// byte one way, and texts of every kind of UTF-8, well formed or not, the
// other. iconv is the second opinion here only; the program does without it.

#include "vendrel/platform/AnsiCodec.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <cerrno>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// What iconv makes of `in`, with `replacement` for each sequence it cannot
// convert and as many bytes passed over as that sequence's first byte
// announces (one, converting from Windows-1251).
std::string ThroughIconv(std::string_view in, const char* to, const char* from, std::string_view replacement)
{
    const iconv_t converter = iconv_open(to, from);
    EXPECT_NE(converter, reinterpret_cast<iconv_t>(-1)); // NOLINT: iconv's failure value
    const std::unique_ptr<void, int (*)(iconv_t)> closer(converter, iconv_close);
    const bool fromUtf8 = std::string_view(from) == "UTF-8";
    std::string out;
    char* next = const_cast<char*>(in.data()); // NOLINT: iconv does not write through it
    std::size_t left = in.size();
    while (left > 0) {
        char buffer[64];
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(converter, &next, &left, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
            out += replacement;
            const auto lead = static_cast<unsigned char>(*next);
            const std::size_t announced = !fromUtf8 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            const std::size_t skipped = std::min(left, announced);
            next += skipped;
            left -= skipped;
        }
    }
    return out;
}

TEST(AnsiCodec, EveryByteReadsAsIconvReadsIt)
{
    for (int byte = 0; byte < 256; ++byte) {
        const std::string one(1, static_cast<char>(byte));
        EXPECT_EQ(vendrel::platform::AnsiToUtf8(one), ThroughIconv(one, "UTF-8", "WINDOWS-1251", "\xEF\xBF\xBD"))
            << "byte " << byte;
    }
}

TEST(AnsiCodec, EveryTextIsWrittenAsIconvWritesIt)
{
    // Every character of Windows-1251, a few it lacks, and the pieces of
    // ill-formed UTF-8: stray and missing continuation bytes, overlong forms,
    // surrogates, what lies past U+10FFFF, bytes that start no sequence.
    std::string characters;
    for (int byte = 0x20; byte < 256; ++byte) {
        characters += vendrel::platform::AnsiToUtf8(std::string(1, static_cast<char>(byte)));
    }
    const std::vector<std::string> pieces = {
        characters,
        "\xE2\x82\xAC",
        "\xE4\xB8\xAD",
        "\xF0\x9F\x98\x80",
        "\xC3\xA9",
        "\x80",
        "\xBF",
        "\xC0\x80",
        "\xC1\xBF",
        "\xE0\x80\x80",
        "\xED\xA0\x80",
        "\xF4\x90\x80\x80",
        "\xF5\x80",
        "\xFF",
        "\xD0",
        "\xE2\x82",
        "\xF0\x9F",
        "\xD0\x41",
        "\xE2\x28\xA1",
        "a",
        " ",
        std::string(1, '\0'),
    };
    std::mt19937 random(1251);
    for (int run = 0; run < 3000; ++run) {
        std::string text;
        const int count = std::uniform_int_distribution<int>(1, 6)(random);
        for (int i = 0; i < count; ++i) {
            const std::string& piece = pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
            const std::size_t from = std::uniform_int_distribution<std::size_t>(0, piece.size() - 1)(random);
            text += piece.substr(from, std::uniform_int_distribution<std::size_t>(1, 4)(random));
        }
        ASSERT_EQ(vendrel::platform::Utf8ToAnsi(text), ThroughIconv(text, "WINDOWS-1251", "UTF-8", "?"))
            << "text of " << text.size() << " bytes, run " << run;
    }
}

} // namespace
