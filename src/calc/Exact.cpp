#include "vendrel/calc/Exact.h"

#include <array>
#include <charconv>
#include <limits>

namespace vendrel::calc {

void AppendDecimal(std::string& out, std::int64_t value)
{
    std::array<char, 24> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), result.ptr);
}

void AppendDecimal(std::string& out, const Exact& value)
{
    // Most figures fit in 64 bits; those skip the library's string building.
    if (value >= std::numeric_limits<std::int64_t>::min() && value <= std::numeric_limits<std::int64_t>::max()) {
        AppendDecimal(out, value.convert_to<std::int64_t>());
        return;
    }
    // Wider values go out in chunks of 18 digits, most significant first.
    // (The library's own str() builds its text through the C++ locale, which
    // costs the web module a third of its size.)
    constexpr std::int64_t kChunk = 1'000'000'000'000'000'000;
    constexpr std::size_t kChunkDigits = 18;
    Exact rest = value < 0 ? Exact(-value) : value;
    std::array<std::int64_t, 16> chunks{}; // 2^256 has 78 digits: 5 chunks
    std::size_t count = 0;
    while (rest >= kChunk) {
        const Exact quotient = rest / kChunk;
        chunks.at(count++) = Exact(rest - quotient * kChunk).convert_to<std::int64_t>();
        rest = quotient;
    }
    if (value < 0) {
        out += '-';
    }
    AppendDecimal(out, rest.convert_to<std::int64_t>());
    while (count > 0) {
        std::array<char, kChunkDigits> digits{};
        const std::int64_t chunk = chunks.at(--count);
        const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), chunk);
        const auto written = static_cast<std::size_t>(result.ptr - digits.data());
        out.append(kChunkDigits - written, '0');
        out.append(digits.data(), written);
    }
}

} // namespace vendrel::calc
