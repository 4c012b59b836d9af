#include "CFGradingZoneEditGizmo.h"

#include <Framework/Analytics/ContextMenuLogger.h>
#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/Tools/DrawTools/CFGradingStationPickerTool.h>
#include <Framework/Tools/DrawTools/ContextMenuCFGradingZone.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Framework/Tools/DrawTools/GradingMeshProvider.h>
#include <Framework/Tools/DrawTools/StationPicker.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/IZoneEditor.h>
#include <Oriv_ModelEvaluationEngine/StationRanges.h>
#include <Oriv_Platform/Log.h>

#include <QCoreApplication>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace kvon {

using IC = AppLayer::InteractionContext;

namespace {

// Room kept between a transition's far end and the zone's ends.
constexpr double kTransitionMargin = 5.0;
constexpr double kTransitionMaxLength = 100.0;
constexpr double kGradingStationTol = 1e-3;

QString gradingUndo(const char* text)
{
    return QCoreApplication::translate("Undo", text);
}

Dom gradingValue(const GradingData& data)
{
    Dom body;
    data.to(body);
    return body;
}

} // namespace

CFGradingZoneEditGizmo::CFGradingZoneEditGizmo(DrawToolBase* tool, const LocalCS* localCS, const ObjectInfo& picked,
                                               const int* editMode)
    : CFZoneEditGizmo(tool, localCS, picked, editMode)
{
    clearSelectedZone();
    setTransitionEdited(true);
    refreshSelection();
}

CFGradingZoneEditGizmo::~CFGradingZoneEditGizmo()
{
    signals::disconnect_all(m_pickerConnections, true);
}

GradingZoneInfo CFGradingZoneEditGizmo::currentZone() const
{
    const IC* ic = context();
    const auto road = constRoadModel();
    return GradingZoneInfo::ofPart(road ? road->zoneReader().get() : nullptr, ic ? ic->getZoneSelectionIndex() : -1);
}

GradingZoneInfo CFGradingZoneEditGizmo::zoneOfKey(const GradingZoneInfo::Key& key) const
{
    const auto road = constRoadModel();
    return GradingZoneInfo::ofKey(road ? road->zoneReader().get() : nullptr, key);
}

void CFGradingZoneEditGizmo::refreshSelection()
{
    const GradingZoneInfo zone = currentZone();
    m_meshProvider.reset();
    if (!zone.gradingData)
        return;
    const double limit = zone.gradingData->getGradingLimit();
    m_meshProvider = std::make_shared<ui::GradingMeshProvider>(nullptr, nullptr, zone.side,
                                                               limit > 0.0 ? std::trunc(limit) : 100.0);
}

bool CFGradingZoneEditGizmo::commitGradingEdit(const QString& undoText)
{
    if (!roadModel() || !tool())
        return false;
    return commitEditAs(undoText);
}

std::shared_ptr<ModelCore::IZoneEditor> CFGradingZoneEditGizmo::zoneEditorIfZone(const GradingZoneInfo& zone)
{
    const auto road = roadModel();
    return road && zone.isRoadSide() && zone.gradingData ? road->zoneEditor() : nullptr;
}

void CFGradingZoneEditGizmo::addRetainingWall()
{
    GradingZoneInfo zone = currentZone();
    const auto editor = zoneEditorIfZone(zone);
    const auto reader = roadModel() ? roadModel()->zoneReader() : nullptr;
    if (!editor || !reader)
        return;
    const auto slope = std::dynamic_pointer_cast<FixedSlopeGrading>(zone.gradingData->gradingComponent());
    if (!slope || slope->type() != GradingComponent::FixedSlopeType) {
        KVON_LOG(Log::Debug, "Can't convert to Fixed Slope Grading for selected grading component before adding wall.");
        return;
    }
    auto wall = std::make_shared<RetainingWall>(slope->gradingLimit(), slope->cutSlope(), slope->fillSlope(),
                                                slope->gradingLimit());
    wall->setSlopeMaterial(slope->cutMaterial());
    zone.gradingData->setGradingComponent(wall);
    const int64_t index = editor->zoneIndexOfKey(zone.key);
    if (editor->setZoneValue(zone.key.first, index, gradingValue(*zone.gradingData)))
        commitGradingEdit(gradingUndo("Append Retaining Wall"));
}

void CFGradingZoneEditGizmo::deleteRetainingWall()
{
    GradingZoneInfo zone = currentZone();
    const auto editor = zoneEditorIfZone(zone);
    if (!editor)
        return;
    const auto component = zone.gradingData->gradingComponent();
    if (!component || component->type() != GradingComponent::RetainingWallType) {
        KVON_LOG(Log::Warning, "No Retaining wall in current grading zone.");
        return;
    }
    const auto wall = std::dynamic_pointer_cast<RetainingWall>(component);
    if (!wall) {
        KVON_LOG(Log::Debug, "Can't convert to Retaining Wall for selected grading component before deleting wall.");
        return;
    }
    const GradingData::gradingMask behavior = zone.gradingData->getBehavior();
    zone.gradingData->setGradingComponent(std::make_shared<FixedSlopeGrading>(
        wall->gradingLimit(), wall->cutSlope(), wall->fillSlope(), GradingComponent::SlopeDirection3,
        wall->slopeMaterial(), std::wstring()));
    zone.gradingData->setBehavior(behavior);
    const int64_t index = editor->zoneIndexOfKey(zone.key);
    if (editor->setZoneValue(zone.key.first, index, gradingValue(*zone.gradingData)))
        commitGradingEdit(gradingUndo("Delete Retaining Wall"));
}

void CFGradingZoneEditGizmo::addTransitionZone(bool atStart, const Vec2i& position)
{
    const GradingZoneInfo zone = currentZone();
    if (!m_transitionPicker && roadModel() && zone.isRoadSide() && zone.gradingData) {
        double start = zone.startStation, end = zone.endStation;
        if (atStart) {
            end = std::min(end - kTransitionMargin, start + kTransitionMaxLength);
            start += kTransitionMargin;
        } else {
            start = std::max(start + kTransitionMargin, end - kTransitionMaxLength);
            end -= kTransitionMargin;
        }
        if (end < start) {
            KVON_LOG(Log::Error, "There is not space to add transition zone.");
            return;
        }
        m_transitionAtStart = atStart;
        m_transitionRange = {start, end};
        // The far station is picked like a split station, within the range.
        std::unique_ptr<ui::StationPickerToolBase> picker = std::make_unique<ui::CFGradingStationPickerTool>(
            featureInfo().classFeatureID(), tool() ? tool()->localEditCS() : nullptr, m_meshProvider,
            m_transitionRange, std::vector<std::pair<double, double>>(), position);
        m_transitionPicker = std::make_shared<ui::StationPicker>(featureInfo().classFeatureID(),
                                                                 tool() ? tool()->localEditCS() : nullptr, picker);
        m_pickerConnections += m_transitionPicker->stationsPicked.connect(
            [this](const std::vector<double>& stations) { finishAddingTransitionZone(stations); });
    }
    if (m_transitionPicker)
        m_transitionPicker->activeTool();
}

void CFGradingZoneEditGizmo::finishAddingTransitionZone(const std::vector<double>& stations)
{
    const GradingZoneInfo zone = currentZone();
    if (!roadModel() || !zone.isRoadSide() || !zone.gradingData || stations.size() != 1)
        return;
    double x = stations.front();
    // A pick outside the offered range takes its nearest end.
    if (m_transitionRange.first <= m_transitionRange.second)
        x = std::clamp(x, m_transitionRange.first, m_transitionRange.second);
    GradingZoneInfo::Key newKey;
    if (!splitZoneAt(zone, x, m_transitionAtStart ? 1 : 2, newKey)) {
        KVON_LOG(Log::Error, "Failed to add transition zone.");
        return;
    }
    commitGradingEdit(gradingUndo("Add Transition Zone"));
    GradingZoneInfo::Key next;
    const auto road = constRoadModel();
    if (!m_transitionAtStart && road && GradingZoneInfo::neighbour(road->zoneReader().get(), zone.key, true, next))
        selectZone(next);
}

void CFGradingZoneEditGizmo::splitZones(const Vec2i& position)
{
    if (!m_splitPicker) {
        const GradingZoneInfo zone = currentZone();
        if (!roadModel() || !m_meshProvider || !zone.isRoadSide()) {
            KVON_LOG(Log::Error, "Can't get road model info. Failed to split grading zone.");
            return;
        }
        std::unique_ptr<ui::StationPickerToolBase> picker = std::make_unique<ui::CFGradingStationPickerTool>(
            featureInfo().classFeatureID(), tool() ? tool()->localEditCS() : nullptr, m_meshProvider,
            std::make_pair(zone.startStation, zone.endStation), m_occupiedRanges, position);
        m_splitPicker = std::make_shared<ui::StationPicker>(featureInfo().classFeatureID(),
                                                            tool() ? tool()->localEditCS() : nullptr, picker);
        m_pickerConnections += m_splitPicker->stationsPicked.connect(
            [this](const std::vector<double>& stations) { splitGradingZones(stations); });
    }
    m_splitPicker->activeTool();
}

void CFGradingZoneEditGizmo::splitGradingZones(const std::vector<double>& stations)
{
    const GradingZoneInfo zone = currentZone();
    if (!roadModel() || !zone.isRoadSide() || !zone.gradingData || stations.empty())
        return;
    int onEdges = 0;
    for (const double x : stations)
        for (const auto& range : m_occupiedRanges)
            if (range.first >= zone.startStation && range.second <= zone.endStation
                && (std::fabs(x - range.first) <= StationRanges::StationTOL
                    || std::fabs(x - range.second) <= StationRanges::StationTOL)) {
                ++onEdges;
                break;
            }
    if (onEdges > 0) {
        Analytics::Waypoint waypoint(L"Pravo.RoadSideGrading", L"Pravo.RoadSideGrading.UI");
        waypoint.addAttribute(L"Pravo.RoadSideGrading.SplitOnIxBridgeEdges", onEdges);
        Analytics::WaypointReached(waypoint);
    }
    bool split = false;
    GradingZoneInfo::Key newKey;
    for (const double x : stations)
        if (splitZoneAt(zone, x, 0, newKey)) {
            split = true;
            KVON_LOG(Log::Debug, "Succeed to split grading zone station into db: " << x);
        }
    // Nothing split: no step to undo.
    if (split)
        commitGradingEdit(gradingUndo("Split Grading Zones"));
}

void CFGradingZoneEditGizmo::deleteGradingZone()
{
    const GradingZoneInfo zone = currentZone();
    const auto road = roadModel();
    const auto editor = road ? road->zoneEditor() : nullptr;
    if (!editor || !zone.isRoadSide() || !zone.gradingData)
        return;
    GradingZoneInfo::Key previous;
    const bool hasPrevious = GradingZoneInfo::neighbour(road->zoneReader().get(), zone.key, false, previous);
    if (!editor->deleteZone(zone.key.first, editor->zoneIndexOfKey(zone.key)))
        return;
    commitGradingEdit(gradingUndo("Delete Grading Zone"));
    if (hasPrevious)
        selectZone(previous);
}

bool CFGradingZoneEditGizmo::onDeleteKey()
{
    deleteGradingZone();
    return true;
}

void CFGradingZoneEditGizmo::updateZoneStations(bool isStart, double x)
{
    const GradingZoneInfo zone = currentZone();
    if (!roadModel() || !zone.isRoadSide() || !zone.gradingData || !std::isfinite(x))
        return;
    const double a = isStart ? zone.startStation : zone.endStation;
    if (std::fabs(x - a) <= kGradingStationTol)
        return;
    GradingZoneInfo::Key other;
    const auto road = constRoadModel();
    GradingZoneInfo neighbour;
    if (GradingZoneInfo::neighbour(road->zoneReader().get(), zone.key, !isStart, other))
        neighbour = zoneOfKey(other);
    bool moved = false;
    if (neighbour.isCarried()) {
        const double length = neighbour.endStation - neighbour.startStation;
        moved = isStart ? setZoneStations(neighbour, x - length, x) : setZoneStations(neighbour, x, x + length);
    } else {
        moved = isStart ? setZoneStations(zone, x, zone.endStation) : setZoneStations(zone, zone.startStation, x);
    }
    if (moved)
        commitGradingEdit(gradingUndo("Update Grading Zone Stations"));
}

void CFGradingZoneEditGizmo::onChangedStartStation(double station)
{
    updateZoneStations(true, station);
}

void CFGradingZoneEditGizmo::onChangedEndStation(double station)
{
    updateZoneStations(false, station);
}

void CFGradingZoneEditGizmo::onCancelAddTransition()
{
    m_transitionRange = {0.0, -1.0};
}

bool CFGradingZoneEditGizmo::setZoneStations(const GradingZoneInfo& zone, double start, double end)
{
    const auto road = roadModel();
    const auto editor = road ? road->zoneEditor() : nullptr;
    const auto reader = road ? road->zoneReader() : nullptr;
    if (!editor || !reader || !zone.isRoadSide() || !(end - start > kGradingStationTol))
        return false;
    const std::vector<GradingZoneInfo::Key> keys = GradingZoneInfo::zonesOfSide(reader.get(), zone.sideIndex);
    const auto at = std::find(keys.begin(), keys.end(), zone.key);
    if (at == keys.end())
        return false;
    const std::size_t i = std::size_t(at - keys.begin());
    // Each moved end must stay strictly inside its neighbour, so that no zone vanishes.
    const auto movable = [&](std::size_t transition, double station) {
        if (transition == 0 || transition >= keys.size())
            return false;
        const GradingZoneInfo before = zoneOfKey(keys[transition - 1]);
        const GradingZoneInfo after = zoneOfKey(keys[transition]);
        return station - before.startStation > kGradingStationTol && after.endStation - station > kGradingStationTol;
    };
    const bool moveStart = std::fabs(start - zone.startStation) > kGradingStationTol;
    const bool moveEnd = std::fabs(end - zone.endStation) > kGradingStationTol;
    if ((moveStart && !movable(i, start)) || (moveEnd && !movable(i + 1, end)))
        return false;
    // Move the end first when the zone grows forwards, so the two never cross.
    bool ok = true;
    if (moveEnd && end > zone.endStation)
        ok = editor->moveTransition(keys[i + 1], end);
    if (ok && moveStart)
        ok = editor->moveTransition(keys[i], start);
    if (ok && moveEnd && end <= zone.endStation)
        ok = editor->moveTransition(keys[i + 1], end);
    if (!ok)
        cancelGripEdit();
    return ok;
}

bool CFGradingZoneEditGizmo::splitZoneAt(const GradingZoneInfo& zone, double station, int mode,
                                         GradingZoneInfo::Key& newKey)
{
    const auto road = roadModel();
    const auto editor = road ? road->zoneEditor() : nullptr;
    const auto reader = road ? road->zoneReader() : nullptr;
    if (!editor || !reader || !zone.gradingData || !(station > zone.startStation + kGradingStationTol)
        || !(station < zone.endStation - kGradingStationTol))
        return false;
    GradingData transition = *zone.gradingData;
    transition.setTransition(true);
    transition.setGradingComponent(std::make_shared<Transition>(zone.gradingData->getGradingLimit(),
                                                                zone.gradingData->getCutMaterial()));
    const Dom own = gradingValue(*zone.gradingData);
    int64_t index = -1;
    if (!editor->splitZone(zone.key.first, station, mode == 2 ? gradingValue(transition) : own, index))
        return false;
    if (mode == 1 && !editor->setZoneValue(zone.key.first, index - 1, gradingValue(transition))) {
        cancelGripEdit();
        return false;
    }
    const std::vector<GradingZoneInfo::Key> keys = GradingZoneInfo::zonesOfSide(reader.get(), zone.sideIndex);
    if (index >= 0 && index < int64_t(keys.size()))
        newKey = keys[std::size_t(index)];
    return true;
}

void CFGradingZoneEditGizmo::selectZone(const GradingZoneInfo::Key& key)
{
    IC* ic = context();
    if (!ic)
        return;
    const GradingZoneInfo zone = zoneOfKey(key);
    if (zone.isRoadSide())
        ic->setActiveRoadModelSubSelection(ObjectInfo(featureInfo().classFeatureID(), zone.partId), nullptr);
}

bool CFGradingZoneEditGizmo::ShowContextMenu(QMouseEvent* event)
{
    const GradingZoneInfo zone = currentZone();
    if (!roadModel() || !zone.isRoadSide() || !tool() || !event || zone.isCarried())
        return false;
    ContextMenuCFGradingZone menu(tool(), roadModel(), event, zone, m_occupiedRanges, 2);
    const Analytics::ContextMenuLogger logger(&menu);
    menu.exec(event->globalPos());
    return true;
}

} // namespace kvon
