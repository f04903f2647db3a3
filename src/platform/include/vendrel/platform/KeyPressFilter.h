#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QKeyEvent;
class QInputMethodEvent;
class QLineEdit;

namespace vendrel::platform {

// The characters a key press delivers to a text field, as Windows delivers
// them: printable text, Backspace (8), Enter (13), Escape (27), and the
// control codes of Ctrl with a letter (Ctrl+C is 3, Ctrl+V 22). Keys that
// deliver no character (Delete, the caret keys, Insert, function keys, Ctrl
// with a non-letter) give an empty text, and so do Tab and Shift+Tab, which
// move the focus.
struct KeyDelivery {
    QString characters;
    // Alt with a key delivers a menu character, never text to the field.
    bool swallowed = false;
};

KeyDelivery DeliveredCharacters(const QKeyEvent& event);

// Hands every character typed or committed by an input method into a field
// to a key-press handler, as its Windows-1251 code by reference. A code set
// to 0 drops that character; a changed code inserts the new character.
// Text that reaches the field otherwise (paste, text set by the program)
// does not pass through here.
class KeyPressFilter : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void(QObject* sender, char& key)>;

    KeyPressFilter(QLineEdit* field, Handler handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool FilterKey(const QKeyEvent& event);
    bool FilterInputMethod(const QInputMethodEvent& event);
    // The characters that the handler keeps, each possibly replaced.
    QString Judge(const QString& characters);

    QLineEdit* field_;
    Handler handler_;
    bool forwarding_ = false;
};

} // namespace vendrel::platform
