#pragma once

// The component edit tool's right-click menu: "Replace Component", the
// split-component command, "Flip Component" (enabled when the component
// can be flipped), "Delete Component" and, with the user setting for it,
// "Split Road". Built for one run and discarded after the choice.

#include <QMenu>

namespace kvon {

class ComponentRoadEditTool;

class ComponentRoadEditToolContextMenu : public QMenu {
    Q_OBJECT

public:
    explicit ComponentRoadEditToolContextMenu(ComponentRoadEditTool* tool);

    ComponentRoadEditTool* ownerTool() const { return m_tool; }

private:
    ComponentRoadEditTool* m_tool;
};

} // namespace kvon
