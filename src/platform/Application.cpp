#include "vendrel/platform/Application.h"

#include "vendrel/platform/Exception.h"

#include <QFont>
#include <QIcon>
#include <QMessageBox>

namespace vendrel::platform {

namespace {

Application* instance = nullptr;

// The forms are designed with this face; where the system lacks it, a face
// with close metrics stands in.
constexpr auto kDesignFont = "MS Sans Serif";
constexpr auto kStandInFont = "Liberation Sans";

// The program's icon, from its resources, for every window and the task bar.
constexpr auto kProgramIcon = ":/program/vendrel-64.png";

} // namespace

Application::Application(int& argc, char** argv) : qt_(argc, argv)
{
    instance = this;
    // Closing the main window ends the program, whatever else is open.
    QApplication::setQuitOnLastWindowClosed(false);
}

Application::~Application()
{
    // The windows go while the toolkit still exists.
    DestroyForms();
    instance = nullptr;
}

void Application::DestroyForms()
{
    while (!forms_.empty()) {
        forms_.pop_back();
    }
}

Application* Application::Instance()
{
    return instance;
}

void Application::Initialize()
{
    const QIcon icon(QString::fromLatin1(kProgramIcon));
    if (!icon.isNull()) {
        QApplication::setWindowIcon(icon);
    }
    // A substitute is only used where the system lacks the face itself.
    QFont::insertSubstitution(QString::fromLatin1(kDesignFont), QString::fromLatin1(kStandInFont));
}

void Application::SetTitle(const QString& title)
{
    // On Linux the task bar shows each window's own caption; the title
    // captions the application's message boxes.
    title_ = title;
}

void Application::Adopt(std::unique_ptr<QWidget> form)
{
    forms_.push_back(std::move(form));
}

int Application::Run()
{
    if (QWidget* main = MainForm()) {
        main->show();
    }
    return QApplication::exec();
}

void Application::Terminate()
{
    QApplication::quit();
}

void Application::Invoke(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        ShowException(error);
    } catch (...) {
        ShowException(Exception(""));
    }
}

void Application::ShowException(const std::exception& error)
{
    const auto* own = dynamic_cast<const Exception*>(&error);
    const std::string message = own != nullptr ? own->Message() : std::string(error.what());
    QMessageBox box(QMessageBox::Critical, title_, QString::fromStdString(ErrorDisplayText(message)), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

} // namespace vendrel::platform
