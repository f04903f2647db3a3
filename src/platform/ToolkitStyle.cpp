#include "ToolkitStyle.h"

#include "vendrel/platform/RawImage.h"

#include <QFile>
#include <QGroupBox>
#include <QIconEngine>
#include <QPointer>
#include <QStyleOption>
#include <qdrawutil.h>

namespace vendrel::platform {

namespace {

// Stands for a standard icon of `style` until the icon is first needed, then
// hands every request to it.
class DeferredIconEngine final : public QIconEngine {
public:
    DeferredIconEngine(const QStyle* style, QStyle::StandardPixmap which) : style_(style), which_(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().actualSize(size, mode, state);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().pixmap(size, mode, state);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return Icon().pixmap(size, scale, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().availableSizes(mode, state);
    }

    // Asked often (a button's size, say); a style's standard icon is never
    // empty, so the answer needs no reading.
    bool isNull() override { return false; }

    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    const QIcon& Icon()
    {
        if (!icon_) {
            icon_ = style_ ? style_->standardIcon(which_) : QIcon();
        }
        return *icon_;
    }

    QPointer<const QStyle> style_;
    QStyle::StandardPixmap which_;
    std::optional<QIcon> icon_;
};

// The Fusion style's group box frame, stored decoded by the build (empty
// where the toolkit had no such picture).
constexpr auto kGroupBoxFrame = ":/platform/group-box-frame.raw";

// How the Fusion style lays its frame picture out: a border picture with
// edges of this width, starting this far below the title's line.
constexpr int kFrameEdge = 6;
constexpr int kFrameGapBelowTitle = 3;

} // namespace

QIcon ToolkitStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option, const QWidget* widget) const
{
    if (option == nullptr &&
        (standardIcon == SP_ToolBarHorizontalExtensionButton || standardIcon == SP_ToolBarVerticalExtensionButton)) {
        return QIcon(new DeferredIconEngine(baseStyle(), standardIcon));
    }
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}

void ToolkitStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const
{
    // Only a titled box that cannot be ticked: the others lay their frame
    // out in other ways, and the window has none of them.
    const auto* box = qobject_cast<const QGroupBox*>(widget);
    if (element == PE_FrameGroupBox && box != nullptr && !box->isCheckable() && !box->title().isEmpty() &&
        !GroupBoxFrame().isNull()) {
        const int title = qMax(pixelMetric(PM_ExclusiveIndicatorHeight, option, widget), option->fontMetrics.height());
        const QRect frame = option->rect.adjusted(0, title + kFrameGapBelowTitle, 0, 0);
        qDrawBorderPixmap(painter, frame, QMargins(kFrameEdge, kFrameEdge, kFrameEdge, kFrameEdge), GroupBoxFrame());
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

const QPixmap& ToolkitStyle::GroupBoxFrame() const
{
    if (!groupBoxFrame_) {
        groupBoxFrame_.emplace();
        QFile file(QString::fromLatin1(kGroupBoxFrame));
        if (baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0 &&
            file.open(QIODevice::ReadOnly)) {
            *groupBoxFrame_ = QPixmap::fromImage(DecodeRawImage(file.readAll()));
        }
    }
    return *groupBoxFrame_;
}

} // namespace vendrel::platform
