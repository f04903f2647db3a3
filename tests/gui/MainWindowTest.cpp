// The main window as a person uses it: defaults, calculations on both tabs,
// conversion errors in their message box, the digit-only fields, the Tab
// order, the fixed size, the menu, accessibility and the layout.

#include "Addresses.h"
#include "GuiFixture.h"

#include "Unit1.h"
#include "Unit2.h"
#include "ui_Unit1.h"

#include "vendrel/calculators/OrbReport.h"
#include "vendrel/calculators/StoneReport.h"
#include "vendrel/calculators/Version.h"
#include "vendrel/platform/AnsiText.h"
#include "vendrel/platform/Application.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QImage>
#include <QInputMethodEvent>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStyle>
#include <QTabBar>
#include <QTest>

#include <memory>

namespace {

using vendrel::test::CalculatorTab;
using vendrel::test::CalculatorTabOf;
using vendrel::test::KeyStep;
using vendrel::test::MemoText;
using vendrel::test::Press;
using vendrel::test::ShowCalculatorTab;

// Builds the key press for a Latin-1 character. Qt's key codes for letters are those of the
// capitals, so 'a' becomes Key_A with the text "a"; digits and punctuation are unchanged by
// toUpper().
KeyStep Char(char c)
{
    return {static_cast<Qt::Key>(QChar(c).toUpper().unicode()), QString(QChar(c))};
}

// With Ctrl held, a letter key delivers a control character as its text, numbered by the letter's
// place in the alphabet: A is 1, H is 8, V is 22. A field that filters by text sees that
// character, so it is passed along with the key.
KeyStep Ctrl(Qt::Key key, char16_t control)
{
    return {key, QString(QChar(control)), Qt::ControlModifier};
}

} // namespace

// Lets the test tables carry key steps in their columns. The macro specialises a Qt template and
// so has to stand outside the unnamed namespace, before the first use of the types.
Q_DECLARE_METATYPE(KeyStep)
Q_DECLARE_METATYPE(QList<KeyStep>)

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Each test and each data row starts with new windows, so text, selection and tab changes do
    // not leak into the next one.
    void init() { fixture_.Setup(); }
    void cleanup() { fixture_.Teardown(); }

    void startsWithTheDefaults()
    {
        Ui::TForm1& ui = Form1->Controls();
        QCOMPARE(Form1->windowTitle(), QString::fromLatin1(vendrel::calc::kMainWindowCaption));
        QCOMPARE(ui.PageControl1->currentWidget(), ui.TabSheet1);
        QCOMPARE(ui.Edit1->text(), QStringLiteral("1000"));
        QCOMPARE(ui.Edit2->text(), QStringLiteral("1"));
        QCOMPARE(ui.Edit3->text(), QStringLiteral("530"));
        QCOMPARE(ui.Edit4->text(), QStringLiteral("60000"));
        QCOMPARE(ui.Edit5->text(), QStringLiteral("1"));
        // Item 0 is level 2. Throughout these tests an item's index is its level less 2.
        QCOMPARE(ui.RadioGroup1->itemIndex(), 0);
        QCOMPARE(ui.RadioGroup2->itemIndex(), 0);
        QVERIFY(ui.Memo1->toPlainText().isEmpty());
        QVERIFY(ui.Memo2->toPlainText().isEmpty());
        QCOMPARE(ui.Label11->text(), QString::fromUtf8(kClanSiteAddress));
        QVERIFY(!Form2->isVisible());
    }

    // The fields are listed in the order that CalculatorTab holds them: price and count for orbs,
    // then level-1 price, level-5 price and count for stones. Some reports are literal to pin the
    // wording, others come from the library's report builder.
    void calculates_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<int>("levelIndex");
        QTest::addColumn<QString>("report");

        // Four level-1 orbs make one of level 2, so at 1000 apiece the cost is 4 × 1000 = 4000.
        QTest::newRow("orb, defaults, level 2")
            << 0 << QStringList{"1000", "1"} << 0
            << "Для получения 1 указанных камней:\nНеобходимое кол-во камней 1ур = 4\n"
               "Объединяем 4 (1 уровня) в 1 (2 уровня)\nОбщая стоимость = 4000";
        QTest::newRow("orb, level 7") << 0 << QStringList{"1000", "2"} << 5
                                      << MemoText(vendrel::calc::BuildOrbReport(1000, 2, 5));
        // The largest price that converts. One more, 2147483648, is refused in the conversion
        // tests.
        QTest::newRow("orb, level 12, largest price")
            << 0 << QStringList{"2147483647", "1"} << 10 << MemoText(vendrel::calc::BuildOrbReport(2147483647, 1, 10));
        // The key filter keeps a minus from being typed, not from being pasted. Such a count
        // converts and is calculated with its sign: -2 × 4 = -8 orbs and -8 × 1000 = -8000.
        QTest::newRow("orb, pasted negative count")
            << 0 << QStringList{"1000", "-2"} << 0
            << "Для получения -2 указанных камней:\nНеобходимое кол-во камней 1ур = -8\n"
               "Объединяем -8 (1 уровня) в -2 (2 уровня)\nОбщая стоимость = -8000";
        // A level-6 stone takes 432 level-1 stones, 432 × 530 = 228960, or 4 level-5 stones, 4 ×
        // 60000 = 240000.
        QTest::newRow("stone, defaults, level 6")
            << 1 << QStringList{"530", "60000", "1"} << 4
            << "Для получения 1 указанных камней:\nНеобходимое кол-во камней 1ур = 432\n"
               "Стоимость камнями 1ур составит = 228960\nНеобходимое кол-во камней 5ур = 4\n"
               "Стоимость камнями 5ур составит = 240000";
        // A level-12 stone takes 7776000 level-1 stones. Multiplied by the largest count this
        // still fits 64 bits, but the cost multiplies by the largest price again and reaches 26
        // digits, so plain 64-bit arithmetic would give a wrong sum.
        QTest::newRow("stone, level 12, past the 64-bit range")
            << 1 << QStringList{"2147483647", "2147483647", "2147483647"} << 10
            << "Для получения 2147483647 указанных камней:\nНеобходимое кол-во камней 1ур = 16698832839072000\n"
               "Стоимость камнями 1ур составит = 35860470445893702655584000\n"
               "Необходимое кол-во камней 5ур = 154618822584000\n"
               "Стоимость камнями 5ур составит = 332041393017534283848000";
        // Buying level-5 stones is no route to level 5 itself, so those lines are absent. The rest
        // is 108 × 530 = 57240.
        QTest::newRow("stone, level 5, no level-5 lines")
            << 1 << QStringList{"530", "60000", "1"} << 3
            << "Для получения 1 указанных камней:\nНеобходимое кол-во камней 1ур = 108\n"
               "Стоимость камнями 1ур составит = 57240";
    }

    void calculates()
    {
        QFETCH(int, tab);
        QFETCH(QStringList, fields);
        QFETCH(int, levelIndex);
        QFETCH(QString, report);

        const CalculatorTab page = ShowCalculatorTab(tab);
        // setText() does not pass through the key filter, so a row can hold values that can only
        // be pasted, such as a negative count.
        for (int i = 0; i < fields.size(); ++i) {
            page.fields[i]->setText(fields[i]);
        }
        page.levels->button(levelIndex)->click();
        QTest::mouseClick(page.button, Qt::LeftButton);
        QCOMPARE(page.memo->toPlainText(), report);

        // A second click replaces the report rather than adding to it.
        QTest::mouseClick(page.button, Qt::LeftButton);
        QCOMPARE(page.memo->toPlainText(), report);
    }

    void anotherLevelReplacesTheWholeReport()
    {
        Ui::TForm1& ui = Form1->Controls();
        // Level 12 is calculated first and level 7 second. A line left over from the first report
        // would raise the block count above 10.
        ui.RadioGroup1->button(10)->click();
        QTest::mouseClick(ui.Button2, Qt::LeftButton);
        ui.RadioGroup1->button(5)->click();
        QTest::mouseClick(ui.Button2, Qt::LeftButton);
        QCOMPARE(ui.Memo1->document()->blockCount(), 10);
        QCOMPARE(ui.Memo1->toPlainText(), MemoText(vendrel::calc::BuildOrbReport(1000, 1, 5)));
    }

    // Fields are converted in order and the first failure ends the calculation, so a row with two
    // bad fields expects the message for the earlier one only.
    void conversionErrorsShowTheFirstBadField_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("message");

        QTest::newRow("orb, empty count") << 0 << QStringList{"1000", ""} << "'' is not a valid integer value.";
        // The count "x" is bad as well, but the price fails first and is the only value named.
        QTest::newRow("orb, price out of range, count not examined")
            << 0 << QStringList{"2147483648", "x"} << "'2147483648' is not a valid integer value.";
        QTest::newRow("orb, trailing space") << 0 << QStringList{"12 ", "1"} << "'12 ' is not a valid integer value.";
        QTest::newRow("stone, empty level-5 price before a huge count")
            << 1 << QStringList{"530", "", "99999999999"} << "'' is not a valid integer value.";
        QTest::newRow("stone, pasted Cyrillic")
            << 1 << QStringList{"530", "60000", "пять"} << "'пять' is not a valid integer value.";
        // The tags must appear literally in the message instead of being rendered as bold text and
        // a line break.
        QTest::newRow("orb, pasted markup is text")
            << 0 << QStringList{"<b>12</b><br>3", "1"} << "'<b>12</b><br>3' is not a valid integer value.";
        // The field's text() still returns the line break, as the test's last loop confirms, while
        // the message shows it as a blank: 12 34.
        QTest::newRow("stone, a pasted line break shows as the field shows it")
            << 1 << QStringList{"12\n34", "1", "1"} << "'12 34' is not a valid integer value.";
    }

    void conversionErrorsShowTheFirstBadField()
    {
        QFETCH(int, tab);
        QFETCH(QStringList, fields);
        QFETCH(QString, message);

        const CalculatorTab page = ShowCalculatorTab(tab);
        // Calculates once with the default fields, so that there is a report which the failed
        // calculation could wrongly clear or replace.
        page.levels->button(4)->click();
        QTest::mouseClick(page.button, Qt::LeftButton); // a previous report
        const QString previous = page.memo->toPlainText();
        QVERIFY(!previous.isEmpty());

        for (int i = 0; i < fields.size(); ++i) {
            page.fields[i]->setText(fields[i]);
        }
        // The click has to run inside ExpectMessageBox, which presses the box's button. Outside it
        // the fixture counts a modal dialog as unexpected and fails the test.
        const vendrel::test::MessageBoxSeen box =
            fixture_.ExpectMessageBox([&] { QTest::mouseClick(page.button, Qt::LeftButton); });

        QVERIFY(box.shown);
        QCOMPARE(box.title, QStringLiteral("Vendrel v1.0 by Tolvek"));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.text, message);
        // Plain text format is what keeps pasted markup literal; with automatic detection Qt could
        // render it.
        QCOMPARE(box.format, Qt::PlainText);
        QCOMPARE(box.detailedText, QString());
        QCOMPARE(box.buttons, QStringList{"OK"});
        QVERIFY2(!box.buttonsHaveIcons, "buttons show their text only");
        QCOMPARE(box.fontPixelSize, 11);
        // After the error both the report and the typed fields are unchanged, so the user can
        // correct the value in place.
        QCOMPARE(page.memo->toPlainText(), previous);
        for (int i = 0; i < fields.size(); ++i) {
            QCOMPARE(page.fields[i]->text(), fields[i]);
        }
    }

    void noSelectedLevelLeavesTheReport()
    {
        Ui::TForm1& ui = Form1->Controls();
        QTest::mouseClick(ui.Button2, Qt::LeftButton);
        const QString previous = ui.Memo1->toPlainText();
        // Index -1 clears the selection. The count is changed as well, because a recalculation
        // with the old values would give the same report and go unnoticed.
        ui.RadioGroup1->setItemIndex(-1);
        ui.Edit2->setText("7");
        QTest::mouseClick(ui.Button2, Qt::LeftButton);
        QCOMPARE(ui.Memo1->toPlainText(), previous);

        // The fields are still converted first.
        ui.Edit1->setText("");
        // An empty price still brings up the error without a level chosen, so the check for a
        // level has to stay after the conversions.
        const auto box = fixture_.ExpectMessageBox([&] { QTest::mouseClick(ui.Button2, Qt::LeftButton); });
        QCOMPARE(box.text, QStringLiteral("'' is not a valid integer value."));
    }

    // Columns hold the text before, the keys pressed and the text after. The caret starts at the
    // end of the text, because setText() puts it there.
    void fieldsTakeOnlyDigitsFromTheKeyboard_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QList<KeyStep>>("keys");
        QTest::addColumn<QString>("after");

        const KeyStep backspace{Qt::Key_Backspace, "\b"};
        QTest::newRow("digits and a letter")
            << "" << QList<KeyStep>{Char('1'), Char('2'), Char('a'), Char('3')} << "123";
        QTest::newRow("minus then five") << "" << QList<KeyStep>{Char('-'), Char('5')} << "5";
        QTest::newRow("signs, blanks, separators")
            << "7" << QList<KeyStep>{Char('+'), Char(' '), Char('.'), Char(','), Char('$'), Char('x')} << "7";
        // The key code is unknown here, so the field has to judge the text that the key delivers.
        QTest::newRow("Cyrillic letter") << "7" << QList<KeyStep>{{Qt::Key_unknown, "ж"}} << "7";
        QTest::newRow("Enter and Escape")
            << "7" << QList<KeyStep>{{Qt::Key_Return, "\r"}, {Qt::Key_Enter, "\r"}, {Qt::Key_Escape, "\x1b"}} << "7";
        QTest::newRow("backspace") << "123" << QList<KeyStep>{backspace, backspace} << "1";
        // Ctrl+Backspace delivers the character 0x7f instead of a backspace and must change
        // nothing. Delete in the next row carries the same text and must work, so the text alone
        // cannot decide.
        QTest::newRow("Ctrl+Backspace") << "123" << QList<KeyStep>{{Qt::Key_Backspace, "\x7f", Qt::ControlModifier}}
                                        << "123";
        // Home and Delete remove the 1 and leave 23, then End and 9 give 239.
        QTest::newRow("delete and caret keys")
            << "123" << QList<KeyStep>{{Qt::Key_Home, ""}, {Qt::Key_Delete, "\x7f"}, {Qt::Key_End, ""}, Char('9')}
            << "239";
        // If Ctrl+A selected the text, the 3 would replace it, and if Ctrl+Z undid the typing, the
        // 3 would vanish. The result 123 rules out both.
        QTest::newRow("Ctrl+A and Ctrl+Z do nothing")
            << "12" << QList<KeyStep>{Ctrl(Qt::Key_A, 1), Char('3'), Ctrl(Qt::Key_Z, 26)} << "123";
        QTest::newRow("Alt with a digit") << "1" << QList<KeyStep>{{Qt::Key_5, "5", Qt::AltModifier}} << "1";
        QTest::newRow("Ctrl with a digit") << "1" << QList<KeyStep>{{Qt::Key_5, "5", Qt::ControlModifier}} << "1";
        // Ctrl+H delivers the backspace character itself: 123 becomes 12, and the 7 makes it 127.
        QTest::newRow("Ctrl+H deletes like Backspace")
            << "123" << QList<KeyStep>{Ctrl(Qt::Key_H, 8), Char('7')} << "127";
    }

    void fieldsTakeOnlyDigitsFromTheKeyboard()
    {
        QFETCH(QString, before);
        QFETCH(QList<KeyStep>, keys);
        QFETCH(QString, after);

        Ui::TForm1& ui = Form1->Controls();
        // Covers the fields of both calculator tabs, which must all follow the same key rules.
        for (QLineEdit* field : {ui.Edit1, ui.Edit2, ui.Edit3, ui.Edit4, ui.Edit5}) {
            // A field on a hidden page cannot take the focus, so its page comes to the front
            // first. setCurrentWidget() expects a page, which counts on the field's direct parent
            // being one.
            ui.PageControl1->setCurrentWidget(field->parentWidget());
            field->setText(before);
            field->setFocus();
            for (const KeyStep& step : keys) {
                Press(field, step);
            }
            QCOMPARE(field->text(), after);
        }
    }

    // The field starts as 12 and the clipboard as -7x, so an unchanged clipboard shows that
    // nothing was copied. The Ctrl+letter shortcuts do nothing, while the Insert and Delete
    // combinations work.
    void clipboardKeys_data()
    {
        QTest::addColumn<QList<KeyStep>>("keys");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("clipboard");

        const KeyStep selectAll{Qt::Key_Home, "", Qt::ShiftModifier}; // caret at the end: select all leftwards
        QTest::newRow("Ctrl+V does nothing") << QList<KeyStep>{Ctrl(Qt::Key_V, 22)} << "12"
                                             << "-7x";
        // The paste goes in at the caret after 12 and keeps the minus and the letter, which could
        // not be typed.
        QTest::newRow("Shift+Insert pastes unfiltered")
            << QList<KeyStep>{{Qt::Key_Insert, "", Qt::ShiftModifier}} << "12-7x"
            << "-7x";
        QTest::newRow("Ctrl+C does not copy") << QList<KeyStep>{selectAll, Ctrl(Qt::Key_C, 3)} << "12"
                                              << "-7x";
        QTest::newRow("Ctrl+Insert copies")
            << QList<KeyStep>{selectAll, {Qt::Key_Insert, "", Qt::ControlModifier}} << "12"
            << "12";
        QTest::newRow("Ctrl+X does not cut") << QList<KeyStep>{selectAll, Ctrl(Qt::Key_X, 24)} << "12"
                                             << "-7x";
        QTest::newRow("Shift+Delete cuts") << QList<KeyStep>{selectAll, {Qt::Key_Delete, "", Qt::ShiftModifier}} << ""
                                           << "12";
    }

    void clipboardKeys()
    {
        QFETCH(QList<KeyStep>, keys);
        QFETCH(QString, after);
        QFETCH(QString, clipboard);

        QLineEdit* field = Form1->Controls().Edit2;
        field->setText("12");
        field->setFocus();
        // The clipboard belongs to the application and not to the windows, so new windows do not
        // reset it. It is set again for each row, because some rows overwrite it.
        QApplication::clipboard()->setText("-7x");
        for (const KeyStep& step : keys) {
            Press(field, step);
        }
        QCOMPARE(field->text(), after);
        QCOMPARE(QApplication::clipboard()->text(), clipboard);
    }

    // The field's own context menu, opened as a person opens it, speaks the
    // program's language and pastes without the key filter.
    void contextMenuPasteIsNotFiltered()
    {
        QLineEdit* field = Form1->Controls().Edit1;
        field->setText("5");
        field->setFocus();
        QApplication::clipboard()->setText(" $1F");
        QStringList texts;
        // Queued before the menu is opened, so it runs from the event loop once the popup is up,
        // whether or not opening the menu blocks.
        QTimer::singleShot(0, field, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // A failed check leaves only this lambda. The list of texts then stays empty, and the
            // wait below fails the test.
            QVERIFY(menu != nullptr);
            QAction* paste = nullptr;
            for (QAction* action : menu->actions()) {
                texts << action->text();
                // Matched by its beginning, because a shortcut may follow after a tab, as in the
                // text of the copy item.
                paste = action->text().startsWith(QStringLiteral("В&ставить")) ? action : paste;
            }
            if (paste != nullptr) {
                paste->trigger();
            }
            // An open popup would take the input meant for the widgets behind it.
            menu->close();
        });
        QContextMenuEvent open(QContextMenuEvent::Keyboard, QPoint(2, 2), field->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(field, &open);
        // Runs the event loop until the queued lambda has read the menu.
        QTRY_VERIFY(!texts.isEmpty());
        QVERIFY2(texts.contains(QStringLiteral("&Копировать\tCtrl+C")), qPrintable(texts.join(" | ")));
        // The caret stood after the 5, so the pasted text follows it, with its blank, dollar sign
        // and letter kept.
        QCOMPARE(field->text(), QStringLiteral("5 $1F"));
    }

    // Text from an input method arrives as one string without key presses. The field must keep the
    // digits and drop the rest, so 1a2 ж3 gives 123, rather than take or refuse the string whole.
    void inputMethodTextIsJudgedCharacterByCharacter()
    {
        QLineEdit* field = Form1->Controls().Edit3;
        field->setText("");
        field->setFocus();
        QInputMethodEvent commit;
        commit.setCommitString("1a2 ж3");
        QApplication::sendEvent(field, &commit);
        QCOMPARE(field->text(), QStringLiteral("123"));
    }

    void tabKeyVisitsTheControlsInDesignedOrder_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("order");
        // The object name that Qt itself gives to the tab bar inside a QTabWidget.
        const QString tabBar = "qt_tabwidget_tabbar";
        // The list ends with the tab bar, where the walk began, so it describes the full circle. A
        // radio group counts as one stop, at its selected item.
        QTest::newRow("orb tab") << 0 << QStringList{"RadioGroup1Item0", "Button2", "Edit1", "Memo1", "Edit2", tabBar};
        // Memo2 accepts typing, yet Tab has to move on from it instead of inserting a tab
        // character.
        QTest::newRow("stone tab") << 1
                                   << QStringList{"Button3", "RadioGroup2Item0", "Memo2", "Edit3", "Edit4", "Edit5",
                                                  tabBar};
        // This page has no stop of its own, so Tab leads from the tab bar back to it.
        QTest::newRow("third tab") << 2 << QStringList{tabBar};
    }

    void tabKeyVisitsTheControlsInDesignedOrder()
    {
        QFETCH(int, tab);
        QFETCH(QStringList, order);

        Ui::TForm1& ui = Form1->Controls();
        ui.PageControl1->setCurrentIndex(tab);
        ui.PageControl1->tabBar()->setFocus();
        QStringList visited;
        for (int i = 0; i < order.size(); ++i) {
            // The key goes to whichever widget has the focus at that moment, so each press
            // continues from where the last one arrived. An additional stop would shift the names
            // that follow.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, order);
    }

    void theSelectedLevelIsTheTabStop()
    {
        Ui::TForm1& ui = Form1->Controls();
        // Item 7 is level 9. Tab has to enter the group there and not at its first item, and the
        // Down key then moves the selection as well as the focus.
        ui.RadioGroup1->button(7)->click();
        ui.PageControl1->tabBar()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), ui.RadioGroup1->button(7));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(ui.RadioGroup1->itemIndex(), 8);
    }

    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");

        QTest::newRow("orbs, Enter") << 0 << int(Qt::Key_Return) << int(Qt::NoModifier);
        // The keypad key is a different key code and comes with its own modifier, so a handler for
        // Return alone would miss it.
        QTest::newRow("orbs, keypad Enter") << 0 << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::newRow("stones, Enter") << 1 << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("stones, keypad Enter") << 1 << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }

    void enterPressesTheFocusedButton()
    {
        QFETCH(int, tab);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        const CalculatorTab page = ShowCalculatorTab(tab);
        page.button->setFocus();
        QTest::keyClick(page.button, static_cast<Qt::Key>(key), static_cast<Qt::KeyboardModifiers>(modifiers));
        // Waits for the report, so a button that acts slightly after the key press still passes.
        QTRY_VERIFY(!page.memo->toPlainText().isEmpty());
    }

    // From and to are item indexes, 0 for level 2 up to 10 for level 12. Right acts as Down and
    // Left as Up.
    void arrowKeysStepThroughTheItemsInOrder_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");

        QTest::newRow("Down from 12 wraps to 2") << 10 << int(Qt::Key_Down) << 0;
        QTest::newRow("Right from 12 wraps to 2") << 10 << int(Qt::Key_Right) << 0;
        // Level 7 is the last item of the first column and level 8 the first of the second, so the
        // step follows the items' order and not their places on the screen.
        QTest::newRow("Right from 7 goes to 8") << 5 << int(Qt::Key_Right) << 6;
        QTest::newRow("Down from 7 goes to 8") << 5 << int(Qt::Key_Down) << 6;
        QTest::newRow("Up from 2 wraps to 12") << 0 << int(Qt::Key_Up) << 10;
        QTest::newRow("Left from 8 goes to 7") << 6 << int(Qt::Key_Left) << 5;
        QTest::newRow("Up from 3 goes to 2") << 1 << int(Qt::Key_Up) << 0;
    }

    void arrowKeysStepThroughTheItemsInOrder()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        for (int tab : {0, 1}) {
            const CalculatorTab page = ShowCalculatorTab(tab);
            // Selection and focus start on the same item, because the key is handled from the
            // focused button while the result is read from the selection.
            page.levels->setItemIndex(from);
            page.levels->button(from)->setFocus();
            QTest::keyClick(page.levels->button(from), static_cast<Qt::Key>(key));
            QCOMPARE(page.levels->itemIndex(), to);
            QVERIFY(page.levels->button(to)->hasFocus());
        }
    }

    // Only the focused item shows a focus mark, never the group's caption.
    void aRadioGroupCaptionNeverShowsFocus()
    {
        const CalculatorTab page = CalculatorTabOf(0);
        // The strip at the top of the group, 14 pixels high, where the caption is drawn.
        const QRect caption(0, 0, page.levels->width(), 14);
        // Focus marks show once the keyboard has moved the focus.
        Form1->setAttribute(Qt::WA_KeyboardFocusChange, true);
        page.fields[0]->setFocus();
        // The reference picture is taken with the focus in an edit field. The later one must equal
        // it pixel for pixel, so nothing else in the strip may change either.
        const QImage unfocused = page.levels->grab(caption).toImage();
        page.levels->button(3)->click();
        page.levels->button(3)->setFocus(Qt::TabFocusReason);
        QVERIFY(page.levels->button(3)->hasFocus());
        QCOMPARE(page.levels->grab(caption).toImage(), unfocused);
    }

    void panelsShowTheirRaisedBevel()
    {
        Ui::TForm1& ui = Form1->Controls();
        for (QWidget* panel : {static_cast<QWidget*>(ui.Panel1), static_cast<QWidget*>(ui.Panel2)}) {
            ui.PageControl1->setCurrentWidget(panel->parentWidget());
            // As the window shows it: the panel over the tab page's background.
            const QImage image = Form1->grab(QRect(panel->mapTo(Form1, QPoint(0, 0)), panel->size())).toImage();
            // Every edge stands out from the face: light on top and left, dark
            // on the bottom and right.
            constexpr int kVisible = 12;
            // The face is sampled two pixels below the top edge, inside the bevel. The edges are
            // sampled in the middle of each side, away from the corners where light and dark meet.
            const int face = qGray(image.pixel(image.width() / 2, 2));
            const int w = image.width();
            const int h = image.height();
            // The subtraction is ordered by the expected direction: edge less face for the light
            // sides, face less edge for the dark ones. A sunken bevel would give negative values
            // and fail.
            QVERIFY2(qGray(image.pixel(w / 2, 0)) - face >= kVisible, "top edge");
            QVERIFY2(qGray(image.pixel(0, h / 2)) - face >= kVisible, "left edge");
            QVERIFY2(face - qGray(image.pixel(w / 2, h - 1)) >= kVisible, "bottom edge");
            QVERIFY2(face - qGray(image.pixel(w - 1, h / 2)) >= kVisible, "right edge");
        }
    }

    void aMemoShowsItsSelectionOnlyWithTheFocus()
    {
        Ui::TForm1& ui = Form1->Controls();
        QTest::mouseClick(ui.Button2, Qt::LeftButton);
        ui.Memo1->setFocus();
        ui.Memo1->selectAll();
        // The colour for the active state is looked for as an exact match, so one pixel of it
        // anywhere in the memo counts as a visible selection.
        const QColor highlight = ui.Memo1->palette().color(QPalette::Active, QPalette::Highlight);
        auto showsHighlight = [&] {
            const QImage image = ui.Memo1->viewport()->grab().toImage();
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    if (image.pixelColor(x, y) == highlight) {
                        return true;
                    }
                }
            }
            return false;
        };
        // Confirms that the search finds the highlight while the memo has the focus. Without this
        // the negative check below could pass for the wrong reason.
        QVERIFY(showsHighlight());
        ui.Edit1->setFocus();
        QVERIFY(!showsHighlight());
    }

    void menusTakeTheMenuBarsFont()
    {
        Ui::TForm1& ui = Form1->Controls();
        // QFontInfo reports the font really used on the screen, so a substituted family or size
        // would show up here.
        const int bar = QFontInfo(ui.MainMenu1->font()).pixelSize();
        QCOMPARE(bar, 11);
        for (QAction* action : ui.MainMenu1->actions()) {
            // Entries of the bar that trigger directly have no menu and are skipped.
            if (QMenu* menu = action->menu()) {
                QCOMPARE(QFontInfo(menu->font()).pixelSize(), bar);
                QCOMPARE(QFontInfo(menu->font()).family(), QFontInfo(ui.MainMenu1->font()).family());
            }
        }
    }

    void sizeIsFixed()
    {
        QCOMPARE(Form1->centralWidget()->size(), QSize(361, 489));
        QCOMPARE(Form1->minimumSize(), Form1->maximumSize());
        const QSize before = Form1->size();
        // Asks for a larger window through code. The equal minimum and maximum hold the size, not
        // merely the lack of a border to drag.
        Form1->resize(before + QSize(100, 100));
        QCOMPARE(Form1->size(), before);
    }

    // The rows with the About window open matter most: a second visible window would keep Qt from
    // quitting when the main one closes, unless the program ends itself.
    void menuClosesTheProgram_data()
    {
        QTest::addColumn<bool>("aboutOpen");
        QTest::addColumn<bool>("viaCloseButton");
        QTest::newRow("menu") << false << false;
        QTest::newRow("menu with the About window open") << true << false;
        QTest::newRow("title-bar close with the About window open") << true << true;
    }

    void menuClosesTheProgram()
    {
        QFETCH(bool, aboutOpen);
        QFETCH(bool, viaCloseButton);
        Ui::TForm1& ui = Form1->Controls();
        if (aboutOpen) {
            ui.N3->trigger();
        }
        // N1 holds the closing action and nothing else.
        QCOMPARE(ui.N1->actions(), QList<QAction*>{ui.N2});
        // Queued so that it runs inside exec() below. Quitting before the event loop has started
        // would have no effect on it.
        QTimer::singleShot(0, Form1, [&] {
            if (viaCloseButton) {
                Form1->close();
            } else {
                ui.N2->trigger();
            }
        });
        // A stuck loop fails instead of hanging; the timer ends with the test.
        QTimer stuck;
        stuck.setSingleShot(true);
        // Exit code 1 differs from the 0 expected of a normal end, so running into the five-second
        // limit fails the comparison.
        connect(&stuck, &QTimer::timeout, [] { QApplication::exit(1); });
        stuck.start(5000);
        QCOMPARE(QApplication::exec(), 0);
    }

    void aboutIsShownOnceAndComesBack()
    {
        Ui::TForm1& ui = Form1->Controls();
        ui.N3->trigger();
        QVERIFY(Form2->isVisible());
        // Triggered while the window is already open. The count below must stay at one, so the
        // action has to reuse the existing window.
        ui.N3->trigger();
        int aboutWindows = 0;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            aboutWindows += qobject_cast<TForm2*>(window) != nullptr ? 1 : 0;
        }
        QCOMPARE(aboutWindows, 1);
        QVERIFY(Form1->isEnabled());

        // Turns null if closing deletes the window. It must only be hidden, because the action
        // shows the same object again.
        QPointer<TForm2> about(Form2);
        Form2->close();
        QVERIFY(!about.isNull());
        QVERIFY(!Form2->isVisible());
        QVERIFY(Form1->isVisible());
        ui.N3->trigger();
        QVERIFY(Form2->isVisible());
    }

    void memo1IsReadOnlyAndMemo2TakesTyping()
    {
        Ui::TForm1& ui = Form1->Controls();
        ui.Memo1->setFocus();
        QTest::keyClicks(ui.Memo1, "abc");
        QVERIFY(ui.Memo1->toPlainText().isEmpty());
        ui.PageControl1->setCurrentIndex(1);
        ui.Memo2->setFocus();
        // Typed text stays in Memo2 until the next calculation, which replaces it with the report
        // for level 2.
        QTest::keyClicks(ui.Memo2, "note");
        QCOMPARE(ui.Memo2->toPlainText(), QStringLiteral("note"));
        QTest::mouseClick(ui.Button3, Qt::LeftButton);
        QCOMPARE(ui.Memo2->toPlainText(), MemoText(vendrel::calc::BuildStoneReport(530, 60000, 1, 0)));
    }

    void controlsHaveAccessibleNames()
    {
        Ui::TForm1& ui = Form1->Controls();
        // Names are checked as assistive software reads them. The memos have no caption of their
        // own on the control, so their names have to be set explicitly.
        const QList<QPair<QWidget*, QString>> named = {
            {ui.Edit1, "Введите стоимость шара 1ур."},  {ui.Edit2, "Введите количество необходимых шаров:"},
            {ui.Edit3, "Укажите стоимость камня 1ур:"}, {ui.Edit4, "Укажите стоимость камня 5ур:"},
            {ui.Edit5, "Укажите количество камней:"},   {ui.Button2, "РАСЧЕТ"},
            {ui.RadioGroup1, "Выберите уровень шара"},  {ui.Memo1, "Расчёт шаров дракона"},
            {ui.Memo2, "Расчёт камней и яшмы"},
        };
        for (const auto& [widget, name] : named) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
            QVERIFY(accessible != nullptr);
            QCOMPARE(accessible->text(QAccessible::Name), name);
        }
    }

    void radioItemsFillColumnsTopToBottom()
    {
        const auto* group = Form1->Controls().RadioGroup1;
        // Eleven items, levels 2 to 12, in columns of six: items 0 to 5 share the first column,
        // and item 6 starts the second at the height of item 0.
        QCOMPARE(group->items().size(), 11);
        QCOMPARE(group->button(0)->text(), QStringLiteral("2ур"));
        QCOMPARE(group->button(5)->text(), QStringLiteral("7ур"));
        QCOMPARE(group->button(5)->x(), group->button(0)->x());
        QVERIFY(group->button(5)->y() > group->button(4)->y());
        QVERIFY(group->button(6)->x() > group->button(0)->x());
        QCOMPARE(group->button(6)->y(), group->button(0)->y());
    }

    // Every control sits inside its parent and no two siblings overlap, so
    // no text is clipped or covered at the designed size, on every page as
    // the player opens it.
    void nothingIsClippedOrCovered()
    {
        Ui::TForm1& ui = Form1->Controls();
        // Shows each page once before measuring, so that work done when a page first appears is
        // finished.
        for (int tab = 0; tab < ui.PageControl1->count(); ++tab) {
            ui.PageControl1->setCurrentIndex(tab);
        }
        // Containers are found by the start of their object names. A renamed page or panel would
        // drop out of the check without a failure as long as one match remains.
        const QList<QWidget*> containers = Form1->findChildren<QWidget*>(QRegularExpression("^(TabSheet|Panel)"));
        QVERIFY(!containers.isEmpty());
        for (QWidget* container : containers) {
            // Only direct children, because a child's geometry is given in its parent's
            // coordinates and overlap is meaningful among siblings.
            const QList<QWidget*> children = container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            for (QWidget* child : children) {
                QVERIFY2(container->rect().contains(child->geometry()), qPrintable(child->objectName()));
                if (auto* label = qobject_cast<QLabel*>(child)) {
                    // A label narrower than its size hint would cut its text even when it lies
                    // inside its parent.
                    QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->objectName()));
                }
                for (QWidget* other : children) {
                    if (other != child) {
                        QVERIFY2(!child->geometry().intersects(other->geometry()),
                                 qPrintable(child->objectName() + " covers " + other->objectName()));
                    }
                }
            }
        }
        // Radio buttons sit inside the groups, which the name pattern above does not match, so
        // they are checked here. Both the round indicator and a line of text must fit in the
        // height.
        for (QRadioButton* radio : Form1->findChildren<QRadioButton*>()) {
            const int indicator = radio->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, nullptr, radio);
            QVERIFY2(radio->height() >= indicator, qPrintable(radio->objectName()));
            QVERIFY2(radio->height() >= radio->fontMetrics().height(), qPrintable(radio->objectName()));
            QVERIFY2(radio->width() >= radio->sizeHint().width(), qPrintable(radio->objectName()));
            QVERIFY2(radio->parentWidget()->rect().contains(radio->geometry()), qPrintable(radio->objectName()));
        }
    }

    void fontsHaveTheirDesignedHeights()
    {
        // Sizes are compared in pixels. The two calculation buttons differ on purpose in the
        // expected values: 16 bold on the orb tab, 21 regular on the stone tab.
        Ui::TForm1& ui = Form1->Controls();
        QCOMPARE(ui.Edit1->font().pixelSize(), 11);
        QCOMPARE(ui.Button2->font().pixelSize(), 16);
        QVERIFY(ui.Button2->font().bold());
        QCOMPARE(ui.Button3->font().pixelSize(), 21);
        QVERIFY(!ui.Button3->font().bold());
        QCOMPARE(ui.Label11->font().pixelSize(), 21);
    }

private:
    // Owns the watch for unexpected dialogs across each test, from init() to cleanup().
    vendrel::test::GuiFixture fixture_;
};

// Defines main(), so this source builds into a program of its own. The moc include has to follow
// the class, whose Q_OBJECT code it provides.
VENDREL_GUI_TEST_MAIN(MainWindowTest)

#include "MainWindowTest.moc"
