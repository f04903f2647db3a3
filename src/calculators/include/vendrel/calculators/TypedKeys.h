#pragma once

// What the calculators' five fields take from the keyboard: digits and
// Backspace. Any other character typed is dropped as it is typed; a pasted
// text is checked when "РАСЧЕТ" is pressed.

#include "vendrel/numbers/Digits.h"

#include <string_view>

namespace vendrel::calc {

// The characters a field keeps when typed (Backspace aside, which is a key).
inline constexpr std::string_view kTypedDigits = kDecimalDigits;

// Whether a key typed into a field is kept: a digit, or Backspace.
constexpr bool KeptWhenTyped(char key)
{
    return kTypedDigits.find(key) != std::string_view::npos || key == '\b';
}

} // namespace vendrel::calc
