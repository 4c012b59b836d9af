#pragma once

// Rows of the search drop-down: fixed row heights, the hover fill of item
// rows, bold group titles, the separator line before the disabled selected
// items, and a left click that ticks an enabled item.

#include <QColor>
#include <QItemDelegate>
#include <QPen>

namespace kvon::uiplatform {

class SearchTreeViewDelegate : public QItemDelegate {
public:
    explicit SearchTreeViewDelegate(QObject* parent = nullptr);
    ~SearchTreeViewDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // A group row of type 3 right after a group row of type 2 (proxy order).
    static bool IsSeparatorRow(const QModelIndex& index);

    int separatorX = 20;
    int separatorLength = 100;
    int itemRowHeight = 22;
    bool categoryBold = false;
    int itemPaddingLeft = 10;
    QColor itemHoverColor = QColor(224, 224, 224);

    int separatorWidth() const { return m_separatorWidth; }
    void setSeparatorWidth(int width);
    QColor separatorColor() const { return m_separatorColor; }
    void setSeparatorColor(const QColor& color);

private:
    void rebuildPen();

    int m_separatorWidth = 2;
    QColor m_separatorColor = QColor(120, 120, 120);
    QPen m_separatorPen;
};

} // namespace kvon::uiplatform
