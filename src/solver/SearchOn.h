#pragma once

// The search of SolveMergeProgram on one number type. SolveMergeProgram runs
// it on 128-bit integers (Wide), which throw std::overflow_error where a
// figure outgrows them, and then again on Exact.

#include "vendrel/solver/MergeProgram.h"

#include <optional>

namespace vendrel::calc {

template <typename Num>
std::optional<MergeSolution> SolveMergeProgramOn(const MergeProgram& program, const LevelValues* hint = nullptr);

} // namespace vendrel::calc
