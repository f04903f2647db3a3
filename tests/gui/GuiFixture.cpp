/*
 * Runs each window test inside the real application object and deals with modal dialogs, which
 * would otherwise block a test in their own event loop. RunGuiTest builds the application first,
 * since Setup and Teardown reach it through Application::Instance. Between those two a repeating
 * timer closes and notes each modal dialog it finds, and Teardown turns the notes into a failure.
 * ExpectMessageBox raises a flag that silences this guard while its own timer records and answers
 * the box.
 */
#include "GuiFixture.h"

#include "Project.h"
#include "Unit1.h"
#include "Unit2.h"
#include "ui_Unit1.h"

#include "vendrel/platform/AnsiText.h"

#include "vendrel/platform/Application.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include <cstdlib>

namespace vendrel::test {

GuiFixture::GuiFixture()
{
    guard_.setInterval(20);
    connect(&guard_, &QTimer::timeout, this, &GuiFixture::CheckModal);
}

void GuiFixture::Setup()
{
    // The fixture object outlives a single test, so notes from the previous one must go first.
    unexpected_.clear();
    platform::Application* application = platform::Application::Instance();
    application->CreateForm(Form1);
    application->CreateForm(Form2);
    Form1->show();
    // On an X server without a window manager nothing else gives it the focus.
    (void)QTest::qWaitForWindowExposed(Form1);
    Form1->activateWindow();
    QApplication::setActiveWindow(Form1);
    (void)QTest::qWaitForWindowActive(Form1);
    // Started only once the main window is up, so the guard runs while the test body does.
    guard_.start();
}

void GuiFixture::Teardown()
{
    guard_.stop();
    // The forms go before their global pointers are cleared, and the failure is raised last so
    // that the windows are gone even when the test fails.
    platform::Application::Instance()->DestroyForms();
    Form2 = nullptr;
    Form1 = nullptr;
    if (!unexpected_.isEmpty()) {
        QTest::qFail(qPrintable("unexpected modal dialog: " + unexpected_.join(" | ")), __FILE__, __LINE__);
    }
}

void GuiFixture::CheckModal()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || expecting_) {
        return;
    }
    const auto* box = qobject_cast<QMessageBox*>(modal);
    unexpected_ << (box != nullptr ? box->text() : modal->objectName());
    // Closing the dialog ends its event loop, so the test goes on and fails in Teardown instead of
    // hanging.
    modal->close();
}

// The trigger blocks while the box is open, so the answer comes from a timer that fires inside the
// box's own event loop. If no box appears, the trigger just returns and the result keeps its
// defaults, with shown false.
MessageBoxSeen GuiFixture::ExpectMessageBox(const std::function<void()>& trigger)
{
    MessageBoxSeen seen;
    expecting_ = true;
    QTimer answer;
    answer.setInterval(1);
    connect(&answer, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        // Stopped before the waits below, which process events and would run this handler again
        // for the same box.
        answer.stop();
        seen.shown = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton* button : box->buttons()) {
            seen.buttons << button->text();
            seen.buttonsHaveIcons = seen.buttonsHaveIcons || !button->icon().isNull();
        }
        seen.format = box->textFormat();
        seen.detailedText = box->detailedText();
        seen.fontPixelSize = QFontInfo(box->font()).pixelSize();
        seen.frame = box->frameGeometry();
        seen.screen = box->screen()->availableGeometry();
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        if (ok != nullptr) {
            seen.okButton = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
        }
        if (const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            const QRect area = label->contentsRect();
            // Measures the text within the label's width, wrapped only if the label wraps; a
            // result larger than the area means some text is cut off.
            const QRect needed =
                label->fontMetrics().boundingRect(area, label->wordWrap() ? Qt::TextWordWrap : 0, label->text());
            seen.textFits = needed.width() <= area.width() && needed.height() <= area.height();
        }
        // For a look at the box: VENDREL_BOX_SHOT=file.png saves the screen.
        if (qEnvironmentVariableIsSet("VENDREL_BOX_SHOT")) {
            (void)QTest::qWaitForWindowExposed(box);
            QTest::qWait(300);
            box->screen()->grabWindow(0).save(qEnvironmentVariable("VENDREL_BOX_SHOT"));
        }
        (ok != nullptr ? ok : box->buttons().constFirst())->click();
    });
    answer.start();
    trigger();
    // Still running if no box came up.
    answer.stop();
    expecting_ = false;
    return seen;
}

void Press(QWidget* widget, const KeyStep& step)
{
    QTest::sendKeyEvent(QTest::Click, widget, step.key, step.text, step.modifiers);
}

CalculatorTab CalculatorTabOf(int tab)
{
    Ui::TForm1& ui = Form1->Controls();
    if (tab == 0) {
        return {{ui.Edit1, ui.Edit2}, ui.RadioGroup1, ui.Button2, ui.Memo1};
    }
    return {{ui.Edit3, ui.Edit4, ui.Edit5}, ui.RadioGroup2, ui.Button3, ui.Memo2};
}

CalculatorTab ShowCalculatorTab(int tab)
{
    Form1->Controls().PageControl1->setCurrentIndex(tab);
    return CalculatorTabOf(tab);
}

QString MemoText(const std::vector<std::string>& lines)
{
    QStringList decoded;
    for (const std::string& line : lines) {
        decoded << platform::FromAnsi(line);
    }
    return decoded.join(QLatin1Char('\n'));
}

int RunGuiTest(int argc, char** argv, QObject& test)
{
    // Must be settled before the application object exists, because Qt picks its platform plugin
    // then. A value already in the environment wins.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    platform::Application application(argc > 0 ? argv[0] : nullptr);
    application.Initialize();
    application.SetTitle(QString::fromUtf8(kApplicationTitle));
    return QTest::qExec(&test, argc, argv);
}

} // namespace vendrel::test
