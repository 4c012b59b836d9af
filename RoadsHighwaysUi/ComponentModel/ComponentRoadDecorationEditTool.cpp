#include "ComponentRoadDecorationEditTool.h"

#include "ComponentRoadDecorationEditToolContextMenu.h"
#include "ComponentRoadWaitCursor.h"

#include <Framework/Tools/DrawTools/GradingGripPathBase.h>

#include <Oriv_RoadsApp/ComponentModel/ComponentRoadDecorationEditToolController.h>

#include <QCursor>
#include <QMouseEvent>

namespace kvon {

using ComponentModel::ComponentRoadDecorationEditToolController;

namespace {

const wchar_t* const crdetUsage = L"Pravo.ComponentRoadDecorationEditToolUsed";

} // namespace

ComponentRoadDecorationEditTool::ComponentRoadDecorationEditTool(QObject* parent)
    : ComponentRoadSubSelectionTool(true, parent, true)
{
}

std::unique_ptr<ComponentModel::RoadSubSelectionController> ComponentRoadDecorationEditTool::createController()
{
    return std::make_unique<ComponentRoadDecorationEditToolController>(this, this, this);
}

ComponentRoadDecorationEditToolController* ComponentRoadDecorationEditTool::decorationController()
{
    return dynamic_cast<ComponentRoadDecorationEditToolController*>(getController());
}

bool ComponentRoadDecorationEditTool::onLeftClick(QMouseEvent* event, ComponentModel::HitInfo* hit, bool roadHit)
{
    return followClickedPart(roadHit && onSelectSubSelection(event, hit, roadHit), hit);
}

bool ComponentRoadDecorationEditTool::onRightClick(QMouseEvent* event, ComponentModel::HitInfo*, bool)
{
    ShowContextMenu(event);
    return false;
}

void ComponentRoadDecorationEditTool::ShowContextMenu(QMouseEvent* event)
{
    ComponentRoadDecorationEditToolContextMenu menu(this);
    menu.exec(event ? event->globalPos() : QCursor::pos());
}

bool ComponentRoadDecorationEditTool::onDeleteKey()
{
    onDeleteDecoration();
    return true;
}

void ComponentRoadDecorationEditTool::onDeleteDecoration()
{
    if (ComponentRoadDecorationEditToolController* controller = decorationController()) {
        const ComponentRoadWaitCursor wait;
        if (controller->onDeleteSelectedDecoration(L"Delete decoration"))
            reportUsage(crdetUsage, L"Pravo.ComponentRoadDecorationEdit_DeleteDecoration");
    }
}

bool ComponentRoadDecorationEditTool::initializeGizmos()
{
    ComponentRoadSubSelectionTool::initializeGizmos();
    ComponentRoadDecorationEditToolController* controller = decorationController();
    if (!controller || !controller->hasSubSelectedComponent())
        return true;
    controller->updatePlaygroundGraphics();
    double start = 0.0, end = 0.0;
    if (!controller->getStartEndGripPoint(start, end))
        return true;
    IComponentRangeGrip::MTBOptions options;
    options.trackGrip = true;
    options.showStation = true;
    makeRangeGrip(this, ComponentRoadDecorationEditToolController::StartStation, L"StartStation", start, options);
    makeRangeGrip(this, ComponentRoadDecorationEditToolController::EndStation, L"EndStation", end, options);
    return true;
}

bool ComponentRoadDecorationEditTool::pathOffsetInfoNearPoint(void* item, const Vec3d& local,
                                                              PathLocationData& location)
{
    return editGripNearPoint(item, local, location);
}

bool ComponentRoadDecorationEditTool::pathOffsetInfoAtStationOffset(void* item, double station, double sideOffset,
                                                                    PathLocationData& location)
{
    return editGripAtStation(item, station, sideOffset, location);
}

bool ComponentRoadDecorationEditTool::getCorrectedLocation(void* item, PathLocationData& location)
{
    return snapRangeGrip(*this, item, location);
}

bool ComponentRoadDecorationEditTool::trackLocation(void* item, const PathLocationData& location)
{
    return trackRangeGrip(item, location);
}

bool ComponentRoadDecorationEditTool::lockCorrectedLocation(void* item, const PathLocationData& location, bool)
{
    ComponentRoadDecorationEditToolController* controller = decorationController();
    if (!controller)
        return false;
    const bool locked = controller->lockCorrectedLocation(rangeGripId(item), location.station);
    if (locked)
        commitGripEditLater(L"StartStation");
    else
        controller->resetPlaygroundGraphics();
    return locked;
}

bool ComponentRoadDecorationEditTool::alignGizmoToLocation(void*, const PathLocationData& location, Mat4f& matrix)
{
    matrix = GradingGripPathBase::locationFrame(location);
    return true;
}

bool ComponentRoadDecorationEditTool::onSetSelected(void* item, bool selected)
{
    if (ComponentRoadDecorationEditToolController* controller = decorationController())
        controller->onSetSelected(rangeGripId(item), selected);
    return true;
}

bool ComponentRoadDecorationEditTool::onSetDragging(void* item, bool dragging)
{
    if (ComponentRoadDecorationEditToolController* controller = decorationController())
        controller->onSetDragging(rangeGripId(item), dragging);
    return true;
}

void ComponentRoadDecorationEditTool::commitGripEditLater(const std::wstring& propertyKey)
{
    callLater([this, propertyKey] { onCommitDecorationGripEdit(propertyKey); });
}

void ComponentRoadDecorationEditTool::onCommitDecorationGripEdit(std::wstring sPropertyKey)
{
    ComponentRoadDecorationEditToolController* controller = decorationController();
    if (!controller)
        return;
    const ComponentRoadWaitCursor wait;
    if (controller->onCommitSubSelectionEdit(L"Component Decoration grip edit"))
        reportUsage(crdetUsage, L"Pravo.ComponentRoadDecorationEdit_GripEdit." + sPropertyKey);
}

} // namespace kvon
