#pragma once

// Saves the component road's section at a station to the assembly styles:
// a station tracker follows the pointer along the road; a click pins it and
// opens the view's save panel, where the user names the assembly. Dragging
// the pinned tracker unpins it and hides the panel until it is let go. A
// refused name keeps the panel open with its reason; closing it ends the tool.

#include "ComponentRoadSubSelectionTool.h"

#include <Framework/Tools/DrawTools/IStationTracker.h>

namespace kvon {

class ISavePanel;
class StationTrackerGizmo;

class ComponentRoadSaveAssemblyTool : public ComponentRoadSubSelectionTool, public IStationTracker {
    Q_OBJECT

public:
    explicit ComponentRoadSaveAssemblyTool(QObject* parent);

    std::wstring toolName() const override { return L"Edit Components"; }
    bool ShowContentBrowser() const override { return false; }
    void attachView(kvon::IView* view) override;
    void detachView() override;
    void setSuspended(bool suspended) override;
    // Unpinned, at station 0.
    void becameActive() override;
    // The first click pins the free tracker.
    bool onLeftClick(QMouseEvent* event, ComponentModel::HitInfo* hit, bool roadHit) override;
    // The first free move brings the tracker.
    bool OnMousePosition(QMouseEvent* event) override;
    // The tool's tracker, made when it has none.
    virtual StationTrackerGizmo* stationTrackerGizmo();
    // Pins the station and opens the save panel.
    bool lockStation(double station);
    double station() const { return m_station; }
    bool stationLocked() const { return m_stationLocked; }

    // IStationTracker.
    bool onStationChosen(ItemData* item, double station) override;
    bool onTrackingStarted(ItemData* item) override;
    bool getStationExtents(ItemData* item, const Vec2d& point, double station, Vec3f& first, Vec3f& second) override;
    bool getStationTransformAtPoint(ItemData* item, const Vec2d& point, Mat4f& transform, double& station,
                                    Vec3f scale, Vec3f offset) override;

public Q_SLOTS:
    void onItemSavePanelClosing();
    void onItemSavePanelSave(const QString& inputName);

protected:
    std::unique_ptr<ComponentModel::RoadSubSelectionController> createController() override;
    // The active studio view's save panel; null without one.
    virtual ISavePanel* savePanel();

private:
    // False, with the panel's message in `refused`, for a refused name or a
    // failed save.
    bool addToLibrary(const QString& name, QString& refused);

    double m_station = 0.0;
    bool m_stationLocked = false;
    QMetaObject::Connection m_closing;
    QMetaObject::Connection m_save;
};

} // namespace kvon
