// A seeded, reproducible monkey on the real main window: random key presses,
// pastes, clicks, level changes and tab switches. After every step:
//  - a report box holds its previous content, or exactly the one whole report
//    that the fields and level called for;
//  - a failed conversion showed its box naming the first bad field;
//  - a field holds digits, or characters that were pasted into it;
//  - no unexpected dialog appeared.
// A failure names its seed and step. Replay one seed with
//   VENDREL_MONKEY_SEED=<seed> VENDREL_MONKEY_STEPS=<steps> ./MonkeyTest

#include "GuiFixture.h"

#include "Unit1.h"
#include "ui_Unit1.h"

#include "vendrel/calculators/OrbReport.h"
#include "vendrel/calculators/StoneReport.h"
#include "vendrel/platform/AnsiText.h"
#include "vendrel/platform/Exception.h"
#include "vendrel/platform/StrToInt.h"

#include <QApplication>
#include <QClipboard>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

#include <map>
#include <optional>
#include <random>
#include <set>

namespace {

using vendrel::test::CalculatorTab;
using vendrel::test::CalculatorTabOf;
using vendrel::test::KeyStep;
using vendrel::test::MemoText;
using vendrel::test::Press;

// Pick draws evenly over the entries, so a repeated entry weighs more: Backspace stands twice and
// comes up in 2 of 33 draws. Adding, removing or moving an entry changes what a given seed
// replays. Shift+Insert is the only entry whose clipboard text Step remembers. If Ctrl+V put a
// non-digit into a field that had never been given that character, CheckFields would fail.
const std::vector<KeyStep> kKeys = {
    {Qt::Key_0, "0"},
    {Qt::Key_1, "1"},
    {Qt::Key_5, "5"},
    {Qt::Key_9, "9"},
    {Qt::Key_7, "7"},
    {Qt::Key_A, "a"},
    {Qt::Key_X, "x"},
    {Qt::Key_unknown, "ж"},
    {Qt::Key_Minus, "-"},
    {Qt::Key_Plus, "+"},
    {Qt::Key_Space, " "},
    {Qt::Key_Period, "."},
    {Qt::Key_Dollar, "$"},
    {Qt::Key_Backspace, "\b"},
    {Qt::Key_Backspace, "\b"},
    {Qt::Key_Delete, "\x7f"},
    {Qt::Key_Left, ""},
    {Qt::Key_Right, ""},
    {Qt::Key_Home, ""},
    {Qt::Key_End, ""},
    {Qt::Key_Home, "", Qt::ShiftModifier},
    {Qt::Key_End, "", Qt::ShiftModifier},
    {Qt::Key_Return, "\r"},
    {Qt::Key_Escape, "\x1b"},
    {Qt::Key_A, "\x01", Qt::ControlModifier},
    {Qt::Key_C, "\x03", Qt::ControlModifier},
    {Qt::Key_V, "\x16", Qt::ControlModifier},
    {Qt::Key_X, "\x18", Qt::ControlModifier},
    {Qt::Key_Z, "\x1a", Qt::ControlModifier},
    {Qt::Key_Insert, "", Qt::ShiftModifier},
    {Qt::Key_Insert, "", Qt::ControlModifier},
    {Qt::Key_Delete, "", Qt::ShiftModifier},
    {Qt::Key_3, "3", Qt::AltModifier},
};

// The texts sit around the edges of number parsing: 0x7FFFFFFF is the largest signed 32-bit value,
// 2147483648 is one past it, and others are empty, a bare sign or padded with spaces. Nothing here
// says which ones convert; Calculate asks StrToInt.
const QStringList kClipboardTexts = {"42", " -5", "$FF", "0x7FFFFFFF", "abc", "2147483648", "", "12 ", "ж9", "-"};

} // namespace

// Each data row is one seed. randomUse loops over Step, which snapshots both memos, performs one
// random action and compares; a press of the button goes through Calculate, which works out the
// expected outcome from the fields first. CheckFields ends every step that gets that far.
class MonkeyTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each data row, so every seed gets its own Setup and
    // Teardown.
    void init() { fixture_.Setup(); }
    void cleanup() { fixture_.Teardown(); }

    void randomUse_data()
    {
        QTest::addColumn<unsigned>("seed");
        QTest::addColumn<int>("steps");
        const int steps = qEnvironmentVariableIsSet("VENDREL_MONKEY_STEPS")
                              ? qEnvironmentVariableIntValue("VENDREL_MONKEY_STEPS")
                              : 2000;
        // A seed from the environment replaces the built-in list instead of joining it, so a
        // replay runs one row only.
        if (qEnvironmentVariableIsSet("VENDREL_MONKEY_SEED")) {
            const unsigned seed = qEnvironmentVariable("VENDREL_MONKEY_SEED").toUInt();
            QTest::newRow(qPrintable(QString::number(seed))) << seed << steps;
            return;
        }
        for (const unsigned seed : {1U, 2U, 3U, 20261215U, 4242U}) {
            QTest::newRow(qPrintable(QString::number(seed))) << seed << steps;
        }
    }

    void randomUse()
    {
        QFETCH(unsigned, seed);
        QFETCH(int, steps);
        // The test object outlives a row, so the generator, the pasted characters and the counters
        // are reset here. Left over, the old characters would excuse ones that this run never
        // pasted.
        random_.seed(seed);
        pasted_.clear();
        reports_ = errors_ = 0;
        for (step_ = 0; step_ < steps; ++step_) {
            Step();
            // A failed QCOMPARE or QVERIFY returns only from the function it stands in, so the
            // loop has to ask whether Step failed, or it would carry on.
            if (QTest::currentTestFailed()) {
                // The step counts from 0 but the replay variable is a number of steps: a failure
                // at step 41 needs 42 of them.
                qWarning("monkey failed: seed %u, step %d (replay: VENDREL_MONKEY_SEED=%u VENDREL_MONKEY_STEPS=%d)",
                         seed, step_, seed, step_ + 1);
                return;
            }
        }
        qInfo("seed %u: %d steps, %d reports, %d conversion errors", seed, steps, reports_, errors_);
    }

private:
    // The bounds are inclusive, so Pick(3) gives 0, 1 or 2, and count must be at least 1. Each
    // call advances the generator; one more or one fewer anywhere shifts the rest of a seed's run.
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

    QLineEdit* AnyField(const CalculatorTab& page) { return page.fields[Pick(static_cast<int>(page.fields.size()))]; }

    void Step()
    {
        Ui::TForm1& ui = Form1->Controls();
        const int tab = ui.PageControl1->currentIndex();
        const CalculatorTab page = CalculatorTabOf(tab); // the stone tab's when the third is showing
        const QString memo1 = ui.Memo1->toPlainText();
        const QString memo2 = ui.Memo2->toPlainText();
        bool memo2Typed = false;

        // Of 100 draws, 5 switch tabs, 40 press a key, 12 type a number, 5 fill the clipboard, 6
        // paste, 10 click a level and 4 move it by arrow key. The remaining 18 calculate, except
        // that on tab 1 three of them type into Memo2.
        const int action = Pick(100);
        // The third tab has no calculator, so every step there clicks a tab until another one
        // shows. The branches below can rely on tab being 0 or 1.
        if (tab == 2 || action < 5) {
            QTest::mouseClick(ui.PageControl1->tabBar(), Qt::LeftButton, Qt::NoModifier,
                              ui.PageControl1->tabBar()->tabRect(Pick(3)).center());
        } else if (action < 45) {
            QLineEdit* field = AnyField(page);
            field->setFocus();
            const KeyStep& key = kKeys[static_cast<std::size_t>(Pick(static_cast<int>(kKeys.size())))];
            // The text is read from the clipboard itself, since a copy or cut key may have
            // replaced what was last set from kClipboardTexts.
            if (key.key == Qt::Key_Insert && key.modifiers == Qt::ShiftModifier) {
                Remember(field, QApplication::clipboard()->text());
            }
            Press(field, key);
        } else if (action < 57) {
            // Select the field's text and type a fresh number over it.
            QLineEdit* field = AnyField(page);
            field->setFocus();
            QTest::keyClick(field, Qt::Key_End);
            QTest::keyClick(field, Qt::Key_Home, Qt::ShiftModifier);
            for (int digits = 1 + Pick(5); digits > 0; --digits) {
                QTest::keyClick(field, static_cast<char>('0' + Pick(10)));
            }
        } else if (action < 62) {
            QApplication::clipboard()->setText(kClipboardTexts[Pick(static_cast<int>(kClipboardTexts.size()))]);
        } else if (action < 68) {
            QLineEdit* field = AnyField(page);
            Remember(field, QApplication::clipboard()->text());
            field->paste(); // what the field's context menu does
        } else if (action < 78) {
            page.levels->button(Pick(11))->click();
        } else if (action < 82) {
            QRadioButton* checked = page.levels->button(page.levels->itemIndex());
            checked->setFocus();
            QTest::keyClick(checked, Pick(2) == 0 ? Qt::Key_Down : Qt::Key_Up);
        } else if (action < 85 && tab == 1) {
            ui.Memo2->setFocus();
            QTest::keyClicks(ui.Memo2, "z");
            memo2Typed = true;
        } else {
            // Calculate does its own memo checks, and the comparisons below would reject the new
            // report, hence the return.
            Calculate(tab, tab == 0 ? memo2 : memo1);
            CheckFields();
            return;
        }
        QCOMPARE(ui.Memo1->toPlainText(), memo1);
        if (!memo2Typed) {
            QCOMPARE(ui.Memo2->toPlainText(), memo2);
        }
        CheckFields();
    }

    // Presses РАСЧЕТ and checks the outcome against the fields as they are.
    void Calculate(int tab, const QString& otherMemo)
    {
        const CalculatorTab page = CalculatorTabOf(tab);
        const QString before = page.memo->toPlainText();
        std::vector<std::int64_t> values;
        std::optional<QString> error;
        // Fields are converted in page order and the first failure ends the loop: with "12", "abc"
        // and "-" the expected message is the one for "abc".
        for (QLineEdit* field : page.fields) {
            try {
                values.push_back(vendrel::platform::StrToInt(field->text().toStdString()));
            } catch (const vendrel::platform::EConvertError& e) {
                error = QString::fromStdString(vendrel::platform::ErrorDisplayText(e.Message()));
                break;
            }
        }
        if (error) {
            const auto box = fixture_.ExpectMessageBox([&] { QTest::mouseClick(page.button, Qt::LeftButton); });
            QVERIFY(box.shown);
            QCOMPARE(box.text, *error);
            QCOMPARE(page.memo->toPlainText(), before);
            ++errors_;
        } else {
            QTest::mouseClick(page.button, Qt::LeftButton);
            const int level = page.levels->itemIndex();
            // Equality with the whole text means that a new report replaces the old one and is not
            // appended to it.
            const auto lines = tab == 0 ? vendrel::calc::BuildOrbReport(values[0], values[1], level)
                                        : vendrel::calc::BuildStoneReport(values[0], values[1], values[2], level);
            QCOMPARE(page.memo->toPlainText(), MemoText(lines));
            ++reports_;
        }
        // 1 - tab swaps 0 and 1; Step never calls this with tab 2.
        const CalculatorTab other = CalculatorTabOf(1 - tab);
        QCOMPARE(other.memo->toPlainText(), otherMemo);
    }

    void Remember(QLineEdit* field, const QString& text)
    {
        // Single characters are kept, not whole texts, and they stay for the rest of the run,
        // because later editing can leave any part of a paste behind. After pasting "0x7FFFFFFF"
        // an x in that field is accepted, however it got there.
        for (const QChar c : text) {
            pasted_[field].insert(c);
        }
    }

    void CheckFields()
    {
        Ui::TForm1& ui = Form1->Controls();
        // All five fields are checked, including those on the tab that is not showing, so a key
        // that lands in the wrong field is caught too.
        for (QLineEdit* field : {ui.Edit1, ui.Edit2, ui.Edit3, ui.Edit4, ui.Edit5}) {
            for (const QChar c : field->text()) {
                QVERIFY2(c.isDigit() || pasted_[field].contains(c),
                         qPrintable(field->objectName() + " holds '" + field->text() + "'"));
            }
        }
    }

    vendrel::test::GuiFixture fixture_;
    std::mt19937 random_;
    std::map<QLineEdit*, std::set<QChar>> pasted_;
    int step_ = 0;
    int reports_ = 0;
    int errors_ = 0;
};

VENDREL_GUI_TEST_MAIN(MonkeyTest)

#include "MonkeyTest.moc"
