#include "vendrel/platform/Events.h"

#include "vendrel/platform/Application.h"
#include "vendrel/platform/KeyPressFilter.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>

#include <utility>

namespace vendrel::platform {

namespace {

void Run(const std::function<void()>& handler)
{
    if (Application* application = Application::Instance()) {
        application->Invoke(handler);
    } else {
        handler();
    }
}

// Mouse events of a widget that has no signals for them, such as a label.
class MouseEvents : public QObject {
public:
    explicit MouseEvents(QWidget* widget) : QObject(widget), widget_(widget) { widget_->installEventFilter(this); }

    // The binder of `widget`, made on first use. The class has no meta-object
    // of its own, so it is told apart from the widget's other children by its
    // C++ type.
    static MouseEvents& Of(QWidget* widget)
    {
        for (QObject* child : widget->children()) {
            if (auto* existing = dynamic_cast<MouseEvents*>(child)) { // cppcheck-suppress constVariable
                return *existing;
            }
        }
        return *new MouseEvents(widget);
    }

    NotifyEvent click;
    NotifyEvent enter;
    NotifyEvent leave;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != widget_) {
            return false;
        }
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            pressed_ = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
            break;
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const bool clicked =
                pressed_ && mouse->button() == Qt::LeftButton && widget_->rect().contains(mouse->position().toPoint());
            pressed_ = false;
            Fire(clicked ? click : nullptr);
            break;
        }
        case QEvent::Enter:
            inside_ = true;
            Fire(enter);
            break;
        case QEvent::Leave:
            inside_ = false;
            Fire(leave);
            break;
        case QEvent::Hide:
            // A hidden widget has no pointer over it, and the toolkit sends
            // no Leave when its window closes under the pointer.
            if (inside_) {
                inside_ = false;
                Fire(leave);
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    void Fire(const NotifyEvent& handler)
    {
        if (handler) {
            Run([this, &handler] { handler(widget_); });
        }
    }

    QWidget* widget_;
    bool pressed_ = false;
    bool inside_ = false;
};

} // namespace

void OnClick(QAbstractButton* button, NotifyEvent handler)
{
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [button, handler = std::move(handler)] { Run([&] { handler(button); }); });
}

void OnClick(QAction* item, NotifyEvent handler)
{
    QObject::connect(item, &QAction::triggered, item,
                     [item, handler = std::move(handler)] { Run([&] { handler(item); }); });
}

void OnMouseClick(QWidget* widget, NotifyEvent handler)
{
    MouseEvents::Of(widget).click = std::move(handler);
}

void OnMouseEnter(QWidget* widget, NotifyEvent handler)
{
    MouseEvents::Of(widget).enter = std::move(handler);
}

void OnMouseLeave(QWidget* widget, NotifyEvent handler)
{
    MouseEvents::Of(widget).leave = std::move(handler);
}

void OnKeyPress(QLineEdit* field, KeyPressEvent handler)
{
    new KeyPressFilter(field, [handler = std::move(handler)](QObject* sender, char& key) {
        // A key handler that throws leaves the key dropped.
        bool completed = false;
        Run([&] {
            handler(sender, key);
            completed = true;
        });
        if (!completed) {
            key = 0;
        }
    });
}

} // namespace vendrel::platform
