#pragma once

// Edits the sub-selected component of a component road: Delete removes it,
// and the flip and replace commands mirror it or give it the content
// browser's component, each one undo step.

#include "ComponentRoadSubSelectionTool.h"

namespace kvon {

namespace ComponentModel {
class ComponentRoadEditToolController;
}

class ComponentRoadEditTool : public ComponentRoadSubSelectionTool {
    Q_OBJECT

public:
    explicit ComponentRoadEditTool(QObject* parent);

    std::wstring toolName() const override { return L"Edit Components"; }
    bool onDeleteKey() override;

public Q_SLOTS:
    virtual void onDeleteComponent();
    virtual void onFlipComponent();
    virtual void onReplaceComponent();

protected:
    std::unique_ptr<ComponentModel::RoadSubSelectionController> createController() override;
    ComponentModel::ComponentRoadEditToolController* editController();
};

} // namespace kvon
