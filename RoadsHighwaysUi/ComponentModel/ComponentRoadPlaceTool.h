#pragma once

// Inserts the content browser's component into a component road: a click
// picks the seam (the outer edge of the side clicked, over the zone
// clicked), two range grips set the stations it runs between, and Return,
// a double click or "Finish Insert" commits it as the undo step "Add
// component".

#include "ComponentRoadSubSelectionTool.h"


namespace kvon {

class ComponentRoadRangeGrip;

namespace ComponentModel {
class ComponentRoadPlaceToolController;
}

class ComponentRoadPlaceTool : public ComponentRoadSubSelectionTool, public IComponentRangeGrip {
    Q_OBJECT

public:
    explicit ComponentRoadPlaceTool(QObject* parent);

    std::wstring toolName() const override { return L"Insert Components"; }
    bool ShowContentBrowser() const override { return true; }
    std::string ContentBrowserTitle() const override;
    std::string ContentBrowserCloseBtnTooltip() const override;
    // A click picks the seam under it (not again once one is picked).
    bool onLeftClick(QMouseEvent* event, ComponentModel::HitInfo* hit, bool roadHit) override;
    bool onRightClick(QMouseEvent* event, ComponentModel::HitInfo* hit, bool roadHit) override;
    bool onEnterKey(QKeyEvent* event, ComponentModel::HitInfo* hit, bool roadHit) override;
    bool onDoubleClick(QMouseEvent* event) override;
    // The preview, then the range grips of a picked seam.
    bool initializeGizmos() override;
    // "Finish Insert" (with a seam picked) and "Cancel", run modally.
    void ShowContextMenu(QMouseEvent* event);

    // The grips of the picked seam's range; null before one is picked.
    ComponentRoadRangeGrip* startGrip() const;
    ComponentRoadRangeGrip* endGrip() const;

    // IComponentRangeGrip: the grips' path is the road's centreline.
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
    virtual void onAddComponentByClickPos();
    virtual void onInsertComponent();

protected:
    std::unique_ptr<ComponentModel::RoadSubSelectionController> createController() override;
    ComponentModel::ComponentRoadPlaceToolController* placeController();

private:
    // The grip while it is one of the tool's and not done; else null.
    ComponentRoadRangeGrip* liveGrip(ComponentRoadRangeGrip* grip) const;
    ComponentRoadRangeGrip* makeGrip(int id, const wchar_t* name, double station);

    uint64_t m_rolloverOption = 0;
    ComponentRoadRangeGrip* m_startGrip = nullptr;
    ComponentRoadRangeGrip* m_endGrip = nullptr;
};

} // namespace kvon
