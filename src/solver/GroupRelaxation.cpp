#include "GroupRelaxation.h"

#include "vendrel/numbers/Fraction.h"
#include "vendrel/numbers/Wide.h"
#include "vendrel/numbers/WordHash.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <limits>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <tuple>
#include <utility>

// The group's elements are the residues, modulo the determinant D, of the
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

namespace vendrel::calc {

using group::Move;
using group::Residue;
using group::Residues;

namespace {

static_assert(kMaxGroupOrder <= std::int64_t{std::numeric_limits<Residue>::max()} + 1, "a residue is below the order");

template <typename Num> bool Less(const RanksOn<Num>& a, const RanksOn<Num>& b)
{
    // Ranks in order, the first that differs deciding; written out, since
    // the search compares costs at every move it tries.
    for (std::size_t rank = 0; rank < kRanks; ++rank) {
        if (a[rank] != b[rank]) {
            return a[rank] < b[rank];
        }
    }
    return false;
}

// A path's cost, with one move's added: ranks compared in order, or one
// packed figure (PackedCosts).
template <typename Num> RanksOn<Num> Plus(RanksOn<Num> cost, const RanksOn<Num>& move)
{
    for (std::size_t rank = 0; rank < kRanks; ++rank) {
        cost[rank] += move[rank];
    }
    return cost;
}

std::int64_t Mod(std::int64_t value, std::int64_t order)
{
    const std::int64_t r = value % order;
    return r < 0 ? r + order : r;
}

// (g, s, t) with g = gcd(a, b) = s*a + t*b, for 0 <= a, b <= 2^24: no
// product below overflows.
std::tuple<std::int64_t, std::int64_t, std::int64_t> Euclid(std::int64_t a, std::int64_t b)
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

// The largest size of each rank over the moves, A(r) below.
template <typename Num> std::array<Exact, kRanks> LargestRanks(const std::vector<Move<Num>>& moves)
{
    std::array<Exact, kRanks> largest{};
    for (const Move<Num>& move : moves) {
        for (std::size_t rank = 0; rank < kRanks; ++rank) {
            const Exact& cost = ToExact(move.cost[rank]);
            largest[rank] = std::max(largest[rank], cost < 0 ? -cost : cost);
        }
    }
    return largest;
}

// A path's cost packed into one integer of `Limbs` 64-bit limbs, least
// significant first: the search then adds and compares a few plain words
// where it added and compared four checked ranks.
template <std::size_t Limbs> using PackedCost = std::array<std::uint64_t, Limbs>;

constexpr std::size_t kMaxPackedLimbs = 3;

// How the ranks of the costs the search meets pack into one integer, which
// orders as the ranks do.
// Its costs are of paths of at most D moves (a shortest path visits an
// element once, and a tentative cost adds one move to one), so rank r of
// any of them is at most R(r) = D·A(r) in size, A(r) the largest of the
// moves' rank r. The ranks are then balanced digits of one integer: rank r
// has the weight W(r) = B(r+1)·…·B(last), the product of the radices
// B(s) = 2·R(s) + 1 of the ranks after it. The digits after rank r of any
// such cost come to at most Σ R(s)·W(s) = (W(r) − 1)/2 in size, so two
// costs whose first differing rank is r differ in the integer by at least
// W(r) − (W(r) − 1) = 1, with that rank's sign: the integers order as the
// ranks do. Each is below P/2 in size, P = B(0)·W(0), so L limbs hold
// them all when P < 2^(64·L). The moves of an optimal basis cost nothing
// or more, ranks in order, so their integers, and the paths', are whole
// numbers, which the limbs hold unsigned.
struct PackedWeights {
    std::array<Exact, kRanks> weight{}; // W(r)
    std::size_t bits = 0;               // of P: the costs fit in L limbs when bits <= 64·L

    // None when P reaches 2^(64·kMaxPackedLimbs).
    template <typename Num>
    static std::optional<PackedWeights> Of(const std::vector<Move<Num>>& moves, std::int64_t order)
    {
        constexpr std::size_t kBits = 64 * kMaxPackedLimbs;
        const std::array<Exact, kRanks> largest = LargestRanks(moves);
        PackedWeights packed;
        Exact product = 1; // the radices so far, from the last rank up
        for (std::size_t rank = kRanks; rank-- > 0;) {
            packed.weight[rank] = product;
            if (largest[rank].BitLength() >= kBits) {
                return std::nullopt; // (and 2·D times it could outgrow the exact type)
            }
            const Exact radix = Exact(2) * Exact(order) * largest[rank] + 1;
            if (product.BitLength() + radix.BitLength() > kBits + 1) {
                return std::nullopt; // the product reaches 2^kBits at least
            }
            product = product * radix;
        }
        packed.bits = product.BitLength();
        if (packed.bits > kBits) {
            return std::nullopt;
        }
        return packed;
    }

    std::size_t Limbs() const { return (bits + 63) / 64; }
};

// The moves' costs packed (PackedWeights) into `Limbs` limbs.
template <std::size_t Limbs> class PackedCosts {
public:
    using Cost = PackedCost<Limbs>;

    // None when a move costs less than nothing; `weights` must fit in
    // `Limbs` limbs. `spread`, for the tests, multiplies the integers by the
    // largest power of two that they fit with, so that they fill the limbs
    // and their sums carry between them: that orders and adds them as
    // before.
    template <typename Num>
    static std::optional<PackedCosts> Of(const std::vector<Move<Num>>& moves, PackedWeights weights, bool spread)
    {
        for (std::size_t bit = weights.bits; spread && bit < 64 * Limbs; ++bit) {
            for (Exact& w : weights.weight) {
                w = w * Exact(2);
            }
        }
        PackedCosts packed;
        packed.moves_.reserve(moves.size());
        for (const Move<Num>& move : moves) {
            Exact sum = 0;
            for (std::size_t rank = 0; rank < kRanks; ++rank) {
                sum = sum + ToExact(move.cost[rank]) * weights.weight[rank];
            }
            if (sum.IsNegative()) {
                return std::nullopt;
            }
            Cost cost{};
            std::copy_n(sum.Magnitude().begin(), Limbs, cost.begin());
            packed.moves_.push_back(cost);
        }
        return packed;
    }

    const std::vector<Cost>& Moves() const { return moves_; }

private:
    PackedCosts() = default;

    std::vector<Cost> moves_;
};

__extension__ using PackedPair = unsigned __int128;

template <std::size_t Limbs> PackedPair PairOf(const PackedCost<Limbs>& cost)
{
    return (PackedPair{cost[1]} << 64) | cost[0];
}

// Two packed costs in order: the top limb first, the two below it as one
// 128-bit figure.
template <std::size_t Limbs> bool Less(const PackedCost<Limbs>& a, const PackedCost<Limbs>& b)
{
    static_assert(Limbs <= kMaxPackedLimbs);
    if constexpr (Limbs == 1) {
        return a[0] < b[0];
    } else if constexpr (Limbs == 2) {
        return PairOf(a) < PairOf(b);
    } else {
        return a[2] != b[2] ? a[2] < b[2] : PairOf(a) < PairOf(b);
    }
}

// Their sum: the two lower limbs as one 128-bit figure, its carry into the
// third (the bound on the costs keeps the sum within the limbs).
template <std::size_t Limbs> PackedCost<Limbs> Plus(const PackedCost<Limbs>& cost, const PackedCost<Limbs>& move)
{
    static_assert(Limbs <= kMaxPackedLimbs);
    if constexpr (Limbs == 1) {
        return {cost[0] + move[0]};
    } else {
        const PackedPair low = PairOf(cost) + PairOf(move);
        PackedCost<Limbs> sum;
        sum[0] = static_cast<std::uint64_t>(low);
        sum[1] = static_cast<std::uint64_t>(low >> 64);
        if constexpr (Limbs == 3) {
            sum[2] = cost[2] + move[2] + (low < PairOf(cost) ? 1U : 0U);
        }
        return sum;
    }
}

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

template <typename Num> struct Path {
    // cppcheck-suppress unusedStructMember ; read where a path is remembered and where it moves the point
    std::vector<std::size_t> moves;
    RanksOn<Num> cost{};
    bool hopeless = false; // stopped at a hopeless cost: no moves, and the goal costs at least `cost`
};

// Where a shortest path ended: at the goal, with its moves, last first, or
// at the first element whose cost leaves no hope.
struct PathEnd {
    std::size_t at = 0;
    std::vector<std::size_t> moves;
    bool hopeless = false;
};

// Whose search of a group a kept search is: a memory's (GroupPaths), by its
// SearchOwner, of the basis at that place among the memory's, on costs of
// that way.
struct SearchKey {
    std::uint64_t owner = 0;
    std::size_t basis = 0;
    GroupCosts costs = GroupCosts::Ranked;

    bool operator==(const SearchKey& other) const = default;
};

// Dijkstra's working arrays, one element a slot, kept from one search to
// the next: a search touches up to D elements, and fresh arrays of that
// size would come from the system zeroed each time. They also keep where a
// search stopped, for the next search of the same group to take it up.
// `Extra` is what the caller keeps beside each element settled.
template <typename Cost, typename Extra> struct Scratch {
    enum State : std::uint8_t { Unseen, Queued, Settled };
    std::vector<Cost> cost;
    std::vector<std::size_t> from;
    std::vector<std::size_t> via; // the move that reached the element
    std::vector<State> state;
    std::vector<std::size_t> heap;     // slots, cheapest first
    std::vector<std::size_t> position; // per queued slot: its place in the heap
    std::vector<std::size_t> settled;  // the slots settled, in the order they were
    std::size_t settledCount = 0;      // how many are
    std::size_t expandedCount = 0;     // how many of those have had their moves tried
    std::optional<SearchKey> kept;     // whose search they hold, to be taken up
    std::uint64_t lastUse = 0;         // when a kept search last used them
    std::vector<Extra> extra;

    void Reset(std::size_t slots)
    {
        state.assign(slots, Unseen);
        cost.resize(slots);
        from.resize(slots);
        via.resize(slots);
        position.resize(slots);
        heap.clear();
        settled.resize(slots);
        settledCount = 0;
        expandedCount = 0;
        extra.resize(slots);
    }

    bool Before(std::size_t a, std::size_t b) const { return Less(cost[a], cost[b]); }

    void Place(std::size_t at, std::size_t slot)
    {
        heap[at] = slot;
        position[slot] = at;
    }

    // Queues `slot`, or moves it up after its cost fell.
    void Raise(std::size_t slot)
    {
        if (state[slot] != Queued) {
            state[slot] = Queued;
            heap.push_back(slot);
            position[slot] = heap.size() - 1;
        }
        std::size_t at = position[slot];
        while (at > 0 && Before(slot, heap[(at - 1) / 2])) {
            Place(at, heap[(at - 1) / 2]);
            at = (at - 1) / 2;
        }
        Place(at, slot);
    }

    // The last slot takes the top's place: the hole left at the top goes
    // down the cheaper children to the bottom, and the last slot then comes
    // up from there past every child not cheaper than it. That places it
    // where sifting it down from the top would, cheaper children first and
    // ties alike, in about half the comparisons: a slot from the bottom
    // mostly belongs near the bottom.
    std::size_t PopCheapest()
    {
        const std::size_t top = heap.front();
        const std::size_t last = heap.back();
        heap.pop_back();
        if (!heap.empty()) {
            std::size_t at = 0;
            for (;;) {
                std::size_t child = 2 * at + 1;
                if (child >= heap.size()) {
                    break;
                }
                if (child + 1 < heap.size() && Before(heap[child + 1], heap[child])) {
                    ++child;
                }
                Place(at, heap[child]);
                at = child;
            }
            while (at > 0 && !Before(heap[(at - 1) / 2], last)) {
                Place(at, heap[(at - 1) / 2]);
                at = (at - 1) / 2;
            }
            Place(at, last);
        }
        state[top] = Settled;
        return top;
    }
};

// How many searches of groups a thread keeps to be taken up: the nodes of
// a search within a budget can take turns between two or three bases.
inline constexpr std::size_t kKeptSearches = 3;

// Dijkstra from the origin over `slots` elements, on a heap of slots that
// each hold their place in it; `costs` are the moves', `next(slot, move)`
// is the element a move leads to, `reaches(slot)` whether an element is a
// goal, `settle(extra, from, move)` is told of each element as its cost is
// settled, to write what is kept beside it (`from` is its predecessor's,
// null for the origin), and `stops(extra)` answers whether a settled
// element's cost leaves no hope. Returns where the path ended and the
// extra kept beside that element.
//
// With `key`, the search is kept, among the last kKeptSearches, and takes
// up the one kept under `key` where there is one. Such a search is of the
// same moves from the same origin, stopped where its goal or its hope ran
// out, and this one is of another goal or another hope. The order in which
// elements are settled depends on the moves alone, so this search settles
// the same elements in the same order and asks of each what it asks; it
// asks of those settled already first, and goes on where the earlier one
// stopped. Its answer is the one it would give from the start, ties alike.
//
// Inlined into each of its callers, where the moves' lambdas become plain
// code in the search's innermost loop: left to itself, the compiler inlines
// it into some callers and not others, and the group search over the
// hostile plans takes 8 % more instructions where it does not.
template <typename Extra, typename Cost, typename Settle, typename Stops, typename Next, typename Reaches>
[[gnu::always_inline]] inline std::optional<std::pair<PathEnd, Extra>>
ShortestPath(const SearchKey* key, std::size_t slots, std::size_t origin, const std::vector<Cost>& costs, Settle settle,
             Stops stops, Next next, Reaches reaches)
{
    // The kept searches, then the arrays of a search that is not kept. On
    // the heap, made by a thread's first search: held in the thread itself,
    // they would be set up in every thread the process starts (the
    // toolkit's among them), about 1 KiB for each of this template's
    // two dozen instances.
    using Pool = std::array<Scratch<Cost, Extra>, kKeptSearches + 1>;
    thread_local std::unique_ptr<Pool> searches;
    thread_local std::uint64_t uses = 0;
    if (searches == nullptr) {
        searches = std::make_unique<Pool>();
    }
    Pool& pool = *searches;
    Scratch<Cost, Extra>* kept = &pool.back();
    bool resume = false;
    if (key != nullptr) {
        const auto last = pool.end() - 1;
        const auto found = std::find_if(pool.begin(), last, [key](const auto& one) { return one.kept == *key; });
        resume = found != last;
        kept = resume ? &*found : &*std::min_element(pool.begin(), last, [](const auto& a, const auto& b) {
            return a.lastUse < b.lastUse;
        });
        kept->lastUse = ++uses;
    }
    Scratch<Cost, Extra>& scratch = *kept;
    // Kept again once the search ends as it should: one cut short by an
    // exception may have left the arrays half written.
    scratch.kept.reset();
    const auto keep = [&] {
        if (key != nullptr) {
            scratch.kept = *key;
        }
    };
    if (!resume) {
        scratch.Reset(slots);
        scratch.cost[origin] = Cost{};
        scratch.from[origin] = origin;
        scratch.Raise(origin);
    }
    // What the search asks of each element as it is settled: whether its
    // cost leaves no hope, then whether it is a goal.
    enum class Ending { None, Hopeless, Goal };
    const auto ends = [&](std::size_t slot) {
        return stops(scratch.extra[slot]) ? Ending::Hopeless : reaches(slot) ? Ending::Goal : Ending::None;
    };
    const auto end = [&](std::size_t slot, Ending ending) {
        PathEnd path{slot, {}, ending == Ending::Hopeless};
        if (ending == Ending::Goal) {
            for (std::size_t at = slot; at != origin; at = scratch.from[at]) {
                path.moves.push_back(scratch.via[at]);
            }
        }
        return std::optional<std::pair<PathEnd, Extra>>(std::in_place, std::move(path), scratch.extra[slot]);
    };
    // The elements the earlier search settled, every one expanded but
    // perhaps the last, which is expanded below. Their costs rise from one
    // to the next and a cost that leaves no hope leaves none to any cost
    // above it, so the first without hope is found by halving; a goal before
    // it ends the search there.
    std::size_t unexpanded = slots; // none: no element is numbered so
    if (resume) {
        std::size_t hopeful = 0;
        for (std::size_t beyond = scratch.settledCount; hopeful < beyond;) {
            const std::size_t middle = hopeful + (beyond - hopeful) / 2;
            if (stops(scratch.extra[scratch.settled[middle]])) {
                beyond = middle;
            } else {
                hopeful = middle + 1;
            }
        }
        for (std::size_t i = 0; i < hopeful; ++i) {
            if (reaches(scratch.settled[i])) {
                keep();
                return end(scratch.settled[i], Ending::Goal);
            }
        }
        if (hopeful < scratch.settledCount) {
            keep();
            return end(scratch.settled[hopeful], Ending::Hopeless);
        }
        if (scratch.expandedCount < scratch.settledCount) {
            unexpanded = scratch.settled[scratch.expandedCount];
        }
    }
    std::size_t* settled = scratch.settled.data();
    std::size_t count = scratch.settledCount;
    for (;;) {
        std::size_t slot = 0;
        if (unexpanded != slots) {
            slot = unexpanded;
            unexpanded = slots;
        } else {
            if (scratch.heap.empty()) {
                break;
            }
            slot = scratch.PopCheapest();
            const std::size_t from = scratch.from[slot];
            settle(scratch.extra[slot], slot == origin ? nullptr : &scratch.extra[from], scratch.via[slot]);
            settled[count++] = slot;
            if (const Ending ending = ends(slot); ending != Ending::None) {
                scratch.settledCount = count;
                scratch.expandedCount = count - 1;
                keep();
                return end(slot, ending);
            }
        }
        const Cost reached = scratch.cost[slot];
        for (std::size_t m = 0; m < costs.size(); ++m) {
            const std::size_t to = next(slot, m);
            if (scratch.state[to] == Scratch<Cost, Extra>::Settled) {
                continue;
            }
            const Cost reaching = Plus(reached, costs[m]);
            if (scratch.state[to] == Scratch<Cost, Extra>::Unseen || Less(reaching, scratch.cost[to])) {
                scratch.cost[to] = reaching;
                scratch.from[to] = slot;
                scratch.via[to] = m;
                scratch.Raise(to);
            }
        }
    }
    scratch.settledCount = count;
    scratch.expandedCount = count;
    keep();
    return std::nullopt;
}

} // namespace

SearchOwner::SearchOwner() : id(Next()) {}
SearchOwner::SearchOwner(const SearchOwner& /*other*/) : id(Next()) {}
SearchOwner& SearchOwner::operator=(const SearchOwner& other)
{
    if (this != &other) {
        id = Next();
    }
    return *this;
}

std::uint64_t SearchOwner::Next()
{
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

namespace {

// With `key` (not null), the search is kept on the thread, and takes up the
// one kept there when that is the same memory's search of the same basis.
template <typename Num>
std::optional<Path<Num>> SearchGroup(const Residues& residues, const std::vector<Move<Num>>& moves,
                                     GroupNumbering numbering, const Hopeless<Num>& hopeless, GroupCosts costs,
                                     const SearchKey* key)
{
    const std::size_t width = residues.width;
    // On packed costs where they fit, in as few limbs as they fit in (or,
    // for the tests, in two or three at least), on ranks otherwise: the
    // same search, the same path.
    std::optional<PackedCosts<1>> packedInOne;
    std::optional<PackedCosts<2>> packedInTwo;
    std::optional<PackedCosts<3>> packedInThree;
    const std::optional<PackedWeights> weights =
        costs == GroupCosts::Ranked ? std::nullopt : PackedWeights::Of(moves, residues.order);
    if (weights) {
        const std::size_t least = costs == GroupCosts::PackedInThree ? 3 : costs == GroupCosts::PackedInTwo ? 2 : 1;
        const bool spread = costs != GroupCosts::PackedWhereTheyFit;
        switch (std::max(least, weights->Limbs())) {
        case 1:
            packedInOne = PackedCosts<1>::Of(moves, *weights, spread);
            break;
        case 2:
            packedInTwo = PackedCosts<2>::Of(moves, *weights, spread);
            break;
        default:
            packedInThree = PackedCosts<3>::Of(moves, *weights, spread);
            break;
        }
    }
    std::vector<RanksOn<Num>> ranked;
    ranked.reserve(moves.size());
    for (const Move<Num>& move : moves) {
        ranked.push_back(move.cost);
    }
    // Each settled element's cost in ranks, from its predecessor's.
    const auto settle = [&](RanksOn<Num>& ranks, const RanksOn<Num>* from, std::size_t via) {
        ranks = from == nullptr ? RanksOn<Num>{} : Plus(*from, ranked[via]);
    };
    const auto stops = [&](const RanksOn<Num>& ranks) { return hopeless && hopeless(ranks); };
    // `keepable` where `next` and `reaches` depend on the slot alone, so
    // that a search kept can be taken up.
    const auto search = [&](std::size_t slots, std::size_t origin, bool keepable, auto next,
                            auto reaches) -> std::optional<Path<Num>> {
        const auto run = [&]<typename Cost>(const std::vector<Cost>& moveCosts) {
            return ShortestPath<RanksOn<Num>>(keepable ? key : nullptr, slots, origin, moveCosts, settle, stops, next,
                                              reaches);
        };
        const auto end = packedInOne     ? run(packedInOne->Moves())
                         : packedInTwo   ? run(packedInTwo->Moves())
                         : packedInThree ? run(packedInThree->Moves())
                                         : run(ranked);
        if (!end) {
            return std::nullopt;
        }
        return Path<Num>{end->first.moves, end->second, end->first.hopeless};
    };
    Images images(residues);
    std::optional<CyclicGroup> cyclic;
    if (numbering == GroupNumbering::Best) {
        cyclic = CyclicGroup::Find(residues, images);
    }
    if (cyclic) {
        const auto order = static_cast<std::size_t>(residues.order);
        std::vector<std::size_t> steps;
        for (std::size_t m = 0; m < moves.size(); ++m) {
            steps.push_back(static_cast<std::size_t>(cyclic->Number(residues.Step(m))));
        }
        std::vector<Residue> at(width);
        return search(
            order, 0, true,
            [&](std::size_t slot, std::size_t m) {
                const std::size_t sum = slot + steps[m];
                return sum >= order ? sum - order : sum;
            },
            [&](std::size_t slot) {
                cyclic->ResiduesOf(static_cast<std::int64_t>(slot), at);
                return residues.Reaches(at.data());
            });
    }
    std::optional<PairGroup> pair;
    if (numbering != GroupNumbering::Lattice) {
        pair = PairGroup::Find(residues, images);
    }
    if (pair) {
        // Each element's residues are kept beside, written when it is first
        // reached.
        std::vector<PairGroup::Step> steps;
        for (std::size_t m = 0; m < moves.size(); ++m) {
            steps.push_back(pair->StepOf(residues.Step(m)));
        }
        const auto order = static_cast<std::size_t>(residues.order);
        std::vector<Residue> all(order * width, 0);
        std::vector<std::uint8_t> known(order, 0);
        known[0] = 1;
        // Two residues' sum, modulo the order.
        const auto add = [modulus = residues.order](Residue a, Residue b) {
            const std::int64_t sum = std::int64_t{a} + b;
            return static_cast<Residue>(sum >= modulus ? sum - modulus : sum);
        };
        // The element last asked about, as (i, j): the search asks about
        // one element for every move in turn.
        std::size_t asked = order;
        PairGroup::Step here;
        return search(
            order, 0, false,
            [&](std::size_t slot, std::size_t m) {
                if (slot != asked) {
                    asked = slot;
                    here = pair->Of(slot);
                }
                const std::size_t to = pair->Next(here.i, here.j, steps[m]);
                if (known[to] == 0) {
                    known[to] = 1;
                    const Residue* step = residues.Step(m);
                    for (std::size_t row = 0; row < width; ++row) {
                        all[to * width + row] = add(all[slot * width + row], step[row]);
                    }
                }
                return to;
            },
            [&](std::size_t slot) { return residues.Reaches(&all[slot * width]); });
    }
    // The rows that must come out whole only: elements that differ in the
    // other rows alone are one element here.
    std::vector<std::size_t> kept;
    for (std::size_t row = 0; row < width; ++row) {
        if (residues.whole[row]) {
            kept.push_back(row);
        }
    }
    const LatticeGroup lattice(residues, std::move(kept));
    std::vector<LatticeGroup::Digits> steps;
    steps.reserve(moves.size());
    for (std::size_t m = 0; m < moves.size(); ++m) {
        steps.push_back(*lattice.Of(residues.Step(m))); // a move's residues are the group's
    }
    // The target's number; Size(), which no element has, when the target
    // is not in the group.
    const std::optional<LatticeGroup::Digits> target = lattice.Of(residues.target.data());
    const std::size_t goal = target ? lattice.NumberOf(*target) : lattice.Size();
    // The element last asked about, as digits: the search asks about one
    // element for every move in turn.
    std::size_t asked = lattice.Size();
    LatticeGroup::Digits here(lattice.Width());
    LatticeGroup::Digits sum(lattice.Width());
    return search(
        lattice.Size(), 0, true,
        [&](std::size_t slot, std::size_t m) {
            if (slot != asked) {
                asked = slot;
                lattice.DigitsOfNumber(slot, here);
            }
            return lattice.Next(here, steps[m], sum);
        },
        [&](std::size_t slot) { return slot == goal; });
}

} // namespace

// How many groups one search remembers, and how many bases: a search
// within a budget stops at a few hundred nodes, and one without a limit
// meets few large groups.
constexpr std::size_t kMaxKnownGroups = 256;

// Whether a column's bounds fix it: it does not move, and only spans the
// group. The basis key and the group's moves must agree on it.
template <typename Num> bool Fixed(const Column<Num>& column)
{
    return column.high && *column.high == column.low;
}

// The key of a relaxation's basis and bounds: the determinant and the
// numbering, the program's columns and the surpluses beyond them, the
// column basic in each row, and for each column whether it sits at its
// upper bound and whether its bounds fix it. The group reads those of the
// non-basic columns only; a basic column's may tell two keys of one group
// apart, never one key of two groups.
template <typename Num>
std::vector<std::uint64_t> BasisKey(const Relaxation<Num>& relaxation, std::int64_t order, GroupNumbering numbering)
{
    const auto& columns = relaxation.Columns();
    std::vector<std::uint64_t> key{static_cast<std::uint64_t>(order), static_cast<std::uint64_t>(numbering),
                                   relaxation.Rows(), columns.size(), relaxation.Surpluses()};
    for (std::size_t row = 0; row < relaxation.Rows(); ++row) {
        key.push_back(relaxation.BasicOf(row));
    }
    // Two bits a column, thirty-two columns a word.
    constexpr std::size_t kPerWord = 32;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (c % kPerWord == 0) {
            key.push_back(0);
        }
        const bool fixed = Fixed(columns[c]);
        const std::uint64_t bits = (relaxation.AtHigh(c) ? 1U : 0U) | (fixed ? 2U : 0U);
        key.back() |= bits << (2 * (c % kPerWord));
    }
    return key;
}

// The basis `paths` knows by `key`, a new one (its residues not worked out,
// of no rows) when it has room for one: none otherwise.
template <typename Num>
typename GroupPaths<Num>::Basis* KnownBasis(GroupPaths<Num>& paths, const std::vector<std::uint64_t>& key)
{
    WordHash words;
    for (const std::uint64_t word : key) {
        words.Add(word);
    }
    const std::uint64_t hash = words.Value();
    for (typename GroupPaths<Num>::Basis& basis : paths.bases) {
        if (basis.hash == hash && basis.key == key) {
            return &basis;
        }
    }
    if (paths.bases.size() == kMaxKnownGroups) {
        return nullptr;
    }
    typename GroupPaths<Num>::Basis& basis = paths.bases.emplace_back();
    basis.hash = hash;
    basis.key = key;
    return &basis;
}

// What `paths` knows of the group of `basis` with the target its residues
// hold, a new entry when it has room for one: none otherwise.
template <typename Num>
typename GroupPaths<Num>::Known* KnownGroup(GroupPaths<Num>& paths, typename GroupPaths<Num>::Basis& basis)
{
    for (typename GroupPaths<Num>::Known& known : basis.known) {
        if (known.target == basis.residues.target) {
            return &known;
        }
    }
    if (paths.known == kMaxKnownGroups) {
        return nullptr;
    }
    ++paths.known;
    typename GroupPaths<Num>::Known& known = basis.known.emplace_back();
    known.target = basis.residues.target;
    return &known;
}

// The path to the goal of the group that `residues` and `moves` make (none
// when no moves reach it), or the search stopped at a hopeless cost: from
// what `known` (when given) tells of the group where that settles it,
// searched otherwise (by `key`, as SearchGroup, kept and taking up the
// search kept), and what the search finds kept.
template <typename Num>
std::optional<Path<Num>> SearchKnownGroup(typename GroupPaths<Num>::Known* known, const Residues& residues,
                                          const std::vector<Move<Num>>& moves, GroupNumbering numbering,
                                          const Hopeless<Num>& hopeless, GroupCosts costs, const SearchKey* key)
{
    if (known != nullptr && known->reached) {
        if (!known->reachable) {
            return std::nullopt;
        }
        // As the search would have stopped, at this cost or a lower one.
        return Path<Num>{known->moves, known->cost, hopeless && hopeless(known->cost)};
    }
    if (known != nullptr && known->bounded && hopeless && hopeless(known->cost)) {
        return Path<Num>{{}, known->cost, true};
    }
    std::optional<Path<Num>> path = SearchGroup(residues, moves, numbering, hopeless, costs, key);
    if (known == nullptr) {
        return path;
    }
    if (!path) {
        known->reached = true;
    } else if (path->hopeless) {
        if (!known->bounded || Less(known->cost, path->cost)) {
            known->cost = path->cost;
        }
        known->bounded = true;
    } else {
        known->reached = true;
        known->reachable = true;
        known->moves = path->moves;
        known->cost = path->cost;
    }
    return path;
}

// The residues of the non-basic columns and the moves of `relaxation`'s
// group, its target left as it is.
template <typename Num, typename ResidueOf>
void GroupOf(const Relaxation<Num>& relaxation, ResidueOf residue, Residues& residues, std::vector<Move<Num>>& moves)
{
    const auto& columns = relaxation.Columns();
    residues.width = relaxation.Rows();
    for (std::size_t row = 0; row < relaxation.Rows(); ++row) {
        residues.whole.push_back(columns[relaxation.BasicOf(row)].whole);
    }
    // Moving a column by one unit lowers the scaled basic values by its
    // entries; the moves must take away the right-hand side's residues.
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const Column<Num>& column = columns[c];
        if (relaxation.RowOf(c)) {
            continue;
        }
        const bool fixed = Fixed(column);
        const std::size_t start = residues.steps.size();
        Move<Num> move{c, relaxation.AtHigh(c) ? -1 : 1, {}};
        bool movesResidues = false;
        for (std::size_t row = 0; row < residues.width; ++row) {
            const Residue r = residue(relaxation.Cell(row, c) * move.direction);
            residues.columns.push_back(r);
            if (!fixed) {
                residues.steps.push_back(r);
            }
            movesResidues = movesResidues || r != 0;
        }
        if (fixed || !movesResidues) {
            residues.steps.resize(start);
            continue;
        }
        for (std::size_t rank = 0; rank < kRanks; ++rank) {
            move.cost[rank] = relaxation.ReducedCost(rank, c) * move.direction;
        }
        moves.push_back(move);
    }
}

template <typename Num>
std::optional<GroupSolution<Num>> SolveGroup(const Relaxation<Num>& relaxation, GroupNumbering numbering,
                                             const Hopeless<Num>& hopeless, GroupPaths<Num>* paths, GroupCosts costs)
{
    const Num& det = relaxation.Det();
    if (det > Num(kMaxGroupOrder)) {
        return std::nullopt;
    }
    const auto& columns = relaxation.Columns();
    const auto order = static_cast<std::int64_t>(ToExact(det));
    const auto residue = [order](const Num& value) {
        const auto r = static_cast<std::int64_t>(ToExact(value % Num(order)));
        return static_cast<Residue>(r < 0 ? r + order : r);
    };
    // The group and its moves, those of a basis met before where `paths`
    // knows it.
    typename GroupPaths<Num>::Basis* basis =
        paths != nullptr ? KnownBasis(*paths, BasisKey(relaxation, order, numbering)) : nullptr;
    Residues ownResidues;
    std::vector<Move<Num>> ownMoves;
    Residues& residues = basis != nullptr ? basis->residues : ownResidues;
    std::vector<Move<Num>>& moves = basis != nullptr ? basis->moves : ownMoves;
    if (residues.width == 0) {
        residues.order = order;
        GroupOf(relaxation, residue, residues, moves);
    }
    residues.target.resize(relaxation.Rows());
    for (std::size_t row = 0; row < relaxation.Rows(); ++row) {
        residues.target[row] = residue(relaxation.Rhs(row));
    }

    GroupSolution<Num> group;
    typename GroupPaths<Num>::Known* known = basis != nullptr ? KnownGroup(*paths, *basis) : nullptr;
    // A basis's search is kept for its next node, which mostly follows
    // straight after with another target or hope.
    const std::optional<SearchKey> key =
        basis != nullptr
            ? std::optional<SearchKey>({paths->owner.id, static_cast<std::size_t>(basis - paths->bases.data()), costs})
            : std::nullopt;
    const std::optional<Path<Num>> path =
        SearchKnownGroup(known, residues, moves, numbering, hopeless, costs, key ? &*key : nullptr);
    if (!path) {
        // Columns fixed by the node's bounds do not move, so no whole point
        // of the node exists. (Without a money limit no purchase is ever
        // fixed, and the purchases' columns alone reach every residue.)
        group.none = true;
        return group;
    }
    group.extra = path->cost;
    if (path->hopeless) {
        group.hopeless = true;
        return group;
    }
    // The moved point: how far each column moved, then every value.
    std::vector<Num> moved(columns.size(), Num(0));
    for (const std::size_t m : path->moves) {
        moved[moves[m].column] += Num(moves[m].direction);
    }
    std::vector<Num> scaledRhs(relaxation.Rows());
    for (std::size_t row = 0; row < relaxation.Rows(); ++row) {
        scaledRhs[row] = relaxation.Rhs(row);
    }
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (moved[c] != 0) {
            for (std::size_t row = 0; row < relaxation.Rows(); ++row) {
                scaledRhs[row] -= relaxation.Cell(row, c) * moved[c];
            }
        }
    }
    std::vector<Num> values(columns.size());
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const Column<Num>& column = columns[c];
        if (const std::optional<std::size_t> row = relaxation.RowOf(c)) {
            const Num& scaled = scaledRhs[*row];
            if (column.whole && !IsWhole(scaled, det)) {
                throw std::logic_error("group solution not whole");
            }
            values[c] = FloorOf(scaled, det);
            if (scaled < column.low * det || (column.high && scaled > *column.high * det)) {
                return group;
            }
        } else {
            values[c] = relaxation.NonbasicValue(c) + moved[c];
            if (values[c] < column.low || (column.high && values[c] > *column.high)) {
                return group;
            }
        }
    }
    group.values = std::move(values);
    return group;
}

template std::optional<GroupSolution<Wide>> SolveGroup(const Relaxation<Wide>&, GroupNumbering, const Hopeless<Wide>&,
                                                       GroupPaths<Wide>*, GroupCosts);
template std::optional<GroupSolution<Exact>> SolveGroup(const Relaxation<Exact>&, GroupNumbering,
                                                        const Hopeless<Exact>&, GroupPaths<Exact>*, GroupCosts);

} // namespace vendrel::calc
