#include "vendrel/calc/Exact.h"

#include <array>
#include <charconv>
#include <limits>

namespace vendrel::calc {

void AppendDecimal(std::string& out, const Exact& value)
{
    // Most figures fit in 64 bits; those skip the library's string building.
    if (value >= std::numeric_limits<std::int64_t>::min() && value <= std::numeric_limits<std::int64_t>::max()) {
        std::array<char, 24> buffer{};
        const auto result =
            std::to_chars(buffer.data(), buffer.data() + buffer.size(), value.convert_to<std::int64_t>());
        out.append(buffer.data(), result.ptr);
        return;
    }
    out += value.str();
}

} // namespace vendrel::calc
