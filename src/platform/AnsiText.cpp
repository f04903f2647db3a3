#include "vendrel/platform/AnsiText.h"

#include "vendrel/platform/AnsiCodec.h"

#include <QByteArray>

namespace vendrel::platform {

QString FromAnsi(std::string_view ansi)
{
    const std::string utf8 = AnsiToUtf8(ansi);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString FromAnsi(char ansi)
{
    return FromAnsi(std::string_view(&ansi, 1));
}

char ToAnsi(QChar character)
{
    if (character.unicode() < 0x80) {
        return static_cast<char>(character.unicode());
    }
    const QByteArray utf8 = QString(character).toUtf8();
    const std::string bytes = Utf8ToAnsi(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    return bytes.size() == 1 ? bytes.front() : '?';
}

} // namespace vendrel::platform
