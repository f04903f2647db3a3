#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace vendrel::platform {

// A framed group of radio buttons built from a list of item texts, laid out
// in columns that fill top to bottom, then left to right. itemIndex is the
// selected item, -1 for none. Like a single control, the group is one stop
// of the Tab key: its selected item (or its first, when none is selected).
// The arrow keys move through the items in order, selecting as they go:
// Down and Right to the next, Up and Left to the previous, wrapping at the
// ends. Only the item with the focus shows a focus mark, never the caption.
class RadioGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(QStringList items READ items WRITE setItems)
    Q_PROPERTY(int columns READ columns WRITE setColumns)
    Q_PROPERTY(int itemIndex READ itemIndex WRITE setItemIndex NOTIFY itemIndexChanged)

public:
    explicit RadioGroup(QWidget* parent = nullptr);

    QStringList items() const { return items_; }
    void setItems(const QStringList& items);

    int columns() const { return columns_; }
    void setColumns(int columns);

    int itemIndex() const;
    void setItemIndex(int index);

    QRadioButton* button(int index) const;

signals:
    void itemIndexChanged(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ArrangeButtons();
    void UpdateTabStop();

    QStringList items_;
    int columns_ = 1;
    QButtonGroup* group_;
};

} // namespace vendrel::platform
