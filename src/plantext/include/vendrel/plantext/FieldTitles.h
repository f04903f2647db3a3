#pragma once

// The planner form's fields and the names a player knows them by.

#include <array>
#include <string>
#include <string_view>

namespace vendrel::calc {

enum class Field { Level, Count, Budget, Price, Owned, Sell, Want };

// Every field, in the form's order.
inline constexpr std::array<Field, 7> kFields{Field::Level, Field::Count, Field::Budget, Field::Price,
                                              Field::Owned, Field::Sell,  Field::Want};

// The title of a per-level column: "Цена", "Есть", "Продать за", "Нужно";
// and of the other fields: "Нужный уровень", "Количество", "Бюджет".
std::string_view FieldTitle(Field field);

// A field's name in the page's controls and in the binding's answers:
// "level", "count", "budget", "price", "owned", "sell", "want".
std::string_view FieldKey(Field field);

// A field's name for a screen reader and a message: "Цена, ур. 3"; the
// title alone for a field that is not per level (`level` 0).
std::string FieldName(Field field, int level);

} // namespace vendrel::calc
