#include "vendrel/platform/Application.h"

#include "vendrel/platform/AnsiText.h"
#include "vendrel/platform/ErrorBox.h"
#include "vendrel/platform/Exception.h"
#include "vendrel/platform/RawImage.h"

#include "ToolkitStyle.h"

#include <QDBusConnection>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QLibraryInfo>
#include <QPixmap>
#include <QStyle>
#include <QThreadPool>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace vendrel::platform {

namespace {

Application* instance = nullptr;
QString designFamily;

// The forms are designed with this face; where the system lacks it, a face
// with close metrics stands in.
constexpr auto kDesignFont = "MS Sans Serif";
constexpr auto kStandInFont = "Liberation Sans";

// The forms' base size: 8 points at the designed 96 dots per inch.
constexpr int kDesignPixelSize = 11;

// The program's icon, from its resources, for every window and the task bar;
// stored decoded (RawImage.h).
constexpr auto kProgramIcon = ":/program/vendrel-64.raw";

// The toolkit's own texts (context menus, standard buttons) in the program's
// language.
constexpr auto kToolkitTranslation = "qtbase_ru";

// While the toolkit starts, its messages are held back: if it cannot open a
// display it ends the process, and one line saying so beats its several.
// Once it has started, what was held back is printed after all.
QtMessageHandler previousHandler = nullptr;
QStringList heldMessages;

void HoldStartupMessage(QtMsgType type, const QMessageLogContext& /*context*/, const QString& message)
{
    if (type == QtFatalMsg) {
        std::fputs("vendrel: no display can be opened (is DISPLAY or WAYLAND_DISPLAY set to a running server?)\n",
                   stderr);
        std::_Exit(1);
    }
    heldMessages << message;
}

// The toolkit's shared pool runs the planner's one computation and the
// raster engine's parallel fills. By default it grows to a thread per core,
// and a fill of the window's tab frame or scroll bar starts several, each
// with its own stack and heap; two threads keep the planner from holding up
// a paint on any machine.
constexpr int kSharedThreads = 2;

// On these platforms the accessibility bridge connects to the session bus as
// the first control takes a text, and the main thread waits for that
// connection.
bool BridgeNeedsSessionBus()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

// Bounds the shared pool and, where the bridge needs it, connects to the
// session bus on it, so that start-up does not wait for the bus.
void StartThreads()
{
    QThreadPool* shared = QThreadPool::globalInstance();
    shared->setMaxThreadCount(kSharedThreads);
    if (BridgeNeedsSessionBus()) {
        // Looking for the bus can take milliseconds (without one, the bus
        // library tries to launch it), so it is looked for on the pool while
        // the window is built: the toolkit keeps the connection it makes, and
        // the bridge takes that one. The pool waits for it before the
        // toolkit goes.
        shared->start([] { QDBusConnection::sessionBus(); });
    }
}

} // namespace

Application::Application(const char* programName) : programName_(programName != nullptr ? programName : "vendrel")
{
    argv_[0] = programName_.data();
    previousHandler = qInstallMessageHandler(HoldStartupMessage);
    qt_.emplace(argc_, argv_.data());
    qInstallMessageHandler(previousHandler);
    for (const QString& message : std::as_const(heldMessages)) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
    }
    heldMessages.clear();
    StartThreads();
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
    // Each window is hidden while it is whole, so that what hiding sets off
    // (a label's mouse-leave handler, say) never runs in a half-destroyed one.
    while (!forms_.empty()) {
        forms_.back()->hide();
        forms_.pop_back();
    }
}

Application* Application::Instance()
{
    return instance;
}

void Application::Initialize()
{
    // Nothing the window shows at start needs an image-format plugin: the
    // icon is stored decoded, and the style draws without them (ToolkitStyle).
    QFile iconFile(QString::fromLatin1(kProgramIcon));
    if (iconFile.open(QIODevice::ReadOnly)) {
        QImage icon = DecodeRawImage(iconFile.readAll());
        if (!icon.isNull()) {
            // Handed over, not copied: the pixmap takes the decoded pixels.
            QApplication::setWindowIcon(QIcon(QPixmap::fromImage(std::move(icon))));
        }
    }
    QApplication::setStyle(new ToolkitStyle(QApplication::style()->name()));
    // A stand-in is only used where the system lacks the face itself. The
    // forms' fonts name the face the system has (Form), so that the toolkit
    // never searches fallbacks for a face that is not there.
    designFamily = QString::fromLatin1(kDesignFont);
    if (!QFontDatabase::hasFamily(designFamily)) {
        designFamily = QString::fromLatin1(kStandInFont);
        QFont::insertSubstitution(QString::fromLatin1(kDesignFont), designFamily);
    }
    QFont font(designFamily);
    font.setPixelSize(kDesignPixelSize);
    QApplication::setFont(font);

    // The toolkit's texts show only in context menus and message boxes, so
    // their translation is loaded when the first of those is about to open.
    QCoreApplication::instance()->installEventFilter(&translationTrigger_);
}

QString Application::DesignFontFamily()
{
    return designFamily.isEmpty() ? QString::fromLatin1(kDesignFont) : designFamily;
}

QString Application::DesignedFontName()
{
    return QString::fromLatin1(kDesignFont);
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

void Application::EnsureToolkitTranslation()
{
    if (translationLoaded_) {
        return;
    }
    translationLoaded_ = true;
    QCoreApplication::instance()->removeEventFilter(&translationTrigger_);
    if (translator_.load(QString::fromLatin1(kToolkitTranslation),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&translator_);
    }
}

bool Application::TranslationTrigger::eventFilter(QObject* /*watched*/, QEvent* event)
{
    if (event->type() == QEvent::ContextMenu) {
        if (Application* application = Application::Instance()) {
            application->EnsureToolkitTranslation();
        }
    }
    return false;
}

void Application::ShowException(const std::exception& error)
{
    EnsureToolkitTranslation();
    const auto* own = dynamic_cast<const Exception*>(&error);
    const std::string message = own != nullptr ? own->Message() : std::string(error.what());
    const auto box =
        MakeErrorBox(title_, QString::fromStdString(ErrorDisplayText(message)), QApplication::activeWindow());
    box->exec();
}

} // namespace vendrel::platform
