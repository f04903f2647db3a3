#pragma once

// What every window test shares: the application object as the program sets
// it up, a fresh pair of windows per test, and a guard that fails the test
// when a modal dialog appears that the test did not ask for.

#include <QIcon>
#include <QMessageBox>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TForm1;
class TForm2;

namespace vendrel::platform {
class RadioGroup;
}

namespace vendrel::test {

struct MessageBoxSeen {
    bool shown = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    Qt::TextFormat format = Qt::AutoText;
    QString detailedText;
    bool buttonsHaveIcons = false;
    int fontPixelSize = 0;
    QRect frame;           // the box, title bar included, on the screen
    QRect okButton;        // on the screen
    QRect screen;          // the available area of the box's screen
    bool textFits = false; // the label shows its text whole: no line wider or taller than the label
};

class GuiFixture : public QObject {
    Q_OBJECT

public:
    GuiFixture();

    // Creates Form1 and Form2 as the program does, shows the main window and
    // waits until it is active.
    void Setup();
    // Destroys both windows, and fails the current test if a modal dialog
    // appeared since Setup that the test did not ask for.
    void Teardown();

    // Runs `trigger`, which must bring up one message box; records the box
    // and presses its first button.
    MessageBoxSeen ExpectMessageBox(const std::function<void()>& trigger);

private:
    void CheckModal();

    QTimer guard_;
    QStringList unexpected_;
    bool expecting_ = false;
};

// One key press as the keyboard delivers it: the key, the text it types and
// the modifiers held.
struct KeyStep {
    Qt::Key key;
    QString text;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
void Press(QWidget* widget, const KeyStep& step);

// The controls of one calculator tab of Form1: 0 the orbs, 1 the stones.
struct CalculatorTab {
    QList<QLineEdit*> fields;
    platform::RadioGroup* levels;
    QPushButton* button;
    QPlainTextEdit* memo;
};
CalculatorTab CalculatorTabOf(int tab);
// Brings calculator tab `tab` to the front and returns its controls.
CalculatorTab ShowCalculatorTab(int tab);

// Report lines as a memo shows them: decoded, one per line.
QString MemoText(const std::vector<std::string>& lines);

// Runs a Qt Test class with the program's application object, headless
// unless a display platform was chosen.
int RunGuiTest(int argc, char** argv, QObject& test);

} // namespace vendrel::test

#define VENDREL_GUI_TEST_MAIN(TestClass)                                                                               \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        TestClass test;                                                                                                \
        return vendrel::test::RunGuiTest(argc, argv, test);                                                            \
    }
