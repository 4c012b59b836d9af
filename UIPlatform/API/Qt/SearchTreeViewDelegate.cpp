/*
 * Paints, sizes and ticks the rows of the search list, choosing the treatment by the row's place
 * in the tree. IsSeparatorRow is asked by both paint and sizeHint, so a row drawn as a line is
 * also the one that keeps its own height. Other top-level rows are group titles, and rows with a
 * parent are items. Clicks change the model's check state directly, without opening an editor.
 */
#include <UIPlatform/API/Qt/SearchTreeViewDelegate.h>

#include <UIPlatform/API/Qt/SearchItemViewModel.h>

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPainter>

namespace kvon::uiplatform {

SearchTreeViewDelegate::SearchTreeViewDelegate(QObject* parent) : QItemDelegate(parent)
{
    rebuildPen();
}

SearchTreeViewDelegate::~SearchTreeViewDelegate() = default;

void SearchTreeViewDelegate::setSeparatorWidth(int width)
{
    m_separatorWidth = width;
    rebuildPen();
}

void SearchTreeViewDelegate::setSeparatorColor(const QColor& color)
{
    m_separatorColor = color;
    rebuildPen();
}

// The pen is cached for paint, so a change of width or colour has to pass through the setters,
// which call this.
void SearchTreeViewDelegate::rebuildPen()
{
    m_separatorPen = QPen(QBrush(m_separatorColor, Qt::SolidPattern), m_separatorWidth, Qt::SolidLine, Qt::RoundCap);
}

// Row 0 has no row before it and can't be a separator. With top-level group types 1, 2, 3, row 2
// is one, because row 1 has type 2; with types 1, 3 there is none.
bool SearchTreeViewDelegate::IsSeparatorRow(const QModelIndex& index)
{
    if (!index.isValid() || index.parent().isValid() || index.row() == 0)
        return false;
    const QModelIndex before = index.sibling(index.row() - 1, 0);
    return before.data(SearchItemViewModel::GroupTypeRole).toInt() == 2 &&
           index.data(SearchItemViewModel::GroupTypeRole).toInt() == 3;
}

void SearchTreeViewDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    painter->save();
    // Shifts everything drawn below, the separator included; the save and restore around it keep
    // the shift, pen and render hint from leaking into the next row.
    painter->translate(itemPaddingLeft, 0);
    if (IsSeparatorRow(index)) {
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(m_separatorPen);
        const QPointF from(option.rect.left() + separatorX, (option.rect.top() + option.rect.bottom()) * 0.5);
        painter->drawLine(from, from + QPointF(separatorLength, 0));
    } else if (index.parent().isValid()) {
        if (option.state & QStyle::State_MouseOver) {
            QRect fill = option.rect;
            // Undoes the shift for the fill: with a padding of 10 the left edge is -10, which
            // lands on x = 0, so the hover colour also covers the indentation.
            fill.setLeft(-itemPaddingLeft);
            painter->fillRect(fill, itemHoverColor);
        }
        QItemDelegate::paint(painter, option, index);
    } else {
        // The option is const, so the bold flag goes into a copy.
        QStyleOptionViewItem groupOption(option);
        groupOption.font.setBold(categoryBold);
        QItemDelegate::paint(painter, groupOption, index);
    }
    painter->restore();
}

QSize SearchTreeViewDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QItemDelegate::sizeHint(option, index);
    // A separator row keeps the base class's height; itemRowHeight applies to group titles and
    // items alike.
    if (!IsSeparatorRow(index))
        size.setHeight(itemRowHeight);
    return size;
}

bool SearchTreeViewDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                         const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // A left release anywhere on an enabled item's row toggles it, not just one on the check box.
    // A partially checked item becomes checked, since only Checked turns to Unchecked. Other
    // events go to the base class.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        index.parent().isValid() && (index.flags() & Qt::ItemIsEnabled)) {
        const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }
    return QItemDelegate::editorEvent(event, model, option, index);
}

} // namespace kvon::uiplatform
