#pragma once

// What both halves of the web binding hand to the page in the same shape.

#include "vendrel/planner/Planner.h"

#include <emscripten/val.h>

namespace vendrel::web {

// {low, high}: the page builds a control per number of the range.
inline emscripten::val Range(calc::NumberRange range)
{
    emscripten::val out = emscripten::val::object();
    out.set("low", static_cast<double>(range.low));
    out.set("high", static_cast<double>(range.high));
    return out;
}

} // namespace vendrel::web
