#pragma once

// The attribute table's context menu. Its actions are children of the view
// and trigger the view's slots; "Delete" also lives on the view, so its key
// works without opening the menu.

#include <QMenu>

namespace kvon {

class DataTableView;

class DataTableContextMenu : public QMenu {
    Q_OBJECT

public:
    explicit DataTableContextMenu(DataTableView* view);
};

} // namespace kvon
