#pragma once

#include <string_view>

namespace vendrel::calc {

// The decimal digits, as the forms' typing filters keep them.
inline constexpr std::string_view kDecimalDigits = "0123456789";

} // namespace vendrel::calc
