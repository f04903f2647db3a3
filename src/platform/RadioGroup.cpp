#include "vendrel/platform/RadioGroup.h"

#include <QButtonGroup>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>

#include <algorithm>

namespace vendrel::platform {

namespace {

// Room between the buttons and the frame, in pixels.
constexpr int kSideMargin = 8;
constexpr int kTopMargin = 3;
constexpr int kBottomMargin = 1;

} // namespace

RadioGroup::RadioGroup(QWidget* parent) : QGroupBox(parent), group_(new QButtonGroup(this))
{
    group_->setExclusive(true);
    // The group takes part in the Tab order as one stop, handing the focus
    // to its selected item.
    setFocusPolicy(Qt::TabFocus);
    connect(group_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked) {
            UpdateTabStop();
            emit itemIndexChanged(itemIndex());
        }
    });
}

void RadioGroup::setItems(const QStringList& items)
{
    const QList<QAbstractButton*> old = group_->buttons();
    for (QAbstractButton* radio : old) {
        group_->removeButton(radio);
        delete radio;
    }
    items_ = items;
    for (int i = 0; i < items_.size(); ++i) {
        auto* radio = new QRadioButton(items_[i], this);
        radio->setObjectName(QStringLiteral("%1Item%2").arg(objectName()).arg(i));
        group_->addButton(radio, i);
        radio->installEventFilter(this);
        // Items made while the group is on screen are shown at once; the
        // others show with the group, which is cheaper at start-up.
        if (isVisible()) {
            radio->show();
        }
    }
    ArrangeButtons();
    UpdateTabStop();
}

void RadioGroup::setColumns(int columns)
{
    columns_ = std::max(1, columns);
    ArrangeButtons();
}

int RadioGroup::itemIndex() const
{
    return group_->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    if (index == itemIndex()) {
        return;
    }
    if (QAbstractButton* target = group_->button(index)) {
        target->setChecked(true);
        return;
    }
    // No item selected: an exclusive group cannot uncheck its last button.
    if (QAbstractButton* checked = group_->checkedButton()) {
        group_->setExclusive(false);
        checked->setChecked(false);
        group_->setExclusive(true);
    }
    UpdateTabStop();
    emit itemIndexChanged(-1);
}

QRadioButton* RadioGroup::button(int index) const
{
    return qobject_cast<QRadioButton*>(group_->button(index));
}

void RadioGroup::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    ArrangeButtons();
}

void RadioGroup::changeEvent(QEvent* event)
{
    QGroupBox::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        ArrangeButtons();
    }
}

void RadioGroup::paintEvent(QPaintEvent* /*event*/)
{
    // As the group box paints itself, but without a focus mark: the group's
    // focus is its item's (a focus proxy), which marks itself.
    QPainter painter(this);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    option.state &= ~QStyle::State_HasFocus;
    style()->drawComplexControl(QStyle::CC_GroupBox, &option, &painter, this);
}

bool RadioGroup::eventFilter(QObject* watched, QEvent* event)
{
    auto* radio = qobject_cast<QAbstractButton*>(watched);
    if (event->type() != QEvent::KeyPress || radio == nullptr || group_->id(radio) < 0) {
        return QGroupBox::eventFilter(watched, event);
    }
    int step = 0;
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Down:
    case Qt::Key_Right:
        step = 1;
        break;
    case Qt::Key_Up:
    case Qt::Key_Left:
        step = -1;
        break;
    default:
        return QGroupBox::eventFilter(watched, event);
    }
    const auto count = static_cast<int>(items_.size());
    const int next = (group_->id(radio) + step + count) % count;
    QAbstractButton* target = group_->button(next);
    target->setFocus(Qt::OtherFocusReason);
    target->setChecked(true);
    return true;
}

// Rows of equal height under the caption; the rows are the item count
// divided by the column count, rounded up.
void RadioGroup::ArrangeButtons()
{
    const auto count = static_cast<int>(items_.size());
    if (count == 0) {
        return;
    }
    const int rows = (count + columns_ - 1) / columns_;
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const QRect caption = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
    const int firstRow = (caption.isValid() ? caption.bottom() + 1 : 0) + kTopMargin;
    const int usable = height() - firstRow - kBottomMargin;
    const int rowHeight = std::max(1, usable / rows);
    const int top = firstRow + (usable % rows) / 2;
    const int columnWidth = std::max(1, (width() - 2 * kSideMargin) / columns_);
    for (int i = 0; i < count; ++i) {
        QAbstractButton* radio = group_->button(i);
        radio->setGeometry(kSideMargin + (i / rows) * columnWidth, top + (i % rows) * rowHeight, columnWidth,
                           rowHeight);
    }
}

void RadioGroup::UpdateTabStop()
{
    QAbstractButton* stop = group_->checkedButton();
    if (stop == nullptr) {
        stop = group_->button(0);
    }
    for (QAbstractButton* radio : group_->buttons()) {
        radio->setFocusPolicy(radio == stop ? Qt::StrongFocus : Qt::ClickFocus);
    }
    setFocusProxy(stop);
}

} // namespace vendrel::platform
