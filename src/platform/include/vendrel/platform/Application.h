#pragma once

// The application object: owns the toolkit's application, the title shown on
// the task bar and on error boxes, the program's windows, the message loop,
// and the one place where an exception that escapes an event handler is
// caught and shown.

#include <QApplication>
#include <QString>
#include <QWidget>

#include <QTranslator>

#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vendrel::platform {

class Application {
public:
    // The command line is not the toolkit's: it sees the program's name only,
    // so an option such as -reverse or -platform changes nothing. Where no
    // display can be opened, says so in one line on standard error and ends
    // the process with status 1.
    explicit Application(const char* programName);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The one instance, or nullptr before it exists.
    static Application* Instance();

    // Prepares the toolkit: the program's icon from its resources
    // (":/program/vendrel-64.raw", see RawImage.h), the fonts the forms are designed with (the
    // menus and message boxes take the forms' 8-point face too), and the
    // toolkit's own Russian texts, loaded when the first context menu or
    // message box opens.
    void Initialize();

    // The face the forms are designed with ("MS Sans Serif"), and the face
    // that shows it on this system: itself, or its stand-in.
    static QString DesignedFontName();
    static QString DesignFontFamily();

    void SetTitle(const QString& title);
    const QString& Title() const { return title_; }

    // Creates a window of type T into `reference`. The first window created
    // is the main window; the application destroys every window at its end.
    template <typename T> void CreateForm(T*& reference)
    {
        auto form = std::make_unique<T>(nullptr);
        reference = form.get();
        Adopt(std::move(form));
    }

    QWidget* MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }

    // Destroys every window, the last created first.
    void DestroyForms();

    // Shows the main window and dispatches events until Terminate().
    int Run();
    void Terminate();

    // Runs an event handler; an exception that escapes it is shown by
    // ShowException and the program carries on.
    void Invoke(const std::function<void()>& handler);

    // The default error display: a box captioned with the title, the error
    // icon, one OK button and the message with a full stop by the usual rule.
    void ShowException(const std::exception& error);

    // Loads the toolkit's own Russian texts, once; done before the first
    // context menu or message box opens.
    void EnsureToolkitTranslation();

private:
    void Adopt(std::unique_ptr<QWidget> form);

    std::string programName_;
    int argc_ = 1;
    std::array<char*, 2> argv_{};
    std::optional<QApplication> qt_;
    // Watches every event for the first context menu.
    class TranslationTrigger : public QObject {
    protected:
        bool eventFilter(QObject* watched, QEvent* event) override;
    };

    QTranslator translator_;
    TranslationTrigger translationTrigger_;
    bool translationLoaded_ = false;
    QString title_;
    std::vector<std::unique_ptr<QWidget>> forms_;
};

} // namespace vendrel::platform
