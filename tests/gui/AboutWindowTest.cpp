// The About window: its texts, the prompts under the pointer, and the
// addresses that its clicks hand to the desktop.

#include "Addresses.h"
#include "GuiFixture.h"

#include "Unit1.h"
#include "Unit2.h"
#include "ui_Unit1.h"
#include "ui_Unit2.h"

#include "vendrel/calculators/Version.h"

#include <QDesktopServices>
#include <QEnterEvent>
#include <QLabel>
#include <QTest>
#include <QUrl>

// What the browser is given for a configured address: an address without a
// scheme is opened over https.
QString Opened(const char* address)
{
    // Mirrors the rule for configured addresses, so the expected URL stays right whether or not
    // the constant names its scheme.
    const QString text = QString::fromUtf8(address);
    return text.contains(QStringLiteral("://")) ? text : QStringLiteral("https://") + text;
}

// Receives the addresses that would go to the browser.
class OpenedAddresses : public QObject {
    Q_OBJECT

public:
    // In order of arrival. Emptied before each test, so a test sees its own clicks only.
    QList<QUrl> urls;

public slots:
    // Qt calls this slot by the name given as a string in initTestCase. Renaming it still
    // compiles, but addresses would no longer arrive here.
    void open(const QUrl& url) { urls << url; }
};

class AboutWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Handlers are registered per scheme. Both are needed because an address with its own
        // scheme is opened unchanged, and one that is not caught here would start a real browser.
        QDesktopServices::setUrlHandler("https", &opened_, "open");
        QDesktopServices::setUrlHandler("http", &opened_, "open");
    }
    void cleanupTestCase()
    {
        // The handlers are global to the process and point at opened_, so they are removed while
        // that member still exists.
        QDesktopServices::unsetUrlHandler("https");
        QDesktopServices::unsetUrlHandler("http");
    }
    void init()
    {
        // Setup creates the windows, so it must come before Form1 and Form2 are used. The About
        // window is then opened through the menu action, as in the program, and waited for,
        // because the tests read sizes and send events to visible labels.
        fixture_.Setup();
        opened_.urls.clear();
        Form1->Controls().N3->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(Form2));
    }
    void cleanup() { fixture_.Teardown(); }

    void showsVersionAndAuthor()
    {
        Ui::TForm2& ui = Form2->Controls();
        QCOMPARE(Form2->windowTitle(), QStringLiteral("О программе"));
        QCOMPARE(ui.Label1->text(), QStringLiteral("Версия программы: "));
        QCOMPARE(ui.Label2->text(), QString::fromLatin1(vendrel::calc::kVersion));
        QCOMPARE(ui.Label3->text(), QStringLiteral("Автор программы:"));
        QCOMPARE(ui.Label4->text(), QStringLiteral("Tolvek"));
        QCOMPARE(ui.Label5->text(), QStringLiteral("Контакты:"));
        QCOMPARE(ui.Label6->text(), QString::fromUtf8(kContactPageAddress));
        QCOMPARE(ui.Label7->text(), QString::fromUtf8(kClanSiteAddress));
        QCOMPARE(Form2->centralWidget()->size(), QSize(241, 89));
        // Equal minimum and maximum sizes are what keep the window from being resized.
        QCOMPARE(Form2->minimumSize(), Form2->maximumSize());
        // pixelSize() gives -1 for a font set in points, so these checks also require sizes set in
        // pixels.
        QCOMPARE(ui.Label6->font().pixelSize(), 11);
        QCOMPARE(ui.Label7->font().pixelSize(), 13);
        QVERIFY(ui.Label7->font().bold());
        // A label's geometry is in its parent's coordinates, so comparing it with the panel's own
        // rectangle counts on the labels being direct children of Panel1.
        for (QLabel* label : Form2->findChildren<QLabel*>()) {
            QVERIFY2(ui.Panel1->rect().contains(label->geometry()), qPrintable(label->objectName()));
        }
    }

    // Labels are named by object name and looked up in the test, because the windows are created
    // anew for each row.
    void addressesShowPromptsUnderThePointer_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("prompt");
        QTest::newRow("contact page") << "Label6" << QString::fromUtf8(kContactPageAddress) << "Посетить страницу vk";
        QTest::newRow("clan site") << "Label7" << QString::fromUtf8(kClanSiteAddress) << "Посетить сайт клана)";
    }

    void addressesShowPromptsUnderThePointer()
    {
        QFETCH(QString, label);
        QFETCH(QString, address);
        QFETCH(QString, prompt);

        auto* target = Form2->findChild<QLabel*>(label);
        // The event is sent straight to the label, so the real pointer's position does not decide
        // the result.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(target, &enter);
        QCOMPARE(target->text(), prompt);
        // The label must be resized along with its text, in both directions: too narrow would cut
        // the prompt, too wide would leave an empty area that still takes clicks.
        QCOMPARE(target->width(), target->sizeHint().width());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(target, &leave);
        QCOMPARE(target->text(), address);
        QCOMPARE(target->width(), target->sizeHint().width());
    }

    // Closed with the pointer still over an address, reopened with the
    // pointer elsewhere: the address shows again, not its prompt.
    void aHiddenWindowShowsItsAddresses_data() { addressesShowPromptsUnderThePointer_data(); }

    void aHiddenWindowShowsItsAddresses()
    {
        QFETCH(QString, label);
        QFETCH(QString, address);
        QFETCH(QString, prompt);

        Form2->show();
        auto* target = Form2->findChild<QLabel*>(label);
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(target, &enter);
        QCOMPARE(target->text(), prompt);
        // The test sends no Leave event before closing, so the address has to come back through
        // hiding or showing the window.
        Form2->close();
        Form2->show();
        QCOMPARE(target->text(), address);
        QCOMPARE(target->width(), target->sizeHint().width());
    }

    // An empty opened column means that the click must open nothing, as for the version, the
    // author and the contacts caption.
    void clicksOpenTheFixedAddresses_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("showingPrompt");
        QTest::addColumn<QString>("opened");
        QTest::newRow("contact page") << "Label6" << false << Opened(kContactPageAddress);
        QTest::newRow("clan site while showing its prompt") << "Label7" << true << Opened(kClanSiteAddress);
        QTest::newRow("version") << "Label2" << false << "";
        QTest::newRow("author") << "Label4" << false << "";
        QTest::newRow("contacts caption") << "Label5" << false << "";
    }

    void clicksOpenTheFixedAddresses()
    {
        QFETCH(QString, label);
        QFETCH(bool, showingPrompt);
        QFETCH(QString, opened);

        auto* target = Form2->findChild<QLabel*>(label);
        if (showingPrompt) {
            QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
            QApplication::sendEvent(target, &enter);
        }
        // Read after the optional Enter event, so it holds the prompt in that row. The click must
        // leave the text as it is and still open the address, not the prompt.
        const QString caption = target->text();
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        QCOMPARE(target->text(), caption);
        // Comparing whole lists also catches an address opened twice.
        const QList<QUrl> expected = opened.isEmpty() ? QList<QUrl>{} : QList<QUrl>{QUrl(opened)};
        QCOMPARE(opened_.urls, expected);
    }

    void closingHidesTheWindow()
    {
        // The QPointer turns null if the window is deleted, which the plain Form2 pointer would
        // not show. Closing must only hide the window, so that it can be shown again.
        QPointer<TForm2> about(Form2);
        Form2->close();
        QVERIFY(!about.isNull());
        QVERIFY(!about->isVisible());
    }

private:
    vendrel::test::GuiFixture fixture_;
    // Shared by all tests of the class, since the handlers are registered once. init() empties it.
    OpenedAddresses opened_;
};

// Supplies main(). The moc include after it is needed because the Q_OBJECT classes are defined in
// this source file rather than in a header.
VENDREL_GUI_TEST_MAIN(AboutWindowTest)

#include "AboutWindowTest.moc"
