/*
 * Shows themes as expanded top-level rows and lets a double-click recolour a bucket. The view
 * works in proxy indexes, so an index is mapped to the source model before data is written.
 * Without a ThemingFilterProxy as its model, the insert and double-click handling does nothing
 * beyond the base class.
 */
#include "ThemingTreeView.h"

#include "AThemingModel.h"
#include "ThemingDelegate.h"
#include "ThemingFilterProxy.h"

#include <Framework/Utils/ColorConversion.h>

#include <QColorDialog>
#include <QContextMenuEvent>

namespace kvon {

ThemingTreeView::ThemingTreeView(QWidget* parent) : QTreeView(parent)
{
    setObjectName(QStringLiteral("ThemingTreeView"));
    // The view does not take ownership of a delegate, so the parent given here is what deletes it.
    setItemDelegate(new ThemingDelegate(this));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    setStyleSheet(QStringLiteral("QTreeView::item {                            padding: %1px;                        }")
                      .arg(2));
    connect(this, &QTreeView::doubleClicked, this, &ThemingTreeView::onDoubleClicked);
}

ThemingTreeView::~ThemingTreeView() = default;

ThemingFilterProxy* ThemingTreeView::modelAsProxy() const
{
    return qobject_cast<ThemingFilterProxy*>(model());
}

void ThemingTreeView::setModel(QAbstractItemModel* m)
{
    QTreeView::setModel(m);
    if (!m)
        return;
    // Spanning is a property of the view's rows, so it can be set only after the base class has
    // taken the model.
    for (int row = 0; row < m->rowCount(); ++row)
        setFirstColumnSpanned(row, QModelIndex(), true);
    expandAll();
    setColumnWidth(0, 130);
}

void ThemingTreeView::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
}

void ThemingTreeView::rowsInserted(const QModelIndex& parent, int first, int last)
{
    QTreeView::rowsInserted(parent, first, last);
    ThemingFilterProxy* proxy = modelAsProxy();
    if (!proxy)
        return;
    // Bucket rows come under an expanded theme; a new theme opens.
    if (parent.isValid() && !proxy->mapToSource(parent).parent().isValid())
        return;
    for (int row = first; row <= last; ++row)
        expand(proxy->index(row, 0, parent));
    resizeColumnToContents(0);
}

void ThemingTreeView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTreeView::selectionChanged(selected, deselected);
    // Sends the whole selection, not just the difference, and after the base class has brought it
    // up to date.
    Q_EMIT selectionHasChanged(selectedIndexes());
}

void ThemingTreeView::onDoubleClicked(const QModelIndex& index)
{
    ThemingFilterProxy* proxy = modelAsProxy();
    // Theme rows have no parent and are left to other handlers of the signal.
    if (!proxy || index.column() != 0 || !index.parent().isValid())
        return;
    // A row of many buckets stands for a progression, not one colour.
    if (index.data(ThemingRole_ColorCount).toUInt() > 1)
        return;
    QColor current;
    ColorConversion::ARGB2QColor(index.data(ThemingRole_FirstColor).toUInt(), current);
    QColorDialog dialog(current, this);
    dialog.setOption(QColorDialog::ShowAlphaChannel);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QModelIndex source = proxy->mapToSource(index);
    // The model receives the colour as an ARGB number under its own role, which keeps it apart
    // from an ordinary edit of the cell.
    proxy->sourceModel()->setData(source, ColorConversion::QColor2ARGB(dialog.selectedColor()), ThemingRole_SetColor);
}

} // namespace kvon
