/*
 * Keeps the key and the Russian title of each form field in one table and builds from them the
 * name that a message shows.
 */
#include "vendrel/plantext/FieldTitles.h"

#include <array>
#include <cstddef>

namespace vendrel::calc {

namespace {

// Each field's key and title, in the order of Field.
struct FieldNames {
    std::string_view key;
    std::string_view title;
};
constexpr std::array<FieldNames, kFields.size()> kFieldNames{{
    {"level", "Нужный уровень"},
    {"count", "Количество"},
    {"budget", "Бюджет"},
    {"price", "Цена"},
    {"owned", "Есть"},
    {"sell", "Продать за"},
    {"want", "Нужно"},
}};

// The enumerator's value is the index, so rows must follow Field's order; at() throws for a value
// past the end.
const FieldNames& NamesOf(Field field)
{
    return kFieldNames.at(static_cast<std::size_t>(field));
}

} // namespace

std::string_view FieldTitle(Field field)
{
    return NamesOf(field).title;
}

std::string_view FieldKey(Field field)
{
    return NamesOf(field).key;
}

std::string FieldName(Field field, int level)
{
    std::string name(FieldTitle(field));
    // Level 0 means no level; level 3 of Price gives "Цена, ур. 3".
    if (level > 0) {
        name += ", ур. " + std::to_string(level);
    }
    return name;
}

} // namespace vendrel::calc
