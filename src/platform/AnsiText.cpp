#include "vendrel/platform/AnsiText.h"

#include "vendrel/platform/Exception.h"

#include <QByteArray>
#include <QStringDecoder>
#include <QStringEncoder>

namespace vendrel::platform {

namespace {

constexpr auto kAnsiCodePage = "windows-1251";

} // namespace

QString FromAnsi(std::string_view ansi)
{
    QStringDecoder decoder(kAnsiCodePage);
    return decoder.decode(QByteArrayView(ansi.data(), static_cast<qsizetype>(ansi.size())));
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
    QStringEncoder encoder(kAnsiCodePage);
    const QByteArray bytes = encoder.encode(QStringView(&character, 1));
    if (encoder.hasError() || bytes.size() != 1) {
        return '?';
    }
    return bytes.front();
}

void RequireCodec(const char* name)
{
    if (!QStringDecoder(name).isValid() || !QStringEncoder(name).isValid()) {
        throw Exception(std::string("the toolkit has no ") + name + " text codec, which every report needs");
    }
}

} // namespace vendrel::platform
