#pragma once

// Edits the sub-selected component of a component road: Delete removes it,
// and the flip and replace commands mirror it or give it the content
// browser's component, each one undo step.

#include "ComponentRoadSubSelectionTool.h"

#include <optional>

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
    // Clicks note the station under them for "Split Road".
    bool onLeftClick(QMouseEvent* event, ComponentModel::HitInfo* hit, bool roadHit) override;
    bool onRightClick(QMouseEvent* event, ComponentModel::HitInfo* hit, bool roadHit) override;
    // The right-click menu, run modally at the event's position.
    void ShowContextMenu(QMouseEvent* event);
    // Whether the menu offers "Split Road" (the user setting
    // "Enhanced_ComponentRoadsRightClickMenu" of the group "ComponentModel",
    // written as false when absent).
    static bool enhancedRightClickMenu();
    bool isSelectedComponentFlippable();

public Q_SLOTS:
    virtual void onDeleteComponent();
    virtual void onFlipComponent();
    virtual void onReplaceComponent();
    virtual void onSplitRoadAssemblyAtClickPos();

protected:
    std::unique_ptr<ComponentModel::RoadSubSelectionController> createController() override;
    ComponentModel::ComponentRoadEditToolController* editController();
    // Asks the user for the replacement style; false when none was chosen.
    bool chooseReplacementStyle();

private:
    std::optional<double> m_clickedStation;
};

} // namespace kvon
