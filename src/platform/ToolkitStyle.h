#pragma once

#include <QProxyStyle>

namespace vendrel::platform {

// The toolkit's own style, except that the icons a menu bar asks for when it
// is built (the arrows of its overflow button, seen only when the menus do
// not fit) are read when first drawn rather than at once: reading them at
// once loads every image-format plugin while the window starts.
class DeferredIconStyle final : public QProxyStyle {
public:
    // `key` names the style to follow, as QStyleFactory knows it.
    explicit DeferredIconStyle(const QString& key) : QProxyStyle(key) {}

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

} // namespace vendrel::platform
