#include "Project.h"

#include "Unit1.h"
#include "Unit2.h"

#include "vendrel/platform/Application.h"
#include "vendrel/platform/Exception.h"

#include <QGuiApplication>

#include <cstdio>
#include <optional>

int WinMain(int argc, char** argv)
{
    using vendrel::platform::Application;
    std::optional<Application> application;
    application.emplace(argc > 0 ? argv[0] : nullptr);
    try {
        application->SetTitle(QString::fromUtf8(kApplicationTitle));
        application->Initialize();
    } catch (const vendrel::platform::Exception& error) {
        // Without what Initialize prepares the program cannot work: say so
        // where a script sees it as well as on the screen.
        // (The C stream, not the C++ one: a program that names the C++
        // standard streams sets them up at every start, 360 KiB of memory.)
        std::fprintf(stderr, "vendrel: %s\n", error.Message().c_str());
        application->ShowException(error);
        return 1;
    }
    try {
        // Lets the desktop match the windows to the program's menu entry.
        QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Vendrel"));
        // The About window is made when it is first opened (TForm1::N3Click):
        // few sessions open it, and building it costs start-up time and memory.
        application->CreateForm(Form1);
        application->Run();
    } catch (const vendrel::platform::Exception& error) {
        application->ShowException(error);
    } catch (...) {
        application->ShowException(vendrel::platform::Exception(""));
    }
    return 0;
}
