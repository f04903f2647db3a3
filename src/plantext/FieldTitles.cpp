#include "vendrel/plantext/FieldTitles.h"

namespace vendrel::calc {

std::string_view FieldTitle(Field field)
{
    switch (field) {
    case Field::Level:
        return "Нужный уровень";
    case Field::Count:
        return "Количество";
    case Field::Budget:
        return "Бюджет";
    case Field::Price:
        return "Цена";
    case Field::Owned:
        return "Есть";
    case Field::Sell:
        return "Продать за";
    case Field::Want:
        break;
    }
    return "Нужно";
}

std::string FieldName(Field field, int level)
{
    std::string name(FieldTitle(field));
    if (level > 0) {
        name += ", ур. " + std::to_string(level);
    }
    return name;
}

} // namespace vendrel::calc
