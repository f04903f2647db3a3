#pragma once

// The error display's message box: the message as plain text, always (a
// pasted "<b>" is text, not markup), and a box that fits on the screen
// whatever the message's length. A long message is wrapped, anywhere if a
// word is too long for a line, and cut in its middle with "…" once it has
// more lines than the screen holds; the whole message stays in the box's
// details, selectable. Line breaks show as blanks, as a one-line field shows
// them.

#include <QFontMetrics>
#include <QMessageBox>
#include <QString>

#include <memory>

namespace vendrel::platform {

// The text to show for `message` with `metrics`, lines at most `maxWidth`
// pixels wide and at most `maxLines` of them (at least three). A message
// that fits as it is comes back with only its line breaks made blanks.
QString FittedMessage(const QString& message, const QFontMetrics& metrics, int maxWidth, int maxLines);

// A critical box captioned `title` with one OK button and `message`, sized
// for the screen `parent` is on (or the primary screen).
std::unique_ptr<QMessageBox> MakeErrorBox(const QString& title, const QString& message, QWidget* parent);

} // namespace vendrel::platform
