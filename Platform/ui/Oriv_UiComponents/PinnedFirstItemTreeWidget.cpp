#include "PinnedFirstItemTreeWidget.h"

#include <QDropEvent>

namespace kvon {

PinnedFirstItemTreeWidget::PinnedFirstItemTreeWidget(QWidget* parent) : QTreeWidget(parent) {}

PinnedFirstItemTreeWidget::~PinnedFirstItemTreeWidget() = default;

void PinnedFirstItemTreeWidget::dropEvent(QDropEvent* event)
{
    QTreeWidgetItem* pinned = topLevelItem(0);
    QTreeWidget::dropEvent(event);
    // A row dropped above the first one, or onto a row (which would nest it),
    // goes back among the top-level rows below the first.
    for (int i = 0; i < topLevelItemCount(); ++i)
        while (QTreeWidgetItem* child = topLevelItem(i)->childCount() ? topLevelItem(i)->takeChild(0) : nullptr)
            insertTopLevelItem(i + 1, child);
    if (pinned && indexOfTopLevelItem(pinned) > 0)
        insertTopLevelItem(0, takeTopLevelItem(indexOfTopLevelItem(pinned)));
    Q_EMIT dropped();
}

} // namespace kvon
