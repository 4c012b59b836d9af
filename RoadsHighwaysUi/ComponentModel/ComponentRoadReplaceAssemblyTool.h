#pragma once

// Replaces the road's assembly over a station range with the content
// browser's assembly: a click selects the zone under the pointer, two range
// grips set the stations (as the place tool's do), and Return, a double
// click or "Finish Replace" commit "Replace assembly".

#include "ComponentRoadPlaceTool.h"

namespace kvon {

namespace ComponentModel {
class ComponentRoadReplaceAssemblyToolController;
}

class ComponentRoadReplaceAssemblyTool : public ComponentRoadPlaceTool {
    Q_OBJECT

public:
    explicit ComponentRoadReplaceAssemblyTool(QObject* parent);

    std::wstring toolName() const override { return L"Edit Components"; }
    // The browser keeps its own title and close-button tooltip.
    std::string ContentBrowserTitle() const override { return {}; }
    std::string ContentBrowserCloseBtnTooltip() const override { return {}; }
    bool onLeftClick(QMouseEvent* event, ComponentModel::HitInfo* hit, bool roadHit) override;
    bool onRightClick(QMouseEvent* event, ComponentModel::HitInfo* hit, bool roadHit) override;
    // Return replaces once a range is selected; a double click always asks.
    bool onEnterKey(QKeyEvent* event, ComponentModel::HitInfo* hit, bool roadHit) override;
    bool onDoubleClick(QMouseEvent* event) override;
    // "Finish Replace" (with a range) and "Cancel", run modally.
    void ShowContextMenu(QMouseEvent* event);
    bool isRangeSelected();

public Q_SLOTS:
    virtual void onReplaceAssembly();

protected:
    std::unique_ptr<ComponentModel::RoadSubSelectionController> createController() override;

private:
    ComponentModel::ComponentRoadReplaceAssemblyToolController* replaceController();
};

} // namespace kvon
