#pragma once

// Edits the sub-selected decoration of a component road: two range grips
// move its start and end stations ("Component Decoration grip edit"), the
// right-click menu splits or deletes it, and Delete removes it ("Delete
// decoration"). Ends itself after an undo or redo and after a click off
// the road's parts.

#include "ComponentRoadSubSelectionTool.h"

namespace kvon {

namespace ComponentModel {
class ComponentRoadDecorationEditToolController;
}

class ComponentRoadDecorationEditTool : public ComponentRoadSubSelectionTool, public IComponentRangeGrip {
    Q_OBJECT

public:
    explicit ComponentRoadDecorationEditTool(QObject* parent);

    std::wstring toolName() const override { return L"Edit Decorations"; }
    bool onDeleteKey() override;
    // A click on another decoration edits that one; a click off them ends the tool.
    bool onLeftClick(QMouseEvent* event, ComponentModel::HitInfo* hit, bool roadHit) override;
    bool onRightClick(QMouseEvent* event, ComponentModel::HitInfo* hit, bool roadHit) override;
    // The preview, then the decoration's Start and End station grips.
    bool initializeGizmos() override;
    void onUndoCompleted() override { onExitTool(); }
    void onRedoCompleted() override { onExitTool(); }
    // The right-click menu, run modally at the event's position.
    void ShowContextMenu(QMouseEvent* event);
    ComponentModel::ComponentRoadDecorationEditToolController* decorationController();
    // The commit runs on a later pass of the event loop, after the grip's
    // own event handling; never against a tool gone by then.
    virtual void commitGripEditLater(const std::wstring& propertyKey);

    // The grips' path: the road's centreline, each end kept inside the
    // road and clear of the other.
    bool pathOffsetInfoNearPoint(void* item, const Vec3d& local, PathLocationData& location);
    bool pathOffsetInfoAtStationOffset(void* item, double station, double sideOffset, PathLocationData& location);
    bool getCorrectedLocation(void* item, PathLocationData& location);
    bool trackLocation(void* item, const PathLocationData& location);
    bool lockCorrectedLocation(void* item, const PathLocationData& location, bool typed);
    bool alignGizmoToLocation(void* item, const PathLocationData& location, Mat4f& matrix);
    bool onSetSelected(void* item, bool selected);
    bool onSetDragging(void* item, bool dragging);
    // A decoration's grips have no length field and no "Align to:" list.
    bool syncStation(void*, double, PathLocationData&) { return false; }
    bool syncLength(void*, double, PathLocationData&) { return false; }
    bool refreshMTBDropDownList(void*, std::vector<std::pair<std::wstring, double>>&) { return false; }

    // IComponentRangeGrip, onto the operations above.
    bool locatePoint(void* item, const Vec3d& local, PathLocationData& location) override
    {
        return pathOffsetInfoNearPoint(item, local, location);
    }
    bool locateStation(void* item, double station, double sideOffset, PathLocationData& location) override
    {
        return pathOffsetInfoAtStationOffset(item, station, sideOffset, location);
    }
    bool snapLocation(void* item, PathLocationData& location) override { return getCorrectedLocation(item, location); }
    bool applyLocation(void* item, const PathLocationData& location) override { return trackLocation(item, location); }
    bool commitLocation(void* item, const PathLocationData& location, bool typed) override
    {
        return lockCorrectedLocation(item, location, typed);
    }
    bool gripMatrix(void* item, const PathLocationData& location, Mat4f& matrix) override
    {
        return alignGizmoToLocation(item, location, matrix);
    }
    bool setSelected(void* item, bool selected) override { return onSetSelected(item, selected); }
    bool setDragging(void* item, bool dragging) override { return onSetDragging(item, dragging); }
    bool stationForLength(void* item, double length, PathLocationData& location) override
    {
        return syncStation(item, length, location);
    }
    bool lengthForStation(void* item, double station, PathLocationData& location) override
    {
        return syncLength(item, station, location);
    }
    bool alignTargets(void* item, std::vector<std::pair<std::wstring, double>>& targets) override
    {
        return refreshMTBDropDownList(item, targets);
    }

public Q_SLOTS:
    virtual void onDeleteDecoration();
    virtual void onCommitDecorationGripEdit(std::wstring sPropertyKey);

protected:
    std::unique_ptr<ComponentModel::RoadSubSelectionController> createController() override;
};

} // namespace kvon
