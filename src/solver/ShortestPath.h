#pragma once

// The shortest-path search over the group's elements (Dijkstra's, on a
// heap of element numbers), and its memory: the last searches of each thread
// are kept, so that a search of the same group goes on where one stopped.

#include "GroupRelaxation.h"
#include "PathCosts.h"
#include "Tuning.h"

#include "vendrel/numbers/WordHash.h"
#include <algorithm>
#include <array>
#include <atomic>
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
// The arrays a search of `Cost` and `Extra` runs in, and whether they hold
// the search kept under `key` to be taken up. The kept searches, then the
// arrays of a search that is not kept, are on the heap, made by a thread's
// first search: held in the thread itself, they would be set up in every
// thread the process starts (the toolkit's among them), about 1 KiB for
// each of the search's two dozen instances.
template <typename Cost, typename Extra> std::pair<Scratch<Cost, Extra>*, bool> TakeScratch(const SearchKey* key)
{
    using Pool = std::array<Scratch<Cost, Extra>, kKeptSearches + 1>;
    thread_local std::unique_ptr<Pool> searches;
    thread_local std::uint64_t uses = 0;
    if (searches == nullptr) {
        searches = std::make_unique<Pool>();
    }
    Pool& pool = *searches;
    if (key == nullptr) {
        return {&pool.back(), false};
    }
    const auto last = pool.end() - 1;
    const auto found = std::find_if(pool.begin(), last, [key](const auto& one) { return one.kept == *key; });
    const bool resume = found != last;
    Scratch<Cost, Extra>* kept =
        resume ? &*found : &*std::min_element(pool.begin(), last, [](const auto& a, const auto& b) {
            return a.lastUse < b.lastUse;
        });
    kept->lastUse = ++uses;
    return {kept, resume};
}

// What a search asks of each element as it is settled: whether its cost
// leaves no hope, then whether it is a goal.
enum class Ending { None, Hopeless, Goal };

// Where a search taken up ends among the elements the earlier one settled,
// every one expanded but perhaps the last: their costs rise from one to the
// next and a cost that leaves no hope leaves none to any cost above it, so
// the first without hope is found by halving; a goal before it ends the
// search there. Otherwise none, and `unexpanded` is the element still to be
// expanded (`slots` for none).
template <typename Cost, typename Extra, typename Stops, typename Reaches>
std::optional<std::pair<std::size_t, Ending>> EndAmongSettled(const Scratch<Cost, Extra>& scratch, std::size_t slots,
                                                              Stops& stops, Reaches& reaches, std::size_t& unexpanded)
{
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
            return std::pair{scratch.settled[i], Ending::Goal};
        }
    }
    if (hopeful < scratch.settledCount) {
        return std::pair{scratch.settled[hopeful], Ending::Hopeless};
    }
    unexpanded = scratch.expandedCount < scratch.settledCount ? scratch.settled[scratch.expandedCount] : slots;
    return std::nullopt;
}

// Inlined into each of its callers, where the moves' lambdas become plain
// code in the search's innermost loop: left to itself, the compiler inlines
// it into some callers and not others, and the group search over the
// hostile plans takes 8 % more instructions where it does not.
template <typename Extra, typename Cost, typename Settle, typename Stops, typename Next, typename Reaches>
[[gnu::always_inline]] inline std::optional<std::pair<PathEnd, Extra>>
ShortestPath(const SearchKey* key, std::size_t slots, std::size_t origin, const std::vector<Cost>& costs, Settle settle,
             Stops stops, Next next, Reaches reaches)
{
    const std::pair<Scratch<Cost, Extra>*, bool> taken = TakeScratch<Cost, Extra>(key);
    Scratch<Cost, Extra>& scratch = *taken.first;
    const bool resume = taken.second;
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
    std::size_t unexpanded = slots; // none: no element is numbered so
    if (resume) {
        if (const auto ended = EndAmongSettled(scratch, slots, stops, reaches, unexpanded)) {
            keep();
            return end(ended->first, ended->second);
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

} // namespace vendrel::calc::group
