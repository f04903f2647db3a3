#include "vendrel/solver/MergeProgram.h"

#include "GroupRelaxation.h"
#include "Ranking.h"
#include "Relaxation.h"
#include "SearchOn.h"
#include "Settling.h"
#include "Tuning.h"
#include "vendrel/numbers/Fraction.h"
#include "vendrel/numbers/Wide.h"
#include "vendrel/numbers/WordHash.h"

#include "vendrel/items/UnitCosts.h"

#include <algorithm>
#include <compare>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <unordered_set>
#include <vector>

// Branch and bound over the counts a plan needs whole; every node's linear
// relaxation is solved exactly (Relaxation.h) and, where its basis is small,
// bounded more tightly by its group relaxation (GroupRelaxation.h).
// docs/planner.md says why the result is exact. The search runs on checked
// 128-bit integers first and, should a figure outgrow them, again on Exact.

namespace vendrel::calc {

using search::AffordableBelow;
using search::BelowBest;
using search::Market;
using search::MarketOf;
using search::MayImprove;
using search::MergesHash;
using search::MergeWeight;
using search::MoneyProgram;
using search::OwnsAny;
using search::Ranks;
using search::RanksOf;
using search::SettleMergesOn;
using search::SolutionOf;
using search::SpendLeft;
using search::Split;
using search::UnitCostPlan;
using search::WeightOf;

namespace {

// Each node's relaxation bounds what its plans can reach, and plans rounded
// from a fractional relaxation give the search early incumbents to prune
// with. Without a money limit the search goes depth first, only the merge
// counts need to be whole (for whole merges the best split of each level is
// whole, SettleMerges), the highest level's merges are branched on first and
// the lower branch is explored first; with one, the purchases and the owned
// items used must be whole too, the branch is chosen by trying each
// (BranchStrongly) and the search goes best first (TakeNext).
template <typename Num> class BranchAndBound {
public:
    // Only plans ranked below `below` count; with `first`, the search stops
    // at the first such plan.
    BranchAndBound(const MergeProgram& program, std::optional<Ranks> below, bool first)
        : program_(program), weight_(WeightOf(program)), mergeWeight_(MergeWeight(program)), bound_(below),
          first_(first)
    {
        if (Limited()) {
            market_ = MarketOf(program);
        }
    }

    // Whether a search for a first plan stopped at its work limit undecided.
    bool Stopped() const { return stopped_; }

    // A plan's merge counts to start from, as though the search had met them.
    void Hint(const LevelValues& merged) { OfferMerges(merged); }

    std::optional<MergeSolution> Run()
    {
        std::vector<Pending> pending(1);
        std::size_t explored = 0;
        std::size_t warm = 0; // the nodes from here on keep their parents' relaxations
        while (!pending.empty() && !(first_ && best_)) {
            const bool atLimit = explored == (Limited() ? kMaxLimitedNodes : kMaxFreeNodes);
            if (atLimit && first_) {
                // A search for a first plan has no best one to stop with:
                // it stops undecided.
                stopped_ = true;
                break;
            }
            if (atLimit && best_) {
                // Stop, and say how much cheaper a plan of the nodes left
                // could be at most: their parents' relaxations bound them.
                // (Without a money limit a node's least cost is weighted,
                // cost times the weight plus merges, which stay below it.)
                Exact lowest = best_->cost;
                for (const Pending& node : pending) {
                    const Exact least = node.lowestCost.value_or(Exact(0));
                    lowest = std::min(lowest, Limited() ? least : FloorOf(least, Exact(weight_)));
                }
                if (lowest < best_->cost) {
                    best_->unproven = best_->cost - lowest;
                }
                break;
            }
            Pending node = TakeNext(pending);
            warm = std::min(warm, pending.size());
            if (Beyond(node)) {
                // Best first, the node taken allows the least cost of all
                // left: none of them can hold a better plan.
                if (Limited()) {
                    pending.clear();
                }
                continue;
            }
            solveTries_ = explored < kSolvedTryNodes;
            Explore(node, pending);
            ++explored;
            // With a money limit the search explores no more than
            // kMaxLimitedNodes, and best first it comes back to nodes
            // anywhere on the stack: every node keeps its parent's.
            for (; !Limited() && pending.size() - warm > kWarmNodes; ++warm) {
                LetParentGo(pending[warm]);
            }
        }
        return best_;
    }

private:
    // How a child node differs from its parent: one column's bounds
    // narrowed, which its parent's solved relaxation takes in a few pivots.
    // The parent's relaxation is shared by its children and left as it is
    // until the last of them to be explored narrows it in place.
    struct Branch {
        std::shared_ptr<Relaxation<Num>> parent;
        std::size_t column = 0;
        bool raiseLow = false;
        Num bound;
    };

    // A node still to explore: the least cost its parent's relaxation
    // allows it (with a money limit, where cost is a rank of its own), and
    // the branch that made it (none at the root). Its bounds are its
    // parent's columns' with the branch's narrowed.
    struct Pending {
        std::optional<Exact> lowestCost;
        std::optional<Branch> branch;
        std::unique_ptr<NodeBounds<Num>> bounds; // once the branch is let go
        std::size_t order = 0;                   // its place in the order pushed, the root's 0
    };

    // With a money limit the nodes left are a heap, the one TakeNext takes
    // on top: this says whether `a` comes after `b`.
    static bool TakenAfter(const Pending& a, const Pending& b)
    {
        return b.lowestCost < a.lowestCost || (a.lowestCost == b.lowestCost && a.order < b.order);
    }

    // The node to explore next, taken off the stack. Without a money limit
    // the top: depth first. With one, the node whose parent's relaxation
    // allows the least cost, the latest pushed of those that tie: best
    // first, which dives as depth first does while a node's children stay
    // the cheapest, and turns back once a dive's costs rise above a node
    // left behind. Depth first, budgets whose counts trade places stepped
    // a unit a branch down one side to the work limit, their optimum on
    // the other side.
    Pending TakeNext(std::vector<Pending>& pending) const
    {
        if (Limited()) {
            // Only the root has no least cost, and it is explored alone.
            std::pop_heap(pending.begin(), pending.end(), TakenAfter);
        }
        Pending node = std::move(pending.back());
        pending.pop_back();
        return node;
    }

    // A node far down the stack keeps its bounds instead of its parent's
    // relaxation, and is built afresh should it be explored.
    static void LetParentGo(Pending& node)
    {
        if (!node.branch) {
            return;
        }
        const Branch& branch = *node.branch;
        node.bounds =
            std::make_unique<NodeBounds<Num>>(branch.parent->ChildBounds(branch.column, branch.raiseLow, branch.bound));
        node.branch.reset();
    }

    // One side of a candidate branch, as far as choosing a branch needs it:
    // whether the child can hold a better plan at all, the least cost its
    // relaxation allows, and the least cost and merges as one figure (Key).
    struct Side {
        bool closed = false;
        Exact lowest;
        Exact key;
    };

    // A count's upper side tried, and how far it rises (Rise).
    struct UpperTry {
        std::size_t column = 0;
        Num floor;
        Side up;
        Exact rise;
    };

    // Cost, then merges, as one figure that orders them as the ranks do.
    Exact Key(const Exact& cost, const Exact& merges) const { return cost * mergeWeight_ + merges; }

    // The least cost and merges of a solved relaxation whose ranks are
    // `scaled` / `det`, as Key.
    Exact KeyOf(const RanksOn<Num>& scaled, const Num& det) const
    {
        return Key(ToExact(CeilOf(scaled[Weighted], det)), ToExact(CeilOf(scaled[Merges], det)));
    }

    bool Limited() const { return program_.moneyLimit.has_value(); }

    // Whether the least cost a node's parent allows it already rules out a
    // better plan, so that it needs no relaxation of its own. Its plans rank
    // at or above its parent's relaxation, so one that lacks nothing (as a
    // plan ranked below a bound that lacks nothing must) costs at least its
    // least cost; ties on cost are left to the merges.
    bool Beyond(const Pending& node) const
    {
        return bound_ && node.lowestCost && (*bound_)[Invalid] == 0 && (*bound_)[Missing] == 0 &&
               *node.lowestCost > (*bound_)[Weighted];
    }

    // The node's relaxation, solved: its parent's narrowed where that
    // takes a few pivots (in place when no other node needs the parent's
    // any more, on a copy otherwise), built afresh otherwise. None when no
    // point keeps the node's bounds.
    // cppcheck-suppress constParameter ; the node's parent is moved out of it
    std::shared_ptr<Relaxation<Num>> Relax(Pending& node) const
    {
        if (node.branch) {
            Branch& branch = *node.branch;
            std::shared_ptr<Relaxation<Num>> child = branch.parent.use_count() == 1
                                                         ? std::move(branch.parent)
                                                         : std::make_shared<Relaxation<Num>>(*branch.parent);
            const auto narrowed = NarrowAndSolve(*child, branch.column, branch.raiseLow, branch.bound);
            if (narrowed == Relaxation<Num>::Narrowed::Empty) {
                return nullptr;
            }
            if (narrowed == Relaxation<Num>::Narrowed::Solved) {
                return child;
            }
            // Narrowing gave up, with the child's bounds set on its columns.
            auto relaxation = std::make_shared<Relaxation<Num>>(program_, weight_, child->Bounds());
            relaxation->Solve();
            return relaxation;
        }
        auto relaxation =
            std::make_shared<Relaxation<Num>>(program_, weight_, node.bounds ? *node.bounds : NodeBounds<Num>{});
        relaxation->Solve();
        return relaxation;
    }

    // Narrows a solved relaxation to its child's bounds (Relaxation::Narrow)
    // and, where that solves it, runs the primal simplex once more: optimal
    // already, a check that costs one look at each column.
    static typename Relaxation<Num>::Narrowed NarrowAndSolve(Relaxation<Num>& relaxation, std::size_t column,
                                                             bool raiseLow, const Num& bound)
    {
        const auto narrowed = relaxation.Narrow(column, raiseLow, bound, kMaxNarrowingPivots);
        if (narrowed == Relaxation<Num>::Narrowed::Solved) {
            relaxation.Solve();
        }
        return narrowed;
    }

    void Explore(Pending& node, std::vector<Pending>& pending)
    {
        const std::shared_ptr<Relaxation<Num>> shared = Relax(node);
        if (!shared) {
            return;
        }
        const Relaxation<Num>& relaxation = *shared;
        const RanksOn<Num> scaled = relaxation.ScaledRanks();
        if (scaled[Invalid] > 0 || !MayImprove(scaled, relaxation.Det())) {
            return;
        }
        const std::optional<std::size_t> fractional = relaxation.Fractional();
        if (!fractional) {
            Take(relaxation.Columns(), relaxation.WholeValues());
            return;
        }
        OfferRounded(relaxation, false);
        if (CloseByGroup(relaxation, scaled)) {
            return;
        }
        OfferRounded(relaxation, true);
        const Exact lowest = ToExact(CeilOf(scaled[Weighted], relaxation.Det()));
        if (Limited()) {
            BranchStrongly(shared, lowest, KeyOf(scaled, relaxation.Det()), pending);
            return;
        }
        const Num floor = relaxation.Floor(*fractional);
        for (const bool raiseLow : {true, false}) {
            // The upper branch is pushed first, so the lower is explored first.
            Push(shared, *fractional, raiseLow, raiseLow ? floor + Num(1) : floor, Side{false, lowest, Exact(0)},
                 pending);
        }
    }

    // Pushes the child of a node whose column `column` is bounded by `bound`.
    void Push(const std::shared_ptr<Relaxation<Num>>& parent, std::size_t column, bool raiseLow, const Num& bound,
              Side side, std::vector<Pending>& pending)
    {
        pending.push_back(Pending{side.lowest, Branch{parent, column, raiseLow, bound}, nullptr, ++pushed_});
        if (Limited()) {
            std::push_heap(pending.begin(), pending.end(), TakenAfter);
        }
    }

    // With a money limit, where counts can trade places at the same cost
    // (a level bought, or made from the level below for the same money) and
    // a branch on one of them may only move the fraction to another, every
    // column that is fractional is tried both ways and the branch taken is
    // the one whose children's least costs (then merges) rise the most: the
    // product of the two rises (Rise). A node where some column closes both
    // children is closed.
    void BranchStrongly(const std::shared_ptr<Relaxation<Num>>& parent, const Exact& lowest, const Exact& key,
                        std::vector<Pending>& pending)
    {
        struct Choice {
            std::size_t column = 0;
            Num floor;
            Side up;
            Side down;
            std::pair<int, Exact> score;
        };
        std::optional<Choice> chosen;
        // Once there is a best plan, no side rises by more than this: one
        // that can hold a better plan has a least cost of at most the best's
        // and fewer merges than the weight. So a count whose upper side
        // rises by r scores at most r times it, and where that cannot beat
        // the count chosen so far, its lower side is not tried.
        const std::optional<Exact> mostRise =
            best_ ? std::optional<Exact>(std::max(Key(best_->cost + 1, Exact(0)) - key, Exact(1))) : std::nullopt;
        // The count chosen is the one that scores highest, the first in
        // column order of those that tie. Every count's upper side is tried
        // first, then the lower sides in the order of their upper sides'
        // rises, largest first: the counts that can score the most come
        // first, and the others' lower sides are then left untried more
        // often.
        const auto& columns = parent->Columns();
        trial_.Begin(*parent);
        tries_.clear();
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const std::optional<std::size_t> row = parent->RowOf(c);
            if (!columns[c].whole || !row || IsWhole(parent->Rhs(*row), parent->Det())) {
                continue;
            }
            const Num floor = parent->Floor(c);
            Side up = TrySide(parent, c, true, floor + Num(1), lowest, key);
            const Exact rise = Rise(up, key);
            tries_.push_back(UpperTry{c, floor, std::move(up), rise});
        }
        // A node has a dozen fractional counts at most: sorted by insertion,
        // which keeps the column order of those that rise as much.
        const auto risesMore = [](const UpperTry& a, const UpperTry& b) { return a.rise > b.rise; };
        for (auto next = tries_.begin(); next != tries_.end(); ++next) {
            std::rotate(std::upper_bound(tries_.begin(), next, *next, risesMore), next, next + 1);
        }
        for (UpperTry& tried : tries_) {
            const std::size_t c = tried.column;
            if (chosen && mostRise && !tried.up.closed) {
                const Exact most = tried.rise * *mostRise;
                if (most < chosen->score.second || (most == chosen->score.second && c > chosen->column)) {
                    continue;
                }
            }
            Side down = TrySide(parent, c, false, tried.floor, lowest, key);
            if (tried.up.closed && down.closed) {
                return;
            }
            const std::pair<int, Exact> score{best_ ? 0 : int(tried.up.closed) + int(down.closed),
                                              tried.rise * Rise(down, key)};
            if (!chosen || score > chosen->score || (score == chosen->score && c < chosen->column)) {
                chosen = Choice{c, tried.floor, std::move(tried.up), std::move(down), score};
            }
        }
        if (!chosen) {
            throw std::logic_error("a fractional node without a fractional column");
        }
        // Where no try moves the cost (plans that tie on cost, told apart by
        // merges), the tries say nothing the plain choice would not; the
        // plain choice, the highest level's merges first, steps through
        // such ties far faster.
        const auto costRises = [&lowest](const Side& side) { return side.closed || side.lowest > lowest; };
        if (!costRises(chosen->up) && !costRises(chosen->down)) {
            const std::size_t column = *parent->Fractional();
            const Num floor = parent->Floor(column);
            for (const bool raiseLow : {true, false}) {
                Push(parent, column, raiseLow, raiseLow ? floor + Num(1) : floor, Side{false, lowest, key}, pending);
            }
            return;
        }
        // The child with the lower least cost (then merges) is pushed last,
        // to be explored first: its plans are the likelier to be good.
        const bool upFirst = chosen->down.closed || (!chosen->up.closed && chosen->up.key < chosen->down.key);
        for (const bool raiseLow : {!upFirst, upFirst}) {
            Side& side = raiseLow ? chosen->up : chosen->down;
            if (!side.closed) {
                Push(parent, chosen->column, raiseLow, raiseLow ? chosen->floor + Num(1) : chosen->floor,
                     std::move(side), pending);
            }
        }
    }

    // How far a side's least cost and merges (Key) rise above its parent's
    // `key`, at least 1: a side that can hold no better plan rises to the
    // best plan's (before there is one, it counts above any rise by itself).
    // Merges count because plans that tie on cost are told apart by them.
    Exact Rise(const Side& side, const Exact& key) const
    {
        if (side.closed) {
            return best_ ? std::max(Key(best_->cost, best_->merges) - key, Exact(1)) : Exact(1);
        }
        return std::max(side.key - key, Exact(1));
    }

    // The child of `parent` with `column` narrowed to `bound`, as far as
    // choosing a branch needs it: its ranks after one pivot of the dual
    // simplex, which are the child's own when that pivot solves it and
    // bound them from below otherwise (its least cost is then the parent's
    // `lowest`); in the first nodes of the search (kSolvedTryNodes), the
    // ranks of the child solved on a copy of the parent. A child so tried
    // is narrowed in full again should it be explored; most never are.
    Side TrySide(const std::shared_ptr<Relaxation<Num>>& parent, std::size_t column, bool raiseLow, const Num& bound,
                 const Exact& lowest, const Exact& key)
    {
        using Outcome = typename NarrowingTrial<Num>::Outcome;
        const HopelessRanks<Num> hopeless = [this](const RanksOn<Num>& scaled, const Num& det) {
            return scaled[Invalid] > 0 || !MayImprove(scaled, det);
        };
        const Outcome outcome = trial_.Run(column, raiseLow, bound, hopeless);
        if (outcome == Outcome::Empty || outcome == Outcome::Hopeless) {
            return Side{true, lowest, key};
        }
        if (outcome == Outcome::Bounded && solveTries_) {
            tried_ = *parent;
            const auto narrowed = NarrowAndSolve(*tried_, column, raiseLow, bound);
            if (narrowed == Relaxation<Num>::Narrowed::Empty) {
                return Side{true, lowest, key};
            }
            if (narrowed == Relaxation<Num>::Narrowed::Solved) {
                return SideOf(tried_->ScaledRanks(), tried_->Det(), lowest, key);
            }
            // Where narrowing gives up, the first pivot's bound serves.
        }
        if (outcome == Outcome::Bounded) {
            // Enough to choose a branch by; the least cost stays the parent's.
            return Side{false, lowest, KeyOf(trial_.ScaledRanks(), trial_.Det())};
        }
        return SideOf(trial_.ScaledRanks(), trial_.Det(), lowest, key);
    }

    // A solved child's side: closed when it can hold no better plan.
    Side SideOf(const RanksOn<Num>& scaled, const Num& det, const Exact& lowest, const Exact& key) const
    {
        if (scaled[Invalid] > 0 || !MayImprove(scaled, det)) {
            return Side{true, lowest, key};
        }
        return Side{false, ToExact(CeilOf(scaled[Weighted], det)), KeyOf(scaled, det)};
    }

    // Whether the node's group relaxation closes it: it holds no whole
    // point, none that can beat the best plan, or its best plan is the
    // moved point (taken). With a money limit, where bases with small
    // determinants can come node after node with groups that close nothing,
    // a group larger than kAlwaysGroupOrder is left untried once groups
    // have failed more often than kGroupFailures plus the times one closed a
    // node, and one larger than kLargeGroupOrder once such groups have failed
    // more often than they closed one: it only ever saves branching, so what
    // the search proves does not depend on it.
    bool CloseByGroup(const Relaxation<Num>& relaxation, const RanksOn<Num>& scaled)
    {
        if (Limited() && groupFailures_ > kGroupFailures + groupClosures_ &&
            relaxation.Det() > Num(kAlwaysGroupOrder)) {
            return false;
        }
        if (relaxation.Det() > Num(Limited() ? kMaxGroupOrder : kMaxFreeGroupOrder)) {
            return false; // no group searched
        }
        const bool large = Limited() && relaxation.Det() > Num(kLargeGroupOrder);
        if (large && largeFailures_ > largeClosures_) {
            return false;
        }
        // The node's plans cost at least the relaxation plus the group's
        // extra; the search for the extra stops once that is hopeless.
        const std::optional<BelowBest<Num>> belowBest =
            bound_ ? std::optional<BelowBest<Num>>(std::in_place, *bound_, relaxation.Det()) : std::nullopt;
        const Hopeless<Num> hopeless = [&](const RanksOn<Num>& extra) {
            RanksOn<Num> bound = scaled;
            for (std::size_t rank = 0; rank < kRanks; ++rank) {
                bound[rank] += extra[rank];
            }
            return bound[Invalid] > 0 || (belowBest && !(*belowBest)(bound));
        };
        const auto group = SolveGroup(relaxation, GroupNumbering::Best, hopeless, &groupPaths_);
        if (!group) {
            return false;
        }
        const bool closed = [&] {
            if (group->none || group->hopeless) {
                return true;
            }
            if (group->values) {
                Take(relaxation.Columns(), *group->values);
                return true;
            }
            return false;
        }();
        ++(closed ? groupClosures_ : groupFailures_);
        if (large) {
            ++(closed ? largeClosures_ : largeFailures_);
        }
        return closed;
    }

    bool MayImprove(const RanksOn<Num>& scaled, const Num& det) const
    {
        return !bound_ || search::MayImprove(scaled, det, *bound_);
    }

    // A whole point that is the node's best: with a money limit the plan of
    // its values, without one the best plan of its merge counts (which is
    // no worse).
    void Take(const std::vector<Column<Num>>& columns, const std::vector<Num>& values)
    {
        if (Limited()) {
            Accept(SolutionOf(program_, columns, values));
            return;
        }
        LevelValues merged{};
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (columns[c].kind == Kind::Merge) {
                merged[At(columns[c].level)] = ToExact(values[c]);
            }
        }
        OfferMerges(merged);
    }

    // The plan of the relaxation's merge counts, rounded down or up.
    void OfferRounded(const Relaxation<Num>& relaxation, bool up)
    {
        LevelValues merged{};
        const auto& columns = relaxation.Columns();
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (columns[c].kind == Kind::Merge) {
                merged[At(columns[c].level)] = ToExact(up ? relaxation.Ceil(c) : relaxation.Floor(c));
            }
        }
        OfferMerges(merged);
    }

    // Nodes near each other often round to the same merge counts, whose
    // plan is the same each time: it is settled once.
    void OfferMerges(const LevelValues& merged)
    {
        if (!offered_.insert(merged).second) {
            return;
        }
        // A plan that pays more than the money limit is settled again to
        // pay as little as its merges allow; Accept drops it should it
        // still pay more, and spends what it leaves.
        std::optional<MergeSolution> solution = SettleMergesOn<Num>(program_, merged, Split::Cheapest);
        if (solution && Limited() && solution->Money() > *program_.moneyLimit) {
            solution = SettleMergesOn<Num>(program_, merged, Split::LeastMoney);
        }
        if (solution) {
            Accept(*solution);
        }
    }

    void Accept(MergeSolution solution)
    {
        if (Limited()) {
            if (solution.Money() > *program_.moneyLimit) {
                return;
            }
            solution = SpendLeft(program_, market_, solution);
        }
        Ranks ranks = RanksOf(program_, solution, weight_);
        if (!bound_ || ranks < *bound_) {
            best_ = solution;
            bound_ = ranks;
        }
    }

    const MergeProgram& program_;
    std::int64_t weight_;
    std::int64_t mergeWeight_;   // more than any plan's merges
    std::optional<Ranks> bound_; // the ranks a plan must beat
    bool first_;
    bool stopped_ = false;
    std::optional<MergeSolution> best_;
    Market market_;                                       // with a money limit, for SpendLeft
    std::unordered_set<LevelValues, MergesHash> offered_; // the merge counts offered so far
    GroupPaths<Num> groupPaths_;                          // the groups met, for nodes that share them
    std::size_t groupClosures_ = 0;                       // nodes the group relaxation closed
    std::size_t groupFailures_ = 0;                       // and those it did not
    std::size_t largeClosures_ = 0;                       // the same, of groups larger than kLargeGroupOrder
    std::size_t largeFailures_ = 0;
    NarrowingTrial<Num> trial_;            // for trying branches, its storage reused
    bool solveTries_ = false;              // whether the node explored tries branches by solving them
    std::vector<UpperTry> tries_;          // a node's upper sides tried, its storage reused
    std::size_t pushed_ = 0;               // the nodes pushed so far
    std::optional<Relaxation<Num>> tried_; // a child so solved, its storage reused
};

// Runs the search on 128-bit integers, and again on Exact should a figure
// outgrow them.
template <typename Search> auto WithWideThenExact(Search search)
{
    try {
        return search(Wide());
    } catch (const std::overflow_error&) {
        return search(Exact());
    }
}

// Whether the root relaxation of a money program lacks nothing and pays at
// most `budget`, and what it pays.
template <typename Num>
RelaxedMoney RelaxationAffordable(const MergeProgram& money, std::int64_t weight, std::int64_t budget)
{
    Relaxation<Num> relaxation(money, weight, NodeBounds<Num>{});
    relaxation.Solve();
    const RanksOn<Num> scaled = relaxation.ScaledRanks();
    const bool valid = scaled[Invalid] == 0;
    RelaxedMoney relaxed;
    relaxed.mayBeAffordable = valid && MayImprove(scaled, relaxation.Det(), AffordableBelow(budget, weight));
    if (valid && scaled[Missing] == 0) {
        // The weighted rank is cost times the weight plus merges, which stay
        // below the weight.
        relaxed.money = ToExact(CeilOf(scaled[Weighted], relaxation.Det())) / Exact(weight);
    }
    return relaxed;
}

} // namespace

std::optional<MergeSolution> SettleMerges(const MergeProgram& program, const LevelValues& merged)
{
    return SettleMergesOn<Exact>(program, merged, Split::Cheapest);
}

template <typename Num>
std::optional<MergeSolution> SolveMergeProgramOn(const MergeProgram& program, const LevelValues* hint)
{
    BranchAndBound<Num> search(program, std::nullopt, false);
    if (hint != nullptr) {
        search.Hint(*hint);
    }
    return search.Run();
}
template std::optional<MergeSolution> SolveMergeProgramOn<Wide>(const MergeProgram&, const LevelValues*);
template std::optional<MergeSolution> SolveMergeProgramOn<Exact>(const MergeProgram&, const LevelValues*);

std::optional<MergeSolution> SolveMergeProgram(const MergeProgram& program, const LevelValues* hint)
{
    if (!OwnsAny(program)) {
        // Without owned items the cost is the money, so the cheapest plan
        // pays the least: within the limit, or no plan is.
        MergeSolution solution = UnitCostPlan(program);
        if (program.moneyLimit && solution.Money() > *program.moneyLimit) {
            return std::nullopt;
        }
        return solution;
    }
    return WithWideThenExact([&program, hint]<typename Num>(Num) { return SolveMergeProgramOn<Num>(program, hint); });
}

Affordability AffordablePlan(const MergeProgram& program, std::int64_t budget)
{
    const MergeProgram money = MoneyProgram(program);
    if (!OwnsAny(money)) {
        MergeSolution solution = UnitCostPlan(money);
        if (solution.missing == 0 && solution.Money() <= budget) {
            return {solution, false};
        }
        return {};
    }
    const std::int64_t weight = MergeWeight(money);
    return WithWideThenExact([&money, budget, weight]<typename Num>(Num) {
        BranchAndBound<Num> search(money, AffordableBelow(budget, weight), true);
        return Affordability{search.Run(), search.Stopped()};
    });
}

RelaxedMoney RelaxedMoneyOf(const MergeProgram& program, std::int64_t budget)
{
    const MergeProgram money = MoneyProgram(program);
    const std::int64_t weight = MergeWeight(money);
    return WithWideThenExact(
        [&money, budget, weight]<typename Num>(Num) { return RelaxationAffordable<Num>(money, weight, budget); });
}

std::optional<Exact> LeastMoney(const MergeProgram& program)
{
    const std::optional<MergeSolution> solution = SolveMergeProgram(MoneyProgram(program), nullptr);
    if (!solution || solution->missing > 0) {
        return std::nullopt;
    }
    return solution->Money();
}

} // namespace vendrel::calc
