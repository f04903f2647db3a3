/*
 * Lets a handler see, change or drop each character on its way into a line edit. Key presses are
 * first turned into the characters they stand for, input method commits are taken as they come,
 * and Judge passes both through the handler. If the result is what came in, the field usually gets
 * the original event. Otherwise the event is consumed and the kept characters are put into the
 * field by other means.
 */
#include "vendrel/platform/KeyPressFilter.h"

#include "vendrel/platform/AnsiText.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace vendrel::platform {

namespace {

constexpr char16_t kBackspace = 8;
constexpr char16_t kLineFeed = 10;
constexpr char16_t kCarriageReturn = 13;
constexpr char16_t kEscape = 27;
constexpr char16_t kDelete = 127;

bool IsNavigationOrEditingKey(int key)
{
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
    case Qt::Key_Insert:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        // The second range runs from Shift through Control, Meta, Alt and CapsLock to ScrollLock.
        return (key >= Qt::Key_F1 && key <= Qt::Key_F35) || (key >= Qt::Key_Shift && key <= Qt::Key_ScrollLock);
    }
}

// Ctrl with a letter or one of [ \ ] gives a control code; Ctrl with any
// other key gives nothing.
QString ControlCharacter(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        // Ctrl+A gives 1, Ctrl+H gives 8 and Ctrl+V gives 22.
        return {QChar(static_cast<char16_t>(key - Qt::Key_A + 1))};
    }
    switch (key) {
    case Qt::Key_BracketLeft:
        return {QChar(kEscape)};
    case Qt::Key_Backslash:
        return {QChar(char16_t{28})};
    case Qt::Key_BracketRight:
        return {QChar(char16_t{29})};
    default:
        return {};
    }
}

} // namespace

KeyDelivery DeliveredCharacters(const QKeyEvent& event)
{
    const int key = event.key();
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool alt = modifiers.testFlag(Qt::AltModifier);

    // Must come before event.text() is used: Tab and Delete can carry text there, which would
    // reach the handler as a character.
    if (IsNavigationOrEditingKey(key)) {
        return {};
    }
    switch (key) {
    case Qt::Key_Backspace:
        return {QString(QChar(ctrl ? kDelete : kBackspace))};
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return {QString(QChar(ctrl ? kLineFeed : kCarriageReturn))};
    case Qt::Key_Escape:
        return {QString(QChar(kEscape))};
    default:
        break;
    }
    if (ctrl && !alt) {
        return {ControlCharacter(key)};
    }
    // Alt with a character is swallowed, so neither the handler nor the field sees it. Ctrl and
    // Alt together, as AltGr can be reported, fall through to the event's text.
    if (alt && !ctrl) {
        return {{}, !event.text().isEmpty()};
    }
    return {event.text()};
}

KeyPressFilter::KeyPressFilter(QLineEdit* field, Handler handler)
    : QObject(field), field_(field), handler_(std::move(handler))
{
    // The field is also the parent, so it deletes the filter with itself.
    field_->installEventFilter(this);
}

bool KeyPressFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != field_ || forwarding_) {
        return false;
    }
    switch (event->type()) {
    case QEvent::KeyPress:
        return FilterKey(static_cast<const QKeyEvent&>(*event));
    case QEvent::InputMethod:
        return FilterInputMethod(static_cast<const QInputMethodEvent&>(*event));
    default:
        return false;
    }
}

QString KeyPressFilter::Judge(const QString& characters)
{
    QString kept;
    for (const QChar character : characters) {
        // The trip through Windows-1251 can itself change a character: "é" has no code there and
        // becomes "?", so the caller sees a difference even if the handler touched nothing.
        char key = ToAnsi(character);
        handler_(field_, key);
        if (key != 0) {
            kept += FromAnsi(key);
        }
    }
    return kept;
}

bool KeyPressFilter::FilterKey(const QKeyEvent& event)
{
    const KeyDelivery delivery = DeliveredCharacters(event);
    if (delivery.swallowed) {
        return true;
    }
    if (delivery.characters.isEmpty()) {
        return false; // the field handles keys that deliver no character
    }
    const QString kept = Judge(delivery.characters);
    // Unchanged: the field handles the key as usual, but for a Backspace
    // that comes from another key (Ctrl+H), which the field does not know
    // as one.
    const bool foreignBackspace = kept.contains(QChar(kBackspace)) && event.key() != Qt::Key_Backspace;
    if (kept == delivery.characters && !foreignBackspace) {
        return false;
    }
    // Dropped or replaced characters: the key's own handling is skipped and
    // only what the handler kept reaches the field.
    for (const QChar character : kept) {
        if (character == QChar(kBackspace)) {
            field_->backspace();
        } else if (character.isPrint()) {
            // Control characters other than Backspace are dropped here, since the field would take
            // them as text.
            field_->insert(QString(character));
        }
    }
    return true;
}

bool KeyPressFilter::FilterInputMethod(const QInputMethodEvent& event)
{
    if (event.commitString().isEmpty()) {
        return false;
    }
    const QString kept = Judge(event.commitString());
    if (kept == event.commitString()) {
        return false;
    }
    QInputMethodEvent judged(event.preeditString(), event.attributes());
    judged.setCommitString(kept, event.replacementStart(), event.replacementLength());
    // The event sent below passes this same filter again. The flag lets it through, so the handler
    // does not judge the text twice; sendEvent returns after delivery, so the flag covers just
    // that event.
    forwarding_ = true;
    QCoreApplication::sendEvent(field_, &judged);
    forwarding_ = false;
    return true;
}

} // namespace vendrel::platform
