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

bool ComponentRoadSplitComponentTool::onLeftClick(QMouseEvent*, ComponentModel::HitInfo* hit, bool)
{
    double station = 0.0, offset = 0.0;
    if (!hitLocation(hit, station, offset))
        return false;
    // Both split tools report a click under the edit tool's name.
    if (!splitAt(station))
        return false;
    reportUsage(L"Pravo.ComponentRoadEditToolUsed", L"Pravo.ComponentRoadEdit_SplitComponentAtClickPos");
    return true;
}

bool ComponentRoadSplitComponentTool::OnMousePosition(QMouseEvent* event)
{
    if (event && event->buttons() == Qt::NoButton)
        ensureTrackerGizmo();
    return ComponentRoadSubSelectionTool::OnMousePosition(event);
}

StationTrackerGizmo* ComponentRoadSplitComponentTool::ensureTrackerGizmo()
{
    return findOrMakeTracker(this, std::make_shared<SplitTrackerItem>(), true);
}

bool ComponentRoadSplitComponentTool::onStationChosen(ItemData*, double station)
{
    ComponentModel::ComponentRoadSplitComponentToolController* controller = splitController();
    // Nothing is split unless the station was taken.
    return controller && controller->lockStation(station) && splitAtChosenStation();
}

bool ComponentRoadSplitComponentTool::splitAtChosenStation()
{
    ComponentModel::ComponentRoadSplitComponentToolController* controller = splitController();
    if (!controller)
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
    trackerExtents(first, second);
    return true;
}

bool ComponentRoadSplitComponentTool::getStationTransformAtPoint(ItemData*, const Vec2d& point, Mat4f& transform,
                                                                 double& station, Vec3f scale, Vec3f offset)
{
    return trackerTransformAtPoint(point, transform, station, scale, offset);
}

} // namespace kvon
