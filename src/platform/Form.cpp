#include "vendrel/platform/Form.h"

#include "vendrel/platform/AnsiText.h"
#include "vendrel/platform/Application.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

#include <cmath>

namespace vendrel::platform {

namespace {

constexpr double kDesignDotsPerInch = 96.0;
constexpr double kPointsPerInch = 72.0;

void ApplyDesignedFontHeight(QWidget* widget)
{
    QFont font = widget->font();
    const bool designedFace = font.family() == Application::DesignedFontName() &&
                              Application::DesignFontFamily() != Application::DesignedFontName();
    if (font.pointSizeF() > 0 || designedFace) {
        if (font.pointSizeF() > 0) {
            font.setPixelSize(static_cast<int>(std::lround(font.pointSizeF() * kDesignDotsPerInch / kPointsPerInch)));
        }
        if (designedFace) {
            font.setFamily(Application::DesignFontFamily());
        }
        widget->setFont(font);
    }
}

// Enter, on the main keyboard or the keypad, presses the focused push
// button, as Space does; the toolkit does that only inside dialogs.
class EnterPressesButton : public QObject {
public:
    explicit EnterPressesButton(QPushButton* button) : QObject(button), button_(button)
    {
        button_->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != button_ || event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || modifiers != Qt::NoModifier) {
            return false;
        }
        button_->animateClick();
        return true;
    }

private:
    QPushButton* button_;
};

// Sizes a label to its text when it is first shown, then leaves.
class SizeWhenShown : public QObject {
public:
    explicit SizeWhenShown(QLabel* label) : QObject(label), label_(label) { label_->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == label_ && event->type() == QEvent::Show) {
            label_->removeEventFilter(this);
            label_->adjustSize();
            deleteLater();
        }
        return false;
    }

private:
    QLabel* label_;
};

// A raised panel is filled with the button-face colour, so that its light
// top and left edges show on a page that is nearly white.
void FillPanel(QFrame* frame)
{
    if (frame->frameShape() == QFrame::Panel && frame->frameShadow() == QFrame::Raised) {
        frame->setBackgroundRole(QPalette::Button);
        frame->setAutoFillBackground(true);
    }
}

// A memo shows its selection only while it has the focus.
void HideInactiveSelection(QPlainTextEdit* memo)
{
    QPalette palette = memo->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Inactive, QPalette::Base));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, palette.color(QPalette::Inactive, QPalette::Text));
    memo->setPalette(palette);
}

} // namespace

Form::Form(QWidget* parent) : QMainWindow(parent) {}

void Form::ApplyDesign(QWidget* content)
{
    // Parents first, so that children which inherit their font see the
    // converted one and only fonts of their own are converted again.
    ApplyDesignedFontHeight(this);
    for (QWidget* child : findChildren<QWidget*>()) {
        ApplyDesignedFontHeight(child);
    }
    // Labels are sized to their text; those on a page not shown yet (another
    // tab) when they are first shown. Sizing measures the text, which loads
    // the font of the label: the window need not do that for a page before
    // the player opens it, least of all while it starts.
    for (QLabel* label : findChildren<QLabel*>()) {
        if (label->isVisibleTo(this)) {
            label->adjustSize();
        } else {
            new SizeWhenShown(label);
        }
    }
    for (QPushButton* button : findChildren<QPushButton*>()) {
        new EnterPressesButton(button);
    }
    for (QFrame* frame : findChildren<QFrame*>()) {
        FillPanel(frame);
    }
    for (QPlainTextEdit* memo : findChildren<QPlainTextEdit*>()) {
        HideInactiveSelection(memo);
    }

    const QRect area = content->geometry();
    centralWidget()->setFixedSize(area.x() + area.width(), area.y() + area.height());
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    const QVariant position = property("designedPosition");
    if (position.isValid()) {
        move(position.toPoint());
    }
}

void Form::changeEvent(QEvent* event)
{
    // The form's own font becomes its pixel height as soon as the form
    // description sets it, so that the controls made after it never lay out
    // text in a size that is not shown.
    if (event->type() == QEvent::FontChange) {
        ApplyDesignedFontHeight(this);
    }
    QMainWindow::changeEvent(event);
}

void Form::closeEvent(QCloseEvent* event)
{
    Application* application = Application::Instance();
    if (application != nullptr && application->MainForm() == this) {
        application->Terminate();
    }
    QMainWindow::closeEvent(event);
}

void SetCaption(QLabel* label, const QString& caption)
{
    label->setText(caption);
    label->adjustSize();
}

void ReplaceLines(QPlainTextEdit* memo, const std::vector<std::string>& lines)
{
    memo->clear();
    for (const std::string& line : lines) {
        memo->appendPlainText(FromAnsi(line));
    }
}

void OpenAddress(const QString& address)
{
    QUrl url(address.contains(QStringLiteral("://")) ? address : QStringLiteral("https://") + address);
    QDesktopServices::openUrl(url);
}

} // namespace vendrel::platform
