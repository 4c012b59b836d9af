#include <UIPlatform/API/Qt/SearchTreeView.h>

#include <UIPlatform/API/Qt/SearchTreeViewDelegate.h>

#include <QHeaderView>

namespace kvon::uiplatform {

SearchTreeView::SearchTreeView(QWidget* parent) : QTreeView(parent), m_delegate(new SearchTreeViewDelegate(this))
{
    setObjectName(QStringLiteral("SearchTreeView"));
    setItemDelegate(m_delegate);
    setFrameShape(QFrame::NoFrame);
    setLineWidth(0);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHeaderHidden(true);
    setItemsExpandable(false);
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
}

SearchTreeView::~SearchTreeView() = default;

int SearchTreeView::rowsHeight(const QModelIndex& parent) const
{
    int height = 0;
    const QAbstractItemModel* shown = model();
    if (!shown)
        return 0;
    QStyleOptionViewItem option = viewOptions();
    for (int r = 0; r < shown->rowCount(parent); ++r) {
        const QModelIndex index = shown->index(r, 0, parent);
        height += m_delegate->sizeHint(option, index).height();
        height += rowsHeight(index);
    }
    return height;
}

QSize SearchTreeView::sizeHint() const
{
    const QMargins margins = contentsMargins();
    return QSize(-1, rowsHeight(QModelIndex()) + margins.top() + margins.bottom());
}

int SearchTreeView::separatorX() const { return m_delegate->separatorX; }
void SearchTreeView::setSeparatorX(int x) { m_delegate->separatorX = x; }
int SearchTreeView::separatorWidth() const { return m_delegate->separatorWidth(); }
void SearchTreeView::setSeparatorWidth(int width) { m_delegate->setSeparatorWidth(width); }
int SearchTreeView::separatorLength() const { return m_delegate->separatorLength; }
void SearchTreeView::setSeparatorLength(int length) { m_delegate->separatorLength = length; }
QColor SearchTreeView::separatorColor() const { return m_delegate->separatorColor(); }
void SearchTreeView::setSeparatorColor(const QColor& color) { m_delegate->setSeparatorColor(color); }
int SearchTreeView::itemRowHeight() const { return m_delegate->itemRowHeight; }
void SearchTreeView::setItemRowHeight(int height) { m_delegate->itemRowHeight = height; }
bool SearchTreeView::categoryBold() const { return m_delegate->categoryBold; }
void SearchTreeView::setCategoryBold(bool bold) { m_delegate->categoryBold = bold; }
int SearchTreeView::itemPaddingLeft() const { return m_delegate->itemPaddingLeft; }
void SearchTreeView::setItemPaddingLeft(int padding) { m_delegate->itemPaddingLeft = padding; }
QColor SearchTreeView::itemHoverColor() const { return m_delegate->itemHoverColor; }
void SearchTreeView::setItemHoverColor(const QColor& color) { m_delegate->itemHoverColor = color; }

} // namespace kvon::uiplatform
