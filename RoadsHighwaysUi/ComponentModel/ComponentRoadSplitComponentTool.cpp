#include "ComponentRoadSplitComponentTool.h"

#include "ComponentRoadWaitCursor.h"

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/Tools/DrawTools/StationTrackerGizmo.h>

#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_RoadsApp/ComponentModel/ComponentRoadSplitComponentToolController.h>

#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace kvon {

namespace {

// The tracker's record: the tool has one tracker.
struct SplitTrackerItem : IStationTracker::ItemData {
    int id = 1;
    std::wstring name = L"SplitTool";
};

// Half the width the tracker spans across the road.
constexpr double kTrackerHalfWidth = 5.0;

} // namespace

ComponentRoadSplitComponentTool::ComponentRoadSplitComponentTool(QObject* parent)
    : ComponentRoadSubSelectionTool(false, parent, true)
{
}

std::unique_ptr<ComponentModel::RoadSubSelectionController> ComponentRoadSplitComponentTool::createController()
{
    return std::make_unique<ComponentModel::ComponentRoadSplitComponentToolController>(this, this, this);
}

ComponentModel::ComponentRoadSplitComponentToolController* ComponentRoadSplitComponentTool::splitController()
{
    return dynamic_cast<ComponentModel::ComponentRoadSplitComponentToolController*>(getController());
}

bool ComponentRoadSplitComponentTool::splitAt(double station)
{
    ComponentModel::ComponentRoadSplitComponentToolController* controller = splitController();
    if (!controller)
        return false;
    controller->setCurrentLocation(station);
    bool done = false;
    {
        const ComponentRoadWaitCursor wait;
        done = controller->onSplitSelectedComponentAtCurrentLocation(undoText());
    }
    if (done)
        finishAction();
    return done;
}

bool ComponentRoadSplitComponentTool::OnMouseButtonUp(QMouseEvent* event)
{
    if (takeDoubleClick(event))
        return false;
    double station = 0.0, offset = 0.0;
    if (!event || event->button() != Qt::LeftButton || !roadLocationAt(event, station, offset))
        return ComponentRoadSubSelectionTool::OnMouseButtonUp(event);
    // Both split tools report a click under the edit tool's name.
    if (splitAt(station))
        reportUsage(L"Pravo.ComponentRoadEditToolUsed", L"Pravo.ComponentRoadEdit_SplitComponentAtClickPos");
    return false;
}

bool ComponentRoadSplitComponentTool::OnMousePosition(QMouseEvent* event)
{
    if (event && event->buttons() == Qt::NoButton)
        ensureTrackerGizmo();
    return ComponentRoadSubSelectionTool::OnMousePosition(event);
}

StationTrackerGizmo* ComponentRoadSplitComponentTool::ensureTrackerGizmo()
{
    for (Gizmo* gizmo : AllGizmos())
        if (auto* tracker = dynamic_cast<StationTrackerGizmo*>(gizmo); tracker && !tracker->IsDone())
            return tracker;
    auto* tracker = new StationTrackerGizmo(this, localEditCS(), this, Vec3f(0, 0, 0),
                                            std::make_shared<SplitTrackerItem>(), true, true);
    addGizmo(tracker);
    tracker->Show();
    return tracker;
}

bool ComponentRoadSplitComponentTool::onStationChosen(ItemData*, double station)
{
    ComponentModel::ComponentRoadSplitComponentToolController* controller = splitController();
    // Nothing is split unless the station was taken.
    if (!controller || !controller->lockStation(station))
        return false;
    bool done = false;
    {
        const ComponentRoadWaitCursor wait;
        done = controller->onSplitSelectedComponentAtCurrentLocation(undoText());
    }
    if (!done)
        return false;
    reportUsage(locationUsageName(), locationUsageDetail());
    finishAction();
    return true;
}

bool ComponentRoadSplitComponentTool::onTrackingStarted(ItemData*)
{
    return false;
}

bool ComponentRoadSplitComponentTool::getStationExtents(ItemData*, const Vec2d&, double, Vec3f& first,
                                                        Vec3f& second)
{
    first = Vec3f(float(-kTrackerHalfWidth), 0, 0);
    second = Vec3f(float(kTrackerHalfWidth), 0, 0);
    return true;
}

bool ComponentRoadSplitComponentTool::getStationTransformAtPoint(ItemData*, const Vec2d& point, Mat4f& transform,
                                                                 double& station, Vec3f scale, Vec3f offset)
{
    const std::shared_ptr<ModelCore::IRoadModel> road = AppLayer::InteractionContext::ActiveRoadModel().lock();
    const auto horizontal = road ? road->horizontalGeometry() : nullptr;
    ModelCore::HorizLocation near;
    if (!horizontal || !horizontal->getGeomDataNearPoint(localEdit2World_D(Vec3d(point.x, point.y, 0.0)), near))
        return false;
    station = std::clamp(near.station, horizontal->getStartStation(), horizontal->getEndStation());
    Vec3d centre, right;
    if (!roadPointAt(station, 0.0, centre) || !roadPointAt(station, 1.0, right))
        return false;
    // The cross-section's x runs to the right of the road.
    const double angle = std::atan2(right.y - centre.y, right.x - centre.x);
    transform = Mat4f::translation(Vec3f(float(centre.x), float(centre.y), float(centre.z)))
                * Mat4f::rotation(Vec3f(0, 0, 1), float(angle)) * Mat4f::translation(offset) * Mat4f::scaling(scale);
    return true;
}

} // namespace kvon
