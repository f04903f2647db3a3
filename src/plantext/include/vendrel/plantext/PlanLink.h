#pragma once

// A plan as a link carries it, so that the page, the window and the command
// line open the same plan from the same address. The fragment names every
// input: "#plan&f=orb&l=7&n=3&b=100000&v=1&w7=3&w9=1&p1=1000&h6=1&s6=90000"
// (f family, l level, n count, b budget, v=1 sale values in use, w<k> an
// order's count of level k, p<k> price, h<k> owned count, s<k> sale value).
// A value left empty is not given; a parameter the format does not know is
// ignored, so that older readers open newer links.

#include "vendrel/planner/Planner.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vendrel::calc {

struct PlanLink {
    const Family* family = &OrbFamily();
    int level = kPlanDefaults.level;
    std::int64_t count = kPlanDefaults.count;
    std::optional<std::int64_t> budget;
    bool valued = false;     // whether the sale values are in use
    std::vector<Want> wants; // an order, when not empty
    Prices prices{};
    Counts owned{};
    Prices sell{};
};

struct LinkReading {
    std::optional<PlanLink> link;
    std::string error; // in Russian, for the player, when there is no link
};

// What the fragment of a plan's link starts with.
inline constexpr std::string_view kLinkFragment = "#plan";

// The plan of an address ("https://…/#plan&…") or of its fragment alone.
LinkReading ReadPlanLink(std::string_view address);

// The fragment of a link, "#plan&…", values in the order described above.
std::string WritePlanLink(const PlanLink& link);

// What the planner is asked for by a link: sale values only when in use.
PlanRequest RequestOf(const PlanLink& link);

// The link of a request, so that a plan can be named by its link; the sale
// values are in use when any is given.
PlanLink LinkOfRequest(const PlanRequest& request);

} // namespace vendrel::calc
