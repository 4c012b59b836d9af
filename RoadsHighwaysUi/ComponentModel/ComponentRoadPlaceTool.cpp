/*
 * Turns clicks, keys and menu choices into calls on the controller, which holds the picked seam
 * and performs the insert. A left click converts its hit to a station and offset, has the
 * controller select the seam there and at once tries the insert; Return, a double click and the
 * menu entry reach the same insert path. initializeGizmos gives a picked seam its two grips, which
 * work through the locate, snap, apply and commit methods. finishAction runs only after the
 * controller reports a completed insert.
 */
#include "ComponentRoadPlaceTool.h"

#include "ComponentRoadRangeGrip.h"

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/Tools/DrawTools/GradingGripPathBase.h>

#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>

#include <Oriv_RoadsApp/ComponentModel/ComponentRoadPlaceToolController.h>

#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace kvon {

using ComponentModel::ComponentRoadPlaceToolController;

ComponentRoadPlaceTool::ComponentRoadPlaceTool(QObject* parent) : ComponentRoadSubSelectionTool(false, parent, true)
{
    m_rolloverOption = previewOption(L"ENABLE_ROLLOVER_HIGHLIGHT_IN_PLACE_TOOL", 0);
    setHighlight(m_rolloverOption != 0);
}

std::string ComponentRoadPlaceTool::ContentBrowserTitle() const
{
    return QCoreApplication::translate("kvon::ComponentRoadPlaceTool", "Select Component").toUpper().toStdString();
}

std::string ComponentRoadPlaceTool::ContentBrowserCloseBtnTooltip() const
{
    return QCoreApplication::translate("kvon::ComponentRoadPlaceTool", "Closing the browser does not exit the workflow")
        .toStdString();
}

std::unique_ptr<ComponentModel::RoadSubSelectionController> ComponentRoadPlaceTool::createController()
{
    return std::make_unique<ComponentRoadPlaceToolController>(this, this, this);
}

// Null when there is no controller or it is of another type, so callers test the result before
// using it.
ComponentRoadPlaceToolController* ComponentRoadPlaceTool::placeController()
{
    return dynamic_cast<ComponentRoadPlaceToolController*>(getController());
}

bool ComponentRoadPlaceTool::onLeftClick(QMouseEvent*, ComponentModel::HitInfo* hit, bool)
{
    ComponentRoadPlaceToolController* controller = placeController();
    double station = 0.0, offset = 0.0;
    // With a seam already selected the click is declined, so a stray click cannot move the
    // selection. The station and offset are valid only once hitLocation has succeeded.
    if (!controller || controller->isSeamSelected() || !hitLocation(hit, station, offset))
        return false;
    if (!controller->onSelectComponentSeam(controller->seamAt(station, offset), station, offset))
        return false;
    // The insert is tried straight after the pick. If it does not complete, finishAction is not
    // called and the insert can be asked for again.
    onInsertComponent();
    return true;
}

bool ComponentRoadPlaceTool::onRightClick(QMouseEvent* event, ComponentModel::HitInfo*, bool)
{
    ShowContextMenu(event);
    return false;
}

void ComponentRoadPlaceTool::ShowContextMenu(QMouseEvent* event)
{
    ComponentRoadPlaceToolController* controller = placeController();
    QMenu menu;
    if (controller && controller->isSeamSelected())
        menu.addAction(QCoreApplication::translate("kvon::ComponentRoadPlaceToolContextMenu", "Finish Insert"), this,
                       &ComponentRoadPlaceTool::onInsertComponent);
    menu.addAction(QCoreApplication::translate("kvon::ComponentRoadPlaceToolContextMenu", "Cancel"), this,
                   &ComponentRoadPlaceTool::onExitTool);
    menu.setFocus();
    // exec blocks until the menu closes, which is why the menu can live on the stack. Without an
    // event it opens at the cursor.
    menu.exec(event ? event->globalPos() : QCursor::pos());
}

bool ComponentRoadPlaceTool::onEnterKey(QKeyEvent*, ComponentModel::HitInfo*, bool)
{
    ComponentRoadPlaceToolController* controller = placeController();
    if (controller && controller->isSeamSelected())
        onInsertComponent();
    return false;
}

bool ComponentRoadPlaceTool::onDoubleClick(QMouseEvent*)
{
    // Unlike Return, this does not test for a seam first; the controller decides whether there is
    // anything to insert.
    onInsertComponent();
    return true;
}

void ComponentRoadPlaceTool::onAddComponentByClickPos()
{
    ComponentRoadPlaceToolController* controller = placeController();
    if (!controller)
        return;
    // Qt stacks override cursors, so this one needs exactly one restore on each way out. The catch
    // block restores it before rethrowing; otherwise the wait cursor would outlast a failed
    // insert.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    uint64_t inserted = 0;
    bool done = false;
    try {
        done = controller->onAddComponentBySelectedRange(L"Add component", inserted);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    if (done)
        finishAction();
}

void ComponentRoadPlaceTool::onInsertComponent()
{
    onAddComponentByClickPos();
}

ComponentRoadRangeGrip* ComponentRoadPlaceTool::makeGrip(int id, const wchar_t* name, double station)
{
    IComponentRangeGrip::MTBOptions options;
    options.trackGrip = true;
    options.showStation = true;
    options.showLength = true;
    options.showTransitionLength = false;
    options.showAlignTo = true;
    return makeRangeGrip(this, id, name, station, options);
}

bool ComponentRoadPlaceTool::initializeGizmos()
{
    // The base gizmos are set up first and kept even when no seam is selected; having no grips to
    // make still counts as success.
    ComponentRoadSubSelectionTool::initializeGizmos();
    ComponentRoadPlaceToolController* controller = placeController();
    double start = 0.0, end = 0.0;
    if (!controller || !controller->isSeamSelected() || !controller->getStartEndGripPoint(start, end))
        return true;
    // The previous pair is marked done before the members are overwritten, since afterwards
    // nothing here could reach it and two pairs would stay live.
    for (ComponentRoadRangeGrip* old : {liveGrip(m_startGrip), liveGrip(m_endGrip)})
        if (old)
            old->SetDone();
    m_startGrip = makeGrip(ComponentRoadPlaceToolController::StartGrip, L"StartStation", start);
    m_endGrip = makeGrip(ComponentRoadPlaceToolController::EndGrip, L"EndStation", end);
    return true;
}

ComponentRoadRangeGrip* ComponentRoadPlaceTool::liveGrip(ComponentRoadRangeGrip* grip) const
{
    // A done grip is deleted by the tool's next update: only the list knows.
    const bool listed = grip && std::find(m_gizmos.begin(), m_gizmos.end(), grip) != m_gizmos.end();
    // IsDone is reached only for a listed grip, so a stale pointer is compared but not
    // dereferenced.
    return listed && !grip->IsDone() ? grip : nullptr;
}

ComponentRoadRangeGrip* ComponentRoadPlaceTool::startGrip() const
{
    return liveGrip(m_startGrip);
}

ComponentRoadRangeGrip* ComponentRoadPlaceTool::endGrip() const
{
    return liveGrip(m_endGrip);
}

bool ComponentRoadPlaceTool::locatePoint(void* item, const Vec3d& local, PathLocationData& location)
{
    double station = 0.0;
    // The point is reduced to its nearest station, then located with side offset 0, which keeps
    // the grip on the path however far aside the pointer is.
    return nearestRoadStation(local, station) && locateStation(item, station, 0.0, location);
}

bool ComponentRoadPlaceTool::locateStation(void* item, double station, double sideOffset, PathLocationData& location)
{
    return rangeGripLocation(item, station, sideOffset, location);
}

bool ComponentRoadPlaceTool::snapLocation(void* item, PathLocationData& location)
{
    return snapRangeGrip(*this, item, location);
}

bool ComponentRoadPlaceTool::applyLocation(void* item, const PathLocationData& location)
{
    return trackRangeGrip(item, location);
}

// Only the station goes to the controller; side offset and the typed flag are dropped, so typed
// and dragged values are committed alike. Without a controller the commit is refused.
bool ComponentRoadPlaceTool::commitLocation(void* item, const PathLocationData& location, bool)
{
    ComponentRoadPlaceToolController* controller = placeController();
    return controller && controller->lockCorrectedStation(rangeGripId(item), location.station);
}

bool ComponentRoadPlaceTool::gripMatrix(void*, const PathLocationData& location, Mat4f& matrix)
{
    matrix = GradingGripPathBase::locationFrame(location);
    return true;
}

bool ComponentRoadPlaceTool::setSelected(void*, bool)
{
    return true;
}

bool ComponentRoadPlaceTool::setDragging(void*, bool)
{
    return true;
}

bool ComponentRoadPlaceTool::stationForLength(void* item, double length, PathLocationData& location)
{
    return rangeGripStationForLength(*this, item, length, location);
}

bool ComponentRoadPlaceTool::lengthForStation(void* item, double station, PathLocationData& location)
{
    return locateStation(item, station, 0.0, location);
}

bool ComponentRoadPlaceTool::alignTargets(void* item, std::vector<std::pair<std::wstring, double>>& targets)
{
    return rangeGripTargets(item, targets);
}

} // namespace kvon
