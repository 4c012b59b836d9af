#pragma once

// The component edit tool's right-click menu: "Replace Component", the
// split-component command, "Flip Component" (enabled when the component
// can be flipped), the checkable "Transition In" and "Transition Out",
// "Delete Component" and, with the user setting for it, "Split Road".
// Built for one run and discarded after the choice.

#include "ComponentRoadContextMenuCommon.h"

namespace kvon {

class ComponentRoadEditTool;

class ComponentRoadEditToolContextMenu : public ComponentRoadContextMenuCommon {
    Q_OBJECT

public:
    explicit ComponentRoadEditToolContextMenu(ComponentRoadEditTool* tool);

    // Null once the tool is gone or when it is no edit tool.
    ComponentRoadEditTool* ownerTool() const;

public Q_SLOTS:
    void onCancelAction();
};

} // namespace kvon
