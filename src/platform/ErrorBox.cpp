#include "vendrel/platform/ErrorBox.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QStringList>

#include <algorithm>

namespace vendrel::platform {

namespace {

// The share of the screen a message may take: lines no wider than the box's
// own comfortable width, and room left for the title bar, the buttons and
// the expanded details.
constexpr int kMaxLineWidth = 420;
constexpr double kScreenWidthShare = 0.45;
constexpr int kReservedHeight = 360;
constexpr int kMaxLines = 16;
constexpr int kMinLines = 3;

const QChar kEllipsis(0x2026);

QString WithoutLineBreaks(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (const QChar lineBreak : {QChar(u'\n'), QChar(u'\r'), QChar(0x2028), QChar(0x2029), QChar(0x0085)}) {
        text.replace(lineBreak, QLatin1Char(' '));
    }
    return text;
}

// Greedy wrapping at blanks; a word wider than a line is broken anywhere.
// `broke` tells whether that happened.
QStringList Wrapped(const QString& text, const QFontMetrics& metrics, int maxWidth, bool& broke)
{
    QStringList lines;
    QString line;
    broke = false;
    const QStringList words = text.split(QLatin1Char(' '));
    for (const QString& word : words) {
        const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (metrics.horizontalAdvance(candidate) <= maxWidth) {
            line = candidate;
            continue;
        }
        if (!line.isEmpty()) {
            lines << line;
            line.clear();
        }
        QString rest = word;
        while (metrics.horizontalAdvance(rest) > maxWidth) {
            qsizetype fits = 1;
            while (fits < rest.size() && metrics.horizontalAdvance(rest.left(fits + 1)) <= maxWidth) {
                ++fits;
            }
            lines << rest.left(fits);
            rest.remove(0, fits);
            broke = true;
        }
        line = rest;
    }
    if (!line.isEmpty() || lines.isEmpty()) {
        lines << line;
    }
    return lines;
}

} // namespace

QString FittedMessage(const QString& message, const QFontMetrics& metrics, int maxWidth, int maxLines)
{
    maxLines = std::max(maxLines, kMinLines);
    QString flat = WithoutLineBreaks(message);
    bool broke = false;
    QStringList lines = Wrapped(flat, metrics, maxWidth, broke);
    if (!broke && lines.size() <= maxLines) {
        return flat; // the box wraps it at blanks, as it always has
    }
    if (lines.size() > maxLines) {
        // Keep the start and the end, where the quote opens and closes.
        const qsizetype head = (maxLines - 1) / 2;
        const qsizetype tail = maxLines - 1 - head;
        QStringList kept = lines.mid(0, head);
        kept << QString(kEllipsis);
        kept << lines.mid(lines.size() - tail);
        lines = kept;
    }
    return lines.join(QLatin1Char('\n'));
}

std::unique_ptr<QMessageBox> MakeErrorBox(const QString& title, const QString& message, QWidget* parent)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, title, QString(), QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const int maxWidth = std::min(kMaxLineWidth, static_cast<int>(area.width() * kScreenWidthShare));
    const QFontMetrics metrics = box->fontMetrics();
    const int maxLines = std::min(kMaxLines, (area.height() - kReservedHeight) / std::max(1, metrics.lineSpacing()));
    const QString shown = FittedMessage(message, metrics, maxWidth, maxLines);
    box->setText(shown);
    if (shown != WithoutLineBreaks(message)) {
        box->setDetailedText(message);
    }
    // One look for every button of the program: text only.
    for (QAbstractButton* button : box->buttons()) {
        button->setIcon(QIcon());
    }
    return box;
}

} // namespace vendrel::platform
