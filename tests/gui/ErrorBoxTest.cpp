// The error box of a very long paste, on a real 1024 x 768 screen: it fits
// the screen's available area with its OK button on it, shows its text
// whole, and keeps the whole message in its details.

#include "GuiFixture.h"

#include "Unit1.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "ui_Unit1.h"

// Qt Test calls init and cleanup around each data row, so every paste starts with new windows and
// ends with the check for unexpected dialogs.
class ErrorBoxTest : public QObject {
    Q_OBJECT

private slots:
    void init() { fixture_.Setup(); }
    void cleanup() { fixture_.Teardown(); }

    void aLongPasteGivesABoxThatFitsTheScreen_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("paste");

        // 10000 / 6 + 1 is 1667 copies of six characters, 10002 in all; left() trims that to
        // exactly 10000. The blanks give word wrap places to break, which the run of x below does
        // not.
        const QString words = QString("12 ab ").repeated(10000 / 6 + 1).left(10000);
        const QString letters = QString("x").repeated(10000);
        QTest::newRow("orbs, words") << 0 << words;
        QTest::newRow("orbs, no blanks") << 0 << letters;
        QTest::newRow("stones, words") << 1 << words;
        QTest::newRow("stones, no blanks") << 1 << letters;
    }

    void aLongPasteGivesABoxThatFitsTheScreen()
    {
        QFETCH(int, tab);
        QFETCH(QString, paste);

        // The tab has to be in front before the click, because the mouse event goes to the button
        // as the window shows it.
        const vendrel::test::CalculatorTab page = vendrel::test::ShowCalculatorTab(tab);
        page.fields[0]->setText(paste);
        const auto box = fixture_.ExpectMessageBox([&] { QTest::mouseClick(page.button, Qt::LeftButton); });

        QVERIFY(box.shown);
        QVERIFY2(box.screen.contains(box.frame), qPrintable(QStringLiteral("box %1,%2 %3x%4")
                                                                .arg(box.frame.x())
                                                                .arg(box.frame.y())
                                                                .arg(box.frame.width())
                                                                .arg(box.frame.height())));
        QVERIFY2(box.screen.contains(box.okButton), "the OK button is on the screen");
        QVERIFY2(box.textFits, "no line of the text runs past the box");
        const QString message = "'" + paste + "' is not a valid integer value.";
        QCOMPARE(box.detailedText, message);
        // Only the two ends of the visible text are compared, so the middle may be shortened; the
        // details above must hold every character.
        QVERIFY(box.text.startsWith("'" + paste.left(5)));
        QVERIFY(box.text.endsWith(QStringLiteral("integer value.")));
        QCOMPARE(box.format, Qt::PlainText);
    }

    // An ordinary message keeps its ordinary box.
    void aShortPasteKeepsItsBox()
    {
        // CalculatorTabOf leaves the current tab alone, which is enough here because the orb tab
        // is in front at start. The price keeps its valid default, so the count "12 " is the field
        // that fails.
        const vendrel::test::CalculatorTab page = vendrel::test::CalculatorTabOf(0);
        page.fields[1]->setText("12 ");
        const auto box = fixture_.ExpectMessageBox([&] { QTest::mouseClick(page.button, Qt::LeftButton); });
        QCOMPARE(box.text, QStringLiteral("'12 ' is not a valid integer value."));
        QCOMPARE(box.detailedText, QString());
        QVERIFY(box.textFits);
        QCOMPARE(box.buttons, QStringList{"OK"});
    }

private:
    vendrel::test::GuiFixture fixture_;
};

VENDREL_GUI_TEST_MAIN(ErrorBoxTest)

#include "ErrorBoxTest.moc"
