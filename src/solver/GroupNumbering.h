#pragma once

// How the group relaxation numbers its group. The group's elements are the residues, modulo the determinant D, of the
// scaled basic values: vectors of numbers below D (below 2^13). The group
// has exactly D elements (every row has a unit column, so the columns span
// every integer vector, and the basis spans a sublattice of index D). When
// it is cyclic, as it mostly is, one weighted sum of the residues modulo D
// numbers its elements 0..D-1 and a move adds a fixed amount to that number:
// the search then needs no table at all. A group of two factors is told
// apart by a pair of such sums, which number it as two digits; any other by
// the residues of the rows that must come out whole, digits of a
// triangular basis of the lattice they span. Each way Dijkstra's heap holds
// element numbers, so nothing is allocated per element.

#include "GroupRelaxation.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

namespace vendrel::calc::group {

static_assert(kMaxGroupOrder <= std::int64_t{std::numeric_limits<Residue>::max()} + 1, "a residue is below the order");

inline std::int64_t Mod(std::int64_t value, std::int64_t order)
{
    const std::int64_t r = value % order;
    return r < 0 ? r + order : r;
}

// (g, s, t) with g = gcd(a, b) = s*a + t*b, for 0 <= a, b <= 2^24: no
// product below overflows.
inline std::tuple<std::int64_t, std::int64_t, std::int64_t> Euclid(std::int64_t a, std::int64_t b)
{
    std::int64_t oldR = a, r = b, oldS = 1, s = 0, oldT = 0, t = 1;
    while (r != 0) {
        const std::int64_t q = oldR / r;
        oldR = std::exchange(r, oldR - q * r);
        oldS = std::exchange(s, oldS - q * s);
        oldT = std::exchange(t, oldT - q * t);
    }
    return {oldR, oldS, oldT};
}

// A weighted sum of an element's residues, modulo D: a homomorphism from the
// group onto numbers modulo D.
class WeightedSum {
public:
    // The candidates tried in turn: one row's residue alone first, then
    // mixed sums.
    static std::vector<WeightedSum> Candidates(const Residues& residues)
    {
        std::vector<WeightedSum> sums;
        std::uint64_t mix = 0x9E3779B97F4A7C15ULL;
        for (std::size_t attempt = 0; attempt < residues.width + kMixed; ++attempt) {
            WeightedSum sum(residues.order, residues.width);
            for (std::size_t row = 0; row < residues.width; ++row) {
                if (attempt < residues.width) {
                    sum.weight_[row] = row == attempt ? 1 : 0;
                } else {
                    mix = mix * 6364136223846793005ULL + 1442695040888963407ULL;
                    sum.weight_[row] =
                        static_cast<std::int64_t>((mix >> 33) % static_cast<std::uint64_t>(residues.order));
                }
            }
            sums.push_back(std::move(sum));
        }
        return sums;
    }

    // Weights and residues are below D (at most 2^13), so each product is
    // below 2^26 and the sum of a few dozen of them is taken modulo D once.
    std::int64_t Of(const Residue* residues) const
    {
        std::int64_t sum = 0;
        for (std::size_t row = 0; row < weight_.size(); ++row) {
            sum += weight_[row] * residues[row];
        }
        return Mod(sum, order_);
    }

private:
    static constexpr std::size_t kMixed = 16;

    WeightedSum(std::int64_t order, std::size_t width) : order_(order), weight_(width) {}

    std::int64_t order_;
    std::vector<std::int64_t> weight_;
};

// The candidate sums (WeightedSum::Candidates) and what each takes on each
// spanning column, worked out once per sum when first asked for: a cyclic
// group is mostly told by the first sum, and a numbering by pairs looks at
// them pair by pair.
class Images {
public:
    explicit Images(const Residues& residues)
        : residues_(residues), sums_(WeightedSum::Candidates(residues)), spanning_(residues.Spanning()),
          values_(sums_.size() * spanning_), ready_(sums_.size(), false), size_(sums_.size(), 0)
    {
    }

    std::size_t Count() const { return sums_.size(); }
    const WeightedSum& Sum(std::size_t sum) const { return sums_[sum]; }

    std::int64_t Of(std::size_t sum, std::size_t column)
    {
        if (!ready_[sum]) {
            for (std::size_t c = 0; c < spanning_; ++c) {
                values_[sum * spanning_ + c] = sums_[sum].Of(residues_.Column(c));
            }
            ready_[sum] = true;
        }
        return values_[sum * spanning_ + column];
    }

    // How many values the sum takes on the group: D over the gcd of D and
    // what it takes on the spanning columns.
    std::int64_t Size(std::size_t sum)
    {
        if (size_[sum] == 0) {
            std::int64_t gcd = residues_.order;
            for (std::size_t c = 0; c < spanning_ && gcd != 1; ++c) {
                gcd = std::gcd(gcd, Of(sum, c));
            }
            size_[sum] = residues_.order / gcd;
        }
        return size_[sum];
    }

private:
    const Residues& residues_;
    std::vector<WeightedSum> sums_;
    std::size_t spanning_;
    std::vector<std::int64_t> values_; // per sum, per spanning column
    std::vector<bool> ready_;
    std::vector<std::int64_t> size_; // per sum: Size, 0 until worked out
};

// The group as numbers 0..D-1: a weighted sum that takes D values on it
// (then it is one to one, the group having D elements), and the element
// `unit` whose number is 1, so that element k has the residues k * unit.
// Exists when the group is cyclic and a candidate sum shows it: the sums of
// the spanning residues then have no common factor with D.
class CyclicGroup {
public:
    static std::optional<CyclicGroup> Find(const Residues& residues, Images& images)
    {
        const std::size_t width = residues.width;
        const std::int64_t order = residues.order;
        for (std::size_t a = 0; a < images.Count(); ++a) {
            // Extended Euclid over the spanning residues: `unit` stays an
            // element whose number is the gcd so far, until that is 1.
            std::vector<std::int64_t> unit(width, 0);
            std::int64_t gcd = order;
            for (std::size_t c = 0; c < residues.Spanning() && gcd != 1; ++c) {
                const Residue* column = residues.Column(c);
                const auto [next, s, t] = Euclid(gcd, images.Of(a, c));
                if (next == gcd) {
                    continue;
                }
                for (std::size_t row = 0; row < width; ++row) {
                    unit[row] = Mod(Mod(s, order) * unit[row] + Mod(t, order) * column[row], order);
                }
                gcd = next;
            }
            if (gcd == 1) {
                return CyclicGroup(images.Sum(a), std::move(unit), order);
            }
        }
        return std::nullopt;
    }

    std::int64_t Number(const Residue* residues) const { return sum_.Of(residues); }

    // The residues of element `number`.
    void ResiduesOf(std::int64_t number, std::vector<Residue>& into) const
    {
        for (std::size_t row = 0; row < unit_.size(); ++row) {
            into[row] = static_cast<Residue>(Mod(number * unit_[row], order_));
        }
    }

private:
    CyclicGroup(WeightedSum sum, std::vector<std::int64_t> unit, std::int64_t order)
        : sum_(std::move(sum)), unit_(std::move(unit)), order_(order)
    {
    }

    WeightedSum sum_;
    std::vector<std::int64_t> unit_;
    std::int64_t order_;
};

// A group of two cyclic factors, its elements numbered 0..D-1. Two
// weighted sums tell its elements apart when the pairs of sums that the
// spanning residues generate are D in number. They form the lattice of
// whole pairs spanned by those pairs and by (D, 0) and (0, D), which has
// D * D / D = D points modulo D exactly when its determinant is D; that
// determinant comes of reducing the spanning pairs to a triangular basis
// (p, q), (0, r), p * r = D. Every element's pair of sums is then
// i * (p, q) + j * (0, r) modulo D for one i below r and one j below p,
// and its number is i * p + j.
class PairGroup {
public:
    // A move in the basis: what it adds to i and to j.
    struct Step {
        std::size_t i = 0;
        std::size_t j = 0;
    };

    static std::optional<PairGroup> Find(const Residues& residues, Images& images)
    {
        const std::int64_t order = residues.order;
        for (std::size_t a = 0; a < images.Count(); ++a) {
            for (std::size_t b = a + 1; b < images.Count(); ++b) {
                // The pairs take at most Size(a)·Size(b) values, and must
                // take D (both sizes divide D). Groups that need three sums
                // or more, such as (Z/2)^4, fail here for most pairs.
                if (images.Size(a) < order / images.Size(b)) {
                    continue;
                }
                std::int64_t p = order, q = 0, r = order;
                for (std::size_t c = 0; c < residues.Spanning() && p * r != order; ++c) {
                    const std::int64_t x = images.Of(a, c);
                    const std::int64_t y = images.Of(b, c);
                    const auto [g, s, t] = Euclid(p, x);
                    // The unimodular rows (s, t) and (-x/g, p/g) turn (p, q) and
                    // (x, y) into (g, s*q + t*y) and (0, p/g*y - x/g*q).
                    const std::int64_t left = Mod(p / g * y - x / g * q, r);
                    q = s * q + t * y;
                    p = g;
                    r = std::get<0>(Euclid(r, left));
                    q = Mod(q, r);
                }
                if (p * r == order) {
                    return PairGroup(images.Sum(a), images.Sum(b), p, q, r);
                }
            }
        }
        return std::nullopt;
    }

    // The step of the element whose residues are `residues`.
    Step StepOf(const Residue* residues) const
    {
        const std::int64_t x = first_.Of(residues);
        const std::int64_t y = second_.Of(residues);
        const std::int64_t i = x / p_;
        const std::int64_t rest = Mod(y - i * q_, p_ * r_);
        if (x % p_ != 0 || rest % r_ != 0) {
            throw std::logic_error("pair of sums outside the group's lattice");
        }
        return {static_cast<std::size_t>(i), static_cast<std::size_t>(rest / r_)};
    }

    // The number of element (i, j) moved by `step`. Where i passes r, the
    // pair (r * p, r * q) = (D, r * q) is taken away, which is (0, q * r)
    // modulo D: j gains q.
    std::size_t Next(std::size_t i, std::size_t j, Step step) const
    {
        i += step.i;
        j += step.j;
        if (i >= below_i_) {
            i -= below_i_;
            j += carry_;
        }
        while (j >= below_j_) {
            j -= below_j_;
        }
        return i * below_j_ + j;
    }

    // The element numbered `number`, as (i, j).
    Step Of(std::size_t number) const { return {number / below_j_, number % below_j_}; }

private:
    PairGroup(WeightedSum first, WeightedSum second, std::int64_t p, std::int64_t q, std::int64_t r)
        : first_(std::move(first)), second_(std::move(second)), p_(p), q_(q), r_(r),
          below_i_(static_cast<std::size_t>(r)), below_j_(static_cast<std::size_t>(p)),
          carry_(static_cast<std::size_t>(Mod(q, p)))
    {
    }

    WeightedSum first_;
    WeightedSum second_;
    std::int64_t p_;
    std::int64_t q_;
    std::int64_t r_;
    std::size_t below_i_; // r
    std::size_t below_j_; // p
    std::size_t carry_;   // q modulo p
};

// The group that the residues of some rows alone make (the rows that must
// come out whole: elements that differ only in the others are one element
// here), its elements numbered. The residue vectors its columns generate,
// with D times each unit vector, form a lattice, reduced to a triangular
// basis b(1), ..., b(k) whose diagonal entries h(i) divide D. Every
// element is then c(1) b(1) + ... + c(k) b(k) modulo D for one c(i) below
// R(i) = D / h(i) (they are R(1) ... R(k) = D^k / h(1) ... h(k) in number,
// all of the group), and the coordinates with R(i) > 1, taken as digits,
// number it. A digit that passes its radix carries: R(i) b(i) has entries
// up to i that are multiples of D, so it is a combination of the later
// basis vectors. (The pair of sums above is this lattice on two sums.)
class LatticeGroup {
public:
    using Digits = std::vector<std::int64_t>;

    LatticeGroup(const Residues& residues, std::vector<std::size_t> rows)
        : order_(residues.order), rows_(std::move(rows)),
          basis_(rows_.size(), std::vector<std::int64_t>(rows_.size(), 0))
    {
        const std::size_t k = rows_.size();
        for (std::size_t i = 0; i < k; ++i) {
            basis_[i][i] = order_;
        }
        for (std::size_t c = 0; c < residues.Spanning(); ++c) {
            Insert(Kept(residues.Column(c)));
        }
        for (std::size_t i = 0; i < k; ++i) {
            if (basis_[i][i] != order_) {
                digits_.push_back(i);
                radix_.push_back(order_ / basis_[i][i]);
            }
        }
        weight_.assign(digits_.size(), 0);
        std::int64_t weight = 1;
        for (std::size_t d = digits_.size(); d-- > 0;) {
            weight_[d] = weight;
            weight *= radix_[d];
        }
        size_ = static_cast<std::size_t>(weight);
        for (const std::size_t i : digits_) {
            std::vector<std::int64_t> wrapped(k, 0);
            for (std::size_t j = i + 1; j < k; ++j) {
                wrapped[j] = Mod(order_ / basis_[i][i] * basis_[i][j], order_);
            }
            carry_.push_back(*DigitsOf(std::move(wrapped)));
        }
    }

    std::size_t Size() const { return size_; }
    std::size_t Width() const { return digits_.size(); }

    // The digits of the element whose residues (all rows) are `residues`;
    // none when it is not in the group.
    std::optional<Digits> Of(const Residue* residues) const { return DigitsOf(Kept(residues)); }

    std::size_t NumberOf(const Digits& digits) const
    {
        std::size_t number = 0;
        for (std::size_t d = 0; d < digits.size(); ++d) {
            number += static_cast<std::size_t>(digits[d] * weight_[d]);
        }
        return number;
    }

    void DigitsOfNumber(std::size_t number, Digits& into) const
    {
        for (std::size_t d = 0; d < into.size(); ++d) {
            const auto weight = static_cast<std::size_t>(weight_[d]);
            into[d] = static_cast<std::int64_t>(number / weight);
            number %= weight;
        }
    }

    // The number of the element `at` moved by `step`; `sum` is scratch.
    // The search asks this for every move of every element it settles, so
    // the digit in hand is kept apart from the carries it adds to the later
    // ones, which the compiler cannot tell apart in memory.
    std::size_t Next(const Digits& at, const Digits& step, Digits& sum) const
    {
        const std::size_t width = at.size();
        std::int64_t* digits = sum.data();
        for (std::size_t d = 0; d < width; ++d) {
            digits[d] = at[d] + step[d];
        }
        std::size_t number = 0;
        for (std::size_t d = 0; d < width; ++d) {
            std::int64_t digit = digits[d];
            const std::int64_t radix = radix_[d];
            if (digit >= radix) {
                const std::int64_t* carry = carry_[d].data();
                do {
                    digit -= radix;
                    for (std::size_t later = d + 1; later < width; ++later) {
                        digits[later] += carry[later];
                    }
                } while (digit >= radix);
            }
            number += static_cast<std::size_t>(digit * weight_[d]);
        }
        return number;
    }

private:
    std::vector<std::int64_t> Kept(const Residue* residues) const
    {
        std::vector<std::int64_t> kept(rows_.size());
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            kept[i] = residues[rows_[i]];
        }
        return kept;
    }

    // Adds `v` to the lattice: at each of its non-zero entries in turn, the
    // basis row and `v` are turned, by Euclid's unimodular steps, into a
    // row with the two entries' greatest common divisor there and a `v`
    // with a zero there. Entries are kept below D (D times a unit vector is
    // in the lattice).
    void Insert(std::vector<std::int64_t> v)
    {
        const std::size_t k = rows_.size();
        for (std::size_t i = 0; i < k; ++i) {
            v[i] = Mod(v[i], order_);
            if (v[i] == 0) {
                continue;
            }
            std::vector<std::int64_t>& row = basis_[i];
            const auto [g, s, t] = Euclid(row[i], v[i]);
            const std::int64_t rowScale = row[i] / g;
            const std::int64_t vScale = v[i] / g;
            for (std::size_t j = i; j < k; ++j) {
                const std::int64_t combined = Mod(s * row[j] + t * v[j], order_);
                v[j] = Mod(rowScale * v[j] - vScale * row[j], order_);
                row[j] = combined;
            }
            row[i] = g;
        }
    }

    // The digits of the vector `x` of kept residues, by the triangular
    // basis; none when `x` is not in the lattice.
    std::optional<Digits> DigitsOf(std::vector<std::int64_t> x) const
    {
        const std::size_t k = rows_.size();
        Digits digits;
        digits.reserve(digits_.size());
        for (std::size_t i = 0; i < k; ++i) {
            x[i] = Mod(x[i], order_);
            if (x[i] % basis_[i][i] != 0) {
                return std::nullopt;
            }
            const std::int64_t at = x[i] / basis_[i][i];
            if (basis_[i][i] != order_) {
                digits.push_back(at);
            }
            for (std::size_t j = i; j < k; ++j) {
                x[j] = Mod(x[j] - at * basis_[i][j], order_);
            }
        }
        return digits;
    }

    std::int64_t order_;
    std::vector<std::size_t> rows_;
    std::vector<std::vector<std::int64_t>> basis_; // upper triangular, entries below D
    std::vector<std::size_t> digits_;              // the coordinates with R(i) > 1
    std::vector<std::int64_t> radix_;              // per digit: R(i)
    std::vector<std::int64_t> weight_;             // per digit: its weight in the number
    std::vector<Digits> carry_;                    // per digit: what passing R(i) adds to the later digits
    std::size_t size_ = 0;
};

} // namespace vendrel::calc::group
