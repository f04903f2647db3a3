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
    out += value.str();
}

} // namespace vendrel::calc
