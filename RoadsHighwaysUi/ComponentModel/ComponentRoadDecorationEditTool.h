#pragma once

// Edits the sub-selected decoration: Delete removes it as the undo step
// "Delete decoration". Ends itself after an undo or redo.

#include "ComponentRoadSubSelectionTool.h"

namespace kvon {

class ComponentRoadDecorationEditTool : public ComponentRoadSubSelectionTool {
    Q_OBJECT

public:
    explicit ComponentRoadDecorationEditTool(QObject* parent);

    std::wstring toolName() const override { return L"Edit Decorations"; }
    bool onDeleteKey() override;
    // A click on another decoration edits that one; a click off them ends the tool.
    bool onLeftClick(QMouseEvent* event, ComponentModel::HitInfo* hit, bool roadHit) override;
    void onUndoCompleted() override { onExitTool(); }
    void onRedoCompleted() override { onExitTool(); }

public Q_SLOTS:
    virtual void onDeleteDecoration();

protected:
    std::unique_ptr<ComponentModel::RoadSubSelectionController> createController() override;
};

} // namespace kvon
