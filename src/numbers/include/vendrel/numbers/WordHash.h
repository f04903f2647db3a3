#pragma once

// FNV-1a over 64-bit words, for the search's lookups of what it has met
// before (the groups it searched, the merge counts it offered).

#include <cstdint>

namespace vendrel::calc {

class WordHash {
public:
    void Add(std::uint64_t word) { value_ = (value_ ^ word) * kPrime; }
    std::uint64_t Value() const { return value_; }

private:
    static constexpr std::uint64_t kPrime = 1099511628211ULL;
    std::uint64_t value_ = 1469598103934665603ULL;
};

} // namespace vendrel::calc
