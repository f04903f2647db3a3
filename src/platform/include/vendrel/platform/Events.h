#pragma once

// Binding of the windows' event handlers to the toolkit's signals and
// events. Every handler runs through Application::Invoke, so an exception
// that escapes it is shown by the application's error display.
//
// Handlers have the shape the windows declare them with:
//   void Handler(QObject* sender)              clicks, mouse enter and leave
//   void Handler(QObject* sender, char& key)    key presses (Windows-1251 code)

#include <QObject>

#include <functional>

class QAbstractButton;
class QAction;
class QLineEdit;
class QWidget;

namespace vendrel::platform {

using NotifyEvent = std::function<void(QObject* sender)>;
using KeyPressEvent = std::function<void(QObject* sender, char& key)>;

void OnClick(QAbstractButton* button, NotifyEvent handler);
void OnClick(QAction* item, NotifyEvent handler);

// A press and release of the left mouse button over a widget that has no
// click of its own, such as a label.
void OnMouseClick(QWidget* widget, NotifyEvent handler);
void OnMouseEnter(QWidget* widget, NotifyEvent handler);
void OnMouseLeave(QWidget* widget, NotifyEvent handler);

// Every character that the keyboard or an input method delivers to the
// field passes the handler first; a key set to 0 is dropped.
void OnKeyPress(QLineEdit* field, KeyPressEvent handler);

// A form's member function as a handler:
//   OnClick(Button2, Bound(this, &TForm1::Button2Click)).
template <typename Form, typename... Args> auto Bound(Form* form, void (Form::*handler)(QObject*, Args...))
{
    // cppcheck-suppress constParameter ; a key handler may change the key
    return [form, handler](QObject* sender, Args... args) { (form->*handler)(sender, args...); };
}

} // namespace vendrel::platform
