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

// Member-function forms: OnClick(Button2, this, &TForm1::Button2Click).
template <typename Widget, typename Form> void OnClick(Widget* widget, Form* form, void (Form::*handler)(QObject*))
{
    OnClick(widget, [form, handler](QObject* sender) { (form->*handler)(sender); });
}

template <typename Form> void OnMouseClick(QWidget* widget, Form* form, void (Form::*handler)(QObject*))
{
    OnMouseClick(widget, [form, handler](QObject* sender) { (form->*handler)(sender); });
}

template <typename Form> void OnMouseEnter(QWidget* widget, Form* form, void (Form::*handler)(QObject*))
{
    OnMouseEnter(widget, [form, handler](QObject* sender) { (form->*handler)(sender); });
}

template <typename Form> void OnMouseLeave(QWidget* widget, Form* form, void (Form::*handler)(QObject*))
{
    OnMouseLeave(widget, [form, handler](QObject* sender) { (form->*handler)(sender); });
}

template <typename Form> void OnKeyPress(QLineEdit* field, Form* form, void (Form::*handler)(QObject*, char&))
{
    // cppcheck-suppress constParameter ; the handler may change the key
    OnKeyPress(field, [form, handler](QObject* sender, char& key) { (form->*handler)(sender, key); });
}

} // namespace vendrel::platform
