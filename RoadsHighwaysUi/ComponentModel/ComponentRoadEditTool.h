#pragma once

// Edits the sub-selected component of a component road: range grips move
// its start and end stations and set its taper lengths, the right-click
// menu switches its tapers on or off, flips, replaces or deletes it, and
// Delete removes it. Each edit is one undo step of the document.

#include "ComponentRoadSubSelectionTool.h"

#include <optional>

namespace kvon {

class ComponentRoadRangeGrip;

namespace ComponentModel {
class ComponentRoadEditToolController;
}

class ComponentRoadEditTool : public ComponentRoadSubSelectionTool, public IComponentRangeGrip {
    Q_OBJECT

public:
    explicit ComponentRoadEditTool(QObject* parent);

    std::wstring toolName() const override { return L"Edit Components"; }
    bool usesAnnotationEditing() const override { return true; }
    bool onDeleteKey() override;
    // Clicks note the station under them for "Split Road".
    bool onLeftClick(QMouseEvent* event, ComponentModel::HitInfo* hit, bool roadHit) override;
    bool onRightClick(QMouseEvent* event, ComponentModel::HitInfo* hit, bool roadHit) override;
    // The preview, then the component's range grips (Start and End
    // stations, then a grip for each taper it has).
    bool initializeGizmos() override;
    // The right-click menu, run modally at the event's position.
    void ShowContextMenu(QMouseEvent* event);
    // Whether the menu offers "Split Road" (the user setting
    // "Enhanced_ComponentRoadsRightClickMenu" of the group "ComponentModel",
    // written as false when absent).
    static bool enhancedRightClickMenu();
    bool isSelectedComponentFlippable();
    ComponentModel::ComponentRoadEditToolController* editController();
    // The live range grips, in the order they were made.
    std::vector<ComponentRoadRangeGrip*> rangeGrips() const;
    // The grip's commit runs on a later pass of the event loop, after the
    // grip's own event handling; never against a tool gone by then.
    void commitGripEditLater(const std::wstring& propertyKey);

    // IComponentRangeGrip: the grips move along the road's centreline; a
    // typed station outside the grip's range is refused.
    bool locatePoint(void* item, const Vec3d& local, PathLocationData& location) override;
    bool locateStation(void* item, double station, double sideOffset, PathLocationData& location) override;
    bool snapLocation(void* item, PathLocationData& location) override;
    bool applyLocation(void* item, const PathLocationData& location) override;
    bool commitLocation(void* item, const PathLocationData& location, bool typed) override;
    bool gripMatrix(void* item, const PathLocationData& location, Mat4f& matrix) override;
    bool setSelected(void* item, bool selected) override;
    bool setDragging(void* item, bool dragging) override;
    bool stationForLength(void* item, double length, PathLocationData& location) override;
    bool lengthForStation(void* item, double station, PathLocationData& location) override;
    bool alignTargets(void* item, std::vector<std::pair<std::wstring, double>>& targets) override;

public Q_SLOTS:
    virtual void onDeleteComponent();
    virtual void onReplaceComponent();
    virtual void onFlipComponent();
    virtual void onDumpZoneAssembly();
    virtual void onSplitRoadAssemblyAtClickPos();
    virtual void onTransitionIn(bool isTransitionIn);
    virtual void onTransitionOut(bool isTransitionOut);
    virtual void onCommitComponentGripEdit(std::wstring sPropertyKey);

protected:
    std::unique_ptr<ComponentModel::RoadSubSelectionController> createController() override;
    // Asks the user for the replacement style; false when none was chosen.
    bool chooseReplacementStyle();

private:
    std::optional<double> m_clickedStation;
};

} // namespace kvon
