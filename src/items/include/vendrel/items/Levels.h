#pragma once

// The levels items come in, and how per-level tables are indexed.

#include <cstddef>

namespace vendrel::calc {

// Items exist at levels 1 to 12; level-1 items are never merged, so the
// levels that can be calculated, planned or wanted are 2 to 12.
inline constexpr int kMinItemLevel = 1;
inline constexpr int kMinLevel = 2;
inline constexpr int kMaxLevel = 12;

// The index of a level in a per-level table (std::array<T, kMaxLevel + 1>,
// entry 0 unused).
constexpr std::size_t At(int level)
{
    return static_cast<std::size_t>(level);
}

} // namespace vendrel::calc
