#include "vendrel/items/UnitCosts.h"

namespace vendrel::calc {

namespace {

// Whether the items of a level still needed are bought (the price is at most
// the merge cost; ties buy, since that means fewer merges) or merged.
Source Decide(const UnitCost& unit, const std::optional<std::int64_t>& price, int level)
{
    if (level <= kMinItemLevel) {
        return Source::Buy;
    }
    if (price && (!unit.mergeCost || Exact(*price) <= *unit.mergeCost)) {
        return Source::Buy;
    }
    return Source::Merge;
}

} // namespace

UnitCosts CheapestUnitCosts(const RecipeTable& recipes, const Prices& prices)
{
    UnitCosts costs{};
    for (int level = kMinItemLevel; level <= kMaxLevel; ++level) {
        UnitCost& unit = costs[At(level)];
        if (level > kMinItemLevel) {
            Exact sum = 0;
            bool formed = true;
            for (const Ingredient& ingredient : recipes[At(level)].Items()) {
                const std::optional<Exact>& part = costs[At(ingredient.level)].cost;
                formed = formed && part.has_value();
                if (formed) {
                    sum += *part * ingredient.count;
                }
            }
            if (formed) {
                unit.mergeCost = sum;
            }
        }
        const std::optional<std::int64_t>& price = prices[At(level)];
        unit.source = Decide(unit, price, level);
        if (unit.source == Source::Buy) {
            if (price) {
                unit.cost = Exact(*price);
            }
        } else {
            unit.cost = unit.mergeCost;
        }
    }
    return costs;
}

} // namespace vendrel::calc
