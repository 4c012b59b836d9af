#pragma once

// The decoration edit tool's right-click menu: the decoration split
// command (when it is registered) and "Delete Decoration". Built for one
// run and discarded after the choice.

#include "ComponentRoadContextMenuCommon.h"

namespace kvon {

class ComponentRoadDecorationEditTool;

class ComponentRoadDecorationEditToolContextMenu : public ComponentRoadContextMenuCommon {
    Q_OBJECT

public:
    explicit ComponentRoadDecorationEditToolContextMenu(ComponentRoadDecorationEditTool* tool);

    // Null once the tool is gone or when it is no decoration edit tool.
    ComponentRoadDecorationEditTool* ownerTool() const;

public Q_SLOTS:
    void onCancelAction();
};

} // namespace kvon
