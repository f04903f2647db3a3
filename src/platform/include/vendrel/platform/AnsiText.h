#pragma once

#include <QChar>
#include <QString>

#include <string>
#include <string_view>

namespace vendrel::platform {

// Windows-1251 ("ANSI") text of the program to and from the toolkit's
// strings, through AnsiCodec.h. A character that Windows-1251 lacks becomes "?".
QString FromAnsi(std::string_view ansi);
QString FromAnsi(char ansi);
char ToAnsi(QChar character);

} // namespace vendrel::platform
