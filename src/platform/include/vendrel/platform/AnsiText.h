#pragma once

#include <QChar>
#include <QString>

#include <string>
#include <string_view>

namespace vendrel::platform {

// Windows-1251 ("ANSI") text of the program to and from the toolkit's
// strings, through AnsiCodec. A character that Windows-1251 lacks becomes "?".
QString FromAnsi(std::string_view ansi);
QString FromAnsi(char ansi);
char ToAnsi(QChar character);

// Throws Exception when the system has no converter for `codePage`:
// without it no report line could be shown.
void RequireCodec(const char* codePage = "WINDOWS-1251");

} // namespace vendrel::platform
