#pragma once

#include <QChar>
#include <QString>

#include <string>
#include <string_view>

namespace vendrel::platform {

// Windows-1251 ("ANSI") text of the program to and from the toolkit's
// strings. A character that Windows-1251 lacks becomes "?".
QString FromAnsi(std::string_view ansi);
QString FromAnsi(char ansi);
char ToAnsi(QChar character);

// Throws Exception when the toolkit offers no codec by `name` (the toolkit
// has Windows-1251 only when built with ICU): without it every report line
// would come out empty.
void RequireCodec(const char* name = "windows-1251");

} // namespace vendrel::platform
