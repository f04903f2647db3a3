#pragma once

#include <QMainWindow>
#include <QString>

#include <string>
#include <vector>

class QLabel;
class QPlainTextEdit;

namespace vendrel::platform {

// A window built from a form description designed in pixels at 96 dots per
// inch. After the description is set up, ApplyDesign():
//  - gives every font its designed character height in pixels
//    (points × 96 / 72), so text keeps its proportion to the fixed layout;
//  - sizes every label to its text;
//  - sizes the window to `content` (the widget at the top left that fills
//    it) and keeps that size;
//  - moves the window to the position in its "designedPosition" property;
//  - lets Enter press a focused push button, fills raised panels with the
//    button face so that their bevel shows, and hides a memo's selection
//    while the memo does not have the focus.
// Closing the application's main window ends the program; closing any other
// window only hides it.
class Form : public QMainWindow {
    Q_OBJECT

public:
    explicit Form(QWidget* parent = nullptr);

protected:
    void ApplyDesign(QWidget* content);
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

// Sets a label's caption and sizes the label to it.
void SetCaption(QLabel* label, const QString& caption);

// Replaces all lines of a memo with Windows-1251 lines, first line on top.
void ReplaceLines(QPlainTextEdit* memo, const std::vector<std::string>& lines);

// Hands a web address to the user's default browser, the way the desktop
// opens it. An address without a scheme is opened over https. Failure is
// not reported.
void OpenAddress(const QString& address);

} // namespace vendrel::platform
