#include "vendrel/platform/Form.h"

#include "vendrel/platform/AnsiText.h"
#include "vendrel/platform/Application.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QUrl>

#include <cmath>

namespace vendrel::platform {

namespace {

constexpr double kDesignDotsPerInch = 96.0;
constexpr double kPointsPerInch = 72.0;

void ApplyDesignedFontHeight(QWidget* widget)
{
    QFont font = widget->font();
    if (font.pointSizeF() > 0) {
        font.setPixelSize(static_cast<int>(std::lround(font.pointSizeF() * kDesignDotsPerInch / kPointsPerInch)));
        widget->setFont(font);
    }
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
    for (QLabel* label : findChildren<QLabel*>()) {
        label->adjustSize();
    }

    const QRect area = content->geometry();
    centralWidget()->setFixedSize(area.x() + area.width(), area.y() + area.height());
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    const QVariant position = property("designedPosition");
    if (position.isValid()) {
        move(position.toPoint());
    }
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
