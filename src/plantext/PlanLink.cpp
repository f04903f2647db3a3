/*
 * Reads a plan link's fragment into a PlanLink, writes one back, and converts between a link and
 * the request the planner takes. Reading splits the fragment at "&", decodes each name and value,
 * and stops at the first bad value, so a reading holds either a link or a message. Writing puts
 * the same parameter names out in a fixed order. Sale values travel in the link even when they are
 * not in use; they are left out only when a request is made from it.
 */
#include "vendrel/plantext/PlanLink.h"

#include "vendrel/plantext/PlanText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <set>
#include <utility>

namespace vendrel::calc {

namespace {

// The per-level parameters: their letter, and the lowest level they take.
struct PerLevel {
    char letter;
    NumberRange levels;
};
// The letters differ, so a name matches at most one row. A letter added here also needs its own
// case in ReadPlanLink's switch, whose default branch stores into the sale values.
constexpr std::array<PerLevel, 4> kPerLevel{
    {{'w', kTargetLevels}, {'p', kItemLevels}, {'h', kItemLevels}, {'s', kItemLevels}}};

// Whether `digits` is hexadecimal digits only, and their value.
bool Hex(std::string_view digits, unsigned& value)
{
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value, 16);
    // For an unsigned value from_chars takes neither a sign nor a "0x" prefix, and comparing
    // `stop` refuses a partial match: "4G" fails although its "4" was read.
    return error == std::errc() && stop == end;
}

// A query component as a form encodes it: "+" for a space, "%XX" for a byte.
// A "%" not followed by two hex digits stands for itself.
std::string Decoded(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (unsigned byte = 0; text[i] == '%' && i + 2 < text.size() && Hex(text.substr(i + 1, 2), byte)) {
            out += static_cast<char>(byte);
            // The loop's own step passes the "%", this one the two digits. The decoded byte is not
            // looked at again, so "%2B" gives "+" and not a space.
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Splits first and decodes after, so an encoded "%26" or "%3D" stays inside its name or value
// instead of ending it. "a=1&&b" gives ("a", "1") and ("b", ""). Repeated names are all returned;
// the caller picks the one that counts.
std::vector<std::pair<std::string, std::string>> Parameters(std::string_view query)
{
    std::vector<std::pair<std::string, std::string>> parameters;
    while (!query.empty()) {
        const std::size_t end = query.find('&');
        const std::string_view part = query.substr(0, end);
        // With no "&" left the query is emptied by hand: `end + 1` would wrap to 0, return the
        // same text and never end the loop.
        query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
        if (part.empty()) {
            continue;
        }
        const std::size_t equals = part.find('=');
        parameters.emplace_back(Decoded(part.substr(0, equals)),
                                equals == std::string_view::npos ? std::string() : Decoded(part.substr(equals + 1)));
    }
    return parameters;
}

// `rule` comes without its final period, which is added here.
std::string Damaged(const std::string& name, const std::string& value, const std::string& rule)
{
    return "Ссылка на план испорчена: " + name + "=" + ShortenMiddle(value, kQuotedValueLength) + ". " + rule + ".";
}

} // namespace

LinkReading ReadPlanLink(std::string_view address)
{
    const std::size_t hash = address.find('#');
    const std::string_view fragment = hash == std::string_view::npos ? std::string_view() : address.substr(hash);
    // "#plan" alone passes and means all defaults, while the "&" keeps out a longer word such as
    // "#planner". An address without "#" has an empty fragment and fails here too.
    if (fragment != kLinkFragment && !fragment.starts_with(std::string(kLinkFragment) + "&")) {
        return {std::nullopt, "Это не ссылка на план: в ней нет «" + std::string(kLinkFragment) + "»."};
    }
    PlanLink link;
    std::set<std::string> seen; // the first of a name counts, as in the page's reading
    const std::string numberRule = NumberRangeHint(kPlanNumbers, kTextSeparator);
    for (const auto& parameter : Parameters(fragment.substr(kLinkFragment.size()))) {
        const std::string& name = parameter.first;
        const std::string& value = parameter.second;
        // The order of the tests matters: an empty value is skipped before its name is recorded,
        // so "l=&l=8" reads 8, while "l=7&l=8" keeps 7.
        if (value.empty() || !seen.insert(name).second) {
            continue;
        }
        std::optional<std::string> error;
        if (name == "f") {
            link.family = FamilyByName(value);
            if (link.family == nullptr) {
                error = Damaged(name, value, "Нужно orb или stone");
            }
        } else if (name == "l") {
            const auto level = ParseNumberIn(value, kTargetLevels);
            // The two assignments have unrelated types, so both are cast to void to fit one
            // conditional expression.
            level ? void(link.level = static_cast<int>(*level))
                  : void(error = Damaged(name, value, NumberRangeHint(kTargetLevels, kTextSeparator)));
        } else if (name == "n" || name == "b") {
            const auto parsed = ParseNumberIn(value, kPlanNumbers);
            if (!parsed) {
                error = Damaged(name, value, numberRule);
            } else if (name == "n") {
                link.count = *parsed;
            } else {
                link.budget = *parsed;
            }
        } else if (name == "v") {
            // Any value other than "1" means not in use and is no error.
            link.valued = value == "1";
        } else if (name.size() >= 2) {
            for (const PerLevel& kind : kPerLevel) {
                // A name whose letter or level does not fit is passed over silently; only a bad
                // value under a known name is reported. "h6=1" matches the 'h' row, takes 6 as the
                // level and stores 1 as its owned count.
                const auto level = kind.letter == name[0] ? ParseNumberIn(name.substr(1), kind.levels) : std::nullopt;
                if (!level) {
                    continue;
                }
                const auto parsed = ParseNumberIn(value, kPlanNumbers);
                if (!parsed) {
                    error = Damaged(name, value, numberRule);
                    break;
                }
                const int at = static_cast<int>(*level);
                switch (kind.letter) {
                case 'w':
                    // Wants form a list in the link's own order; the other three kinds go into
                    // arrays by level.
                    link.wants.push_back({at, *parsed});
                    break;
                case 'p':
                    link.prices[At(at)] = *parsed;
                    break;
                case 'h':
                    link.owned[At(at)] = *parsed;
                    break;
                default:
                    link.sell[At(at)] = *parsed;
                    break;
                }
            }
        }
        if (error) {
            return {std::nullopt, *error};
        }
    }
    return {link, {}};
}

// `link.family` must not be null; a link from ReadPlanLink meets this, since an unknown family
// ends the reading with an error.
std::string WritePlanLink(const PlanLink& link)
{
    std::string out(kLinkFragment);
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about
    // "literal" + std::string temporaries here.
    const auto add = [&out](std::string_view name, const std::string& value) {
        out += '&';
        out += name;
        out += '=';
        out += value;
    };
    const auto perLevel = [](char letter, int level) {
        std::string name(1, letter);
        name += std::to_string(level);
        return name;
    };
    add("f", std::string(link.family->name));
    if (link.wants.empty()) { // an order stands for the level and count
        add("l", std::to_string(link.level));
        add("n", std::to_string(link.count));
    }
    if (link.budget) {
        add("b", std::to_string(*link.budget));
    }
    if (link.valued) {
        add("v", "1");
    }
    for (const Want& want : link.wants) {
        add(perLevel('w', want.level), std::to_string(want.count));
    }
    const auto levels = [&add, &perLevel](char letter, const auto& values) {
        for (int level = kMinItemLevel; level <= kMaxLevel; ++level) {
            const std::optional<std::int64_t> value = values[At(level)];
            // Tests for presence, not for a nonzero number, so a given price of 0 is written.
            if (value) {
                add(perLevel(letter, level), std::to_string(*value));
            }
        }
    };
    levels('p', link.prices);
    // Counts have no "not given" state, so only the positive ones are copied into optionals. A
    // zero is then left out of the link and reads back as zero, because PlanLink starts with its
    // counts cleared.
    Prices owned{};
    for (int level = kMinItemLevel; level <= kMaxLevel; ++level) {
        if (link.owned[At(level)] > 0) {
            owned[At(level)] = link.owned[At(level)];
        }
    }
    levels('h', owned);
    levels('s', link.sell);
    return out;
}

PlanRequest RequestOf(const PlanLink& link)
{
    PlanRequest request;
    request.family = link.family;
    request.level = link.level;
    request.count = link.count;
    request.budget = link.budget;
    request.wants = link.wants;
    request.prices = link.prices;
    request.owned = link.owned;
    if (link.valued) {
        request.sell = link.sell;
    }
    return request;
}

PlanLink LinkOfRequest(const PlanRequest& request)
{
    PlanLink link;
    link.family = request.family;
    link.level = request.level;
    link.count = request.count;
    link.budget = request.budget;
    link.wants = request.wants;
    link.prices = request.prices;
    link.owned = request.owned;
    link.sell = request.sell;
    // A sale value of 0 counts as given. When this comes out false, `sell` holds no values, so
    // RequestOf drops nothing.
    link.valued =
        std::any_of(request.sell.begin(), request.sell.end(), [](const auto& value) { return value.has_value(); });
    return link;
}

} // namespace vendrel::calc
