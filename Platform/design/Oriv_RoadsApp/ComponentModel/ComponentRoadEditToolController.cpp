#include "ComponentRoadEditToolController.h"

#include "IApp.h"
#include "IView.h"

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Log.h>

#include <QString>

#include <algorithm>
#include <cmath>

namespace kvon::ComponentModel {

const wchar_t* const ComponentRoadEditToolController::EditPreview = L"Edit";

namespace {

constexpr uint32_t cretEditColour = 0xE0FF8000u; // the tools' selection blue

} // namespace

bool ComponentRoadEditToolController::onDeleteSelectedComponent(const std::wstring& undoText)
{
    const int64_t id = subSelection();
    m_pending.reset();
    const bool done = commitEdit(undoText, [id](ComponentRoadModel& road, std::wstring& why) {
        return road.deleteComponent(id, &why);
    });
    if (done)
        onSetSubSelection(int64_t(0));
    return done;
}

bool ComponentRoadEditToolController::onFlipSelectedComponent(const std::wstring& undoText)
{
    const int64_t id = subSelection();
    return commitEdit(undoText, [id](ComponentRoadModel& road, std::wstring& why) {
        return road.flipComponent(id, &why);
    });
}

bool ComponentRoadEditToolController::onReplaceSelectedComponent(const std::wstring& undoText)
{
    const int64_t id = subSelection();
    const std::string definition = QString::fromStdWString(drawStyle()).toStdString();
    return commitEdit(undoText, [&](ComponentRoadModel& road, std::wstring& why) {
        return road.replaceComponent(id, definition, &why);
    });
}

bool ComponentRoadEditToolController::isSelectedComponentFlippable() const
{
    size_t zone = 0, index = 0;
    return model().findComponent(subSelection(), zone, index);
}

bool ComponentRoadEditToolController::onSplitRoadAssemblyAtClickPos(double station, const std::wstring& undoText)
{
    return commitEdit(undoText, [station](ComponentRoadModel& road, std::wstring& why) {
        return road.splitAssembly(station, &why);
    });
}

bool ComponentRoadEditToolController::onDumpZoneAssembly(double station) const
{
    const Dom section = model().sectionAt(station);
    if (section.size() == 0)
        return false;
    KVON_LOG(Log::Info, L"Zone assembly at " << station << L": " << QString::fromStdString(section.ToJson()).toStdWString());
    return true;
}

// ---------------------------------------------------------------- sub-selection

void ComponentRoadEditToolController::onSetSubSelection(int64_t id)
{
    if (id == subSelection() && m_pending)
        return;
    // Edits held back (the preview-only mode) are stored before the component changes.
    if (m_pending)
        onCommitSubSelectionEdit(L"Component grip edit");
    RoadSubSelectionController::onSetSubSelection(id);
    // The same component again means the road changed elsewhere: read it afresh.
    initializeFromActiveRoadModel();
    setupGraphics();
}

void ComponentRoadEditToolController::onUndoComplete()
{
    m_pending.reset();
    RoadSubSelectionController::onUndoComplete();
    setupGraphics();
}

void ComponentRoadEditToolController::onRedoComplete()
{
    m_pending.reset();
    RoadSubSelectionController::onRedoComplete();
    setupGraphics();
}

void ComponentRoadEditToolController::onExitTool()
{
    if (m_pending)
        onCommitSubSelectionEdit(L"Component grip edit");
    uninitializePlaygroundGraphics();
    RoadSubSelectionController::onExitTool();
}

void ComponentRoadEditToolController::setupGraphics()
{
    if (!m_view)
        return;
    m_view->releaseGizmos();
    m_view->initializeGizmos();
}

bool ComponentRoadEditToolController::hasSubSelectedComponent() const
{
    size_t zone = 0, index = 0;
    return subSelection() != 0 && current().findComponent(subSelection(), zone, index);
}

bool ComponentRoadEditToolController::range(double& start, double& end, double& in, double& out) const
{
    ComponentRun run;
    if (!current().componentRun(subSelection(), run))
        return false;
    start = run.start;
    end = run.end;
    in = run.in;
    out = run.out;
    return true;
}

// ---------------------------------------------------------------- preview

void ComponentRoadEditToolController::drawRange(double start, double end)
{
    if (!m_view)
        return;
    m_view->beginPreviewUpdate();
    drawBand(EditPreview, start, end, 0.0, cretEditColour);
    m_view->endPreviewUpdate();
}

void ComponentRoadEditToolController::initializePlaygroundGraphics()
{
    updatePlaygroundGraphics();
}

void ComponentRoadEditToolController::uninitializePlaygroundGraphics()
{
    if (m_view)
        m_view->removePreviewShape(EditPreview);
}

void ComponentRoadEditToolController::updatePlaygroundGraphics()
{
    double start = 0.0, end = 0.0, in = 0.0, out = 0.0;
    if (range(start, end, in, out))
        drawRange(start, end);
    else if (m_view)
        m_view->removePreviewShape(EditPreview);
}

void ComponentRoadEditToolController::resetPlaygroundGraphics()
{
    updatePlaygroundGraphics();
}

bool ComponentRoadEditToolController::refreshFromCurrentSubSelection()
{
    return hasSubSelectedComponent();
}

void ComponentRoadEditToolController::previewComponentEdit(bool rebuild, const std::wstring&)
{
    if (rebuild)
        setupGraphics();
    else
        updatePlaygroundGraphics();
    if (m_pending && m_app && m_view)
        m_view->showTip(IView::TipInformation, m_app->messageText(L"COMPONENTROAD_EDITTOOL_COMMIT_MSG", {}));
}

// ---------------------------------------------------------------- grips

bool ComponentRoadEditToolController::getStartEndGripPoint(double& start, double& end) const
{
    double in = 0.0, out = 0.0;
    return range(start, end, in, out);
}

bool ComponentRoadEditToolController::getStartEndTaperGripPoint(double& startTaper, double& endTaper) const
{
    double start = 0.0, end = 0.0, in = 0.0, out = 0.0;
    if (!range(start, end, in, out))
        return false;
    startTaper = start + in;
    endTaper = end - out;
    return true;
}

bool ComponentRoadEditToolController::hasStartTaper() const
{
    return isStartTransitionSet();
}

bool ComponentRoadEditToolController::hasEndTaper() const
{
    return isEndTransitionSet();
}

bool ComponentRoadEditToolController::getCorrectedStation(int gizmoId, double& station) const
{
    ComponentRun run;
    if (!current().componentRun(subSelection(), run) || !std::isfinite(station))
        return false;
    const std::vector<ComponentZone>& zones = current().zones();
    const double minimum = ComponentRoadModel::MinimumLength;
    const double keep = std::max(minimum, run.in + run.out);
    const bool single = run.first == run.last;
    double lower = 0.0, upper = 0.0;
    // The run's ends keep its tapers and the sub-selected piece; a taper
    // stays inside the run's end piece.
    switch (gizmoId) {
    case StartStation:
        lower = current().roadStart();
        upper = std::min(run.end - keep, zones[run.own].end - minimum);
        break;
    case EndStation:
        lower = std::max(run.start + keep, zones[run.own].start + minimum);
        upper = current().roadEnd();
        break;
    case StartTaper:
        lower = run.start + minimum;
        upper = single ? run.end - run.out : zones[run.first].end;
        break;
    case EndTaper:
        lower = single ? run.start + run.in : zones[run.last].start;
        upper = run.end - minimum;
        break;
    default: return false;
    }
    const double wanted = station;
    station = std::clamp(wanted, lower, std::max(lower, upper));
    return std::abs(station - wanted) < 1e-9;
}

bool ComponentRoadEditToolController::isAllowedStation(int gizmoId, double station) const
{
    return getCorrectedStation(gizmoId, station);
}

bool ComponentRoadEditToolController::trackStation(int gizmoId, double station)
{
    double start = 0.0, end = 0.0, in = 0.0, out = 0.0;
    if (!range(start, end, in, out))
        return false;
    getCorrectedStation(gizmoId, station);
    if (gizmoId == StartStation)
        start = station;
    else if (gizmoId == EndStation)
        end = station;
    drawRange(start, end);
    return true;
}

bool ComponentRoadEditToolController::applyPending(const Edit& edit)
{
    if (!hasRoad() && !initializeFromActiveRoadModel())
        return false;
    ComponentRoadModel changed = current();
    std::wstring why;
    if (!edit(changed, why)) {
        if (!why.empty())
            fail(why);
        return false;
    }
    m_pending = std::move(changed);
    return true;
}

bool ComponentRoadEditToolController::lockCorrectedStation(int gizmoId, double station)
{
    double start = 0.0, end = 0.0, in = 0.0, out = 0.0;
    if (!range(start, end, in, out) || !isAllowedStation(gizmoId, station))
        return false;
    const int64_t id = subSelection();
    // A grip let go where it was picked up changes nothing.
    const double was = gizmoId == StartStation ? start
                       : gizmoId == EndStation ? end
                       : gizmoId == StartTaper ? start + in
                                               : end - out;
    if (std::abs(station - was) < 1e-9)
        return false;
    return applyPending([&](ComponentRoadModel& road, std::wstring& why) {
        switch (gizmoId) {
        case StartStation: return road.setComponentStart(id, station, &why);
        case EndStation: return road.setComponentEnd(id, station, &why);
        case StartTaper: return road.setComponentTransition(id, true, station - start, &why);
        case EndTaper: return road.setComponentTransition(id, false, end - station, &why);
        default: return false;
        }
    });
}

double ComponentRoadEditToolController::lengthFor(int gizmoId, double station) const
{
    double start = 0.0, end = 0.0, in = 0.0, out = 0.0;
    if (!range(start, end, in, out))
        return 0.0;
    // The range grips give the component's length, the taper grips their taper's.
    return gizmoId == StartStation || gizmoId == EndTaper ? end - station : station - start;
}

double ComponentRoadEditToolController::stationForLength(int gizmoId, double length) const
{
    double start = 0.0, end = 0.0, in = 0.0, out = 0.0;
    if (!range(start, end, in, out))
        return 0.0;
    return gizmoId == StartStation || gizmoId == EndTaper ? end - length : start + length;
}

std::vector<std::pair<std::wstring, double>> ComponentRoadEditToolController::alignTargets(int gizmoId) const
{
    if (!m_app || (gizmoId != StartStation && gizmoId != EndStation))
        return {};
    return {{m_app->messageText(L"COMPONENTROAD_RANGEGRIP_STARTOFROAD_MSG", {}), current().roadStart()},
            {m_app->messageText(L"COMPONENTROAD_RANGEGRIP_ENDOFROAD_MSG", {}), current().roadEnd()}};
}

void ComponentRoadEditToolController::onSetSelected(int, bool) {}

void ComponentRoadEditToolController::onSetDragging(int, bool dragging)
{
    // A drag let go shows the range as it will be kept again.
    if (!dragging)
        updatePlaygroundGraphics();
}

// ---------------------------------------------------------------- commit

bool ComponentRoadEditToolController::onCommitSubSelectionEdit(const std::wstring& undoText)
{
    if (!m_pending)
        return false;
    const ComponentRoadModel changed = std::move(*m_pending);
    m_pending.reset();
    const bool done = commitRoadModelChanges(changed, undoText);
    if (!done && m_app && m_view)
        m_view->showTip(IView::TipFailure, m_app->messageText(L"COMPONENTROAD_EDITTOOL_FAILED_MSG", {}));
    setupGraphics();
    return done;
}

// ---------------------------------------------------------------- tapers

bool ComponentRoadEditToolController::canHaveTransition(bool atStart) const
{
    ComponentRun run;
    if (!current().componentRun(subSelection(), run))
        return false;
    // Room for a taper in the end piece, beside the other one.
    const ComponentZone& piece = current().zones()[atStart ? run.first : run.last];
    const double other = run.first == run.last ? (atStart ? run.out : run.in) : 0.0;
    return piece.end - piece.start - other >= 2 * ComponentRoadModel::MinimumLength;
}

bool ComponentRoadEditToolController::canHaveTransitionIn() const
{
    return canHaveTransition(true);
}

bool ComponentRoadEditToolController::canHaveTransitionOut() const
{
    return canHaveTransition(false);
}

bool ComponentRoadEditToolController::isStartTransitionSet() const
{
    double start = 0.0, end = 0.0, in = 0.0, out = 0.0;
    return range(start, end, in, out) && in > 0.0;
}

bool ComponentRoadEditToolController::isEndTransitionSet() const
{
    double start = 0.0, end = 0.0, in = 0.0, out = 0.0;
    return range(start, end, in, out) && out > 0.0;
}

bool ComponentRoadEditToolController::setTransition(bool atStart, bool on)
{
    ComponentRun run;
    if (!current().componentRun(subSelection(), run) || (atStart ? run.in > 0.0 : run.out > 0.0) == on)
        return false;
    const int64_t id = subSelection();
    // At most half of what the end piece leaves, so the grips can be told apart.
    const ComponentZone& piece = current().zones()[atStart ? run.first : run.last];
    const double other = run.first == run.last ? (atStart ? run.out : run.in) : 0.0;
    const double length = on ? std::min(DefaultTransitionLength, (piece.end - piece.start - other) / 2) : 0.0;
    return applyPending([&](ComponentRoadModel& road, std::wstring& why) {
        return road.setComponentTransition(id, atStart, length, &why);
    });
}

bool ComponentRoadEditToolController::setStartTransition(bool on)
{
    return setTransition(true, on);
}

bool ComponentRoadEditToolController::setEndTransition(bool on)
{
    return setTransition(false, on);
}

} // namespace kvon::ComponentModel
