#pragma once

#include <QPixmap>
#include <QProxyStyle>

#include <optional>

namespace vendrel::platform {

// The toolkit's own style, drawing what the window shows at start without
// the image-format plugins: the style reads its pictures by name, and reading
// any picture that way loads every plugin (over 200 KiB of libraries) first.
// - The icons a menu bar asks for when it is built (the arrows of its
//   overflow button, seen only when the menus do not fit) are read when first
//   drawn.
// - A titled group box's frame, which the Fusion style draws from a picture,
//   is drawn from that picture stored decoded at build time (RawImage.h).
// Everything draws exactly as the toolkit's style draws it.
class ToolkitStyle final : public QProxyStyle {
public:
    // `key` names the style to follow, as QStyleFactory knows it.
    explicit ToolkitStyle(const QString& key) : QProxyStyle(key) {}

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

private:
    // The group box frame's picture, or a null pixmap where this style draws
    // no such frame itself; read when first needed.
    const QPixmap& GroupBoxFrame() const;

    mutable std::optional<QPixmap> groupBoxFrame_;
};

} // namespace vendrel::platform
