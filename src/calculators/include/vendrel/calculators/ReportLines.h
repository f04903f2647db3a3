#pragma once

#include "vendrel/items/Levels.h"

#include <string>
#include <vector>

namespace vendrel::calc {

// The lines of one calculation, first line first. Each line is a Windows-1251
// string without a line break.
using ReportLines = std::vector<std::string>;

// Level indexes as the windows and the driver pass them: index i stands for
// level i + 2.
inline constexpr int kLevelCount = kMaxLevel - kMinLevel + 1;

constexpr bool IsValidLevelIndex(int levelIndex)
{
    return levelIndex >= 0 && levelIndex < kLevelCount;
}

constexpr int LevelOfIndex(int levelIndex)
{
    return levelIndex + kMinLevel;
}

} // namespace vendrel::calc
