/*
 * Builds the popup menu for one grading zone and forwards each chosen entry to the edit gizmo of
 * the tool that opened it. The constructor decides everything: it needs a gizmo, a road and a
 * terrain hit under the click, then picks entries from the grip, the zone's grading and the
 * occupied ranges. transitionAllowed enables the transition entry and also records the zone end in
 * m_transitionEnd, which onAddTransitionZone reads later, so that check has to pass before the
 * slot can act. The slots look the gizmo up through the tool again and keep no pointer to it from
 * construction.
 */
#include "ContextMenuCFGradingZone.h"

#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/CFGradingZoneEditGizmo.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>

#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelEvaluationEngine/StationRanges.h>
#include <Oriv_Platform/Services/FeatureToggles.h>

#include <QAction>
#include <QCoreApplication>
#include <QMouseEvent>

#include <cmath>

namespace kvon {

namespace {

// The room a transition keeps from each end of its zone.
constexpr double kGradingMenuMargin = 5.0;

// A null tool, a tool of another kind and a gizmo of another kind all give nullptr, because
// dynamic_cast passes null through.
CFGradingZoneEditGizmo* gradingGizmoOf(NavToolBase* tool)
{
    auto* drawTool = dynamic_cast<DrawToolBase*>(tool);
    return drawTool ? dynamic_cast<CFGradingZoneEditGizmo*>(drawTool->FindEditGizmo()) : nullptr;
}

} // namespace

ContextMenuCFGradingZone::ContextMenuCFGradingZone(NavToolBase* tool, std::shared_ptr<ModelCore::IRoadModel> road,
                                                   QMouseEvent* event, const GradingZoneInfo& zone,
                                                   const std::vector<std::pair<double, double>>& occupied,
                                                   const int& gripIndex)
    : QMenu(nullptr)
    , m_tool(tool)
    , m_view(tool ? tool->View() : nullptr)
    , m_clickX(event ? event->x() : 0)
    , m_clickY(event ? event->y() : 0)
    , m_gripIndex(gripIndex)
    , m_occupiedRanges(occupied)
    , m_road(std::move(road))
{
    setObjectName(QStringLiteral("ContextMenuCFGradingZone"));
    Vec3d world;
    if (!gradingGizmoOf(m_tool) || !m_road || !m_tool->HitTestTerrain(float(m_clickX), float(m_clickY), world))
        return;
    // The action is parented to the menu and dies with it; it is returned so that the caller can
    // disable it.
    const auto entry = [this](const char* text, const char* name, void (ContextMenuCFGradingZone::*slot)()) {
        auto* action = new QAction(QCoreApplication::translate("kvon::ContextMenuCFGradingZone", text), this);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
        return action;
    };
    // Split, delete and wall entries concern the zone as a whole, so a click on an end grip (0 or
    // 1) skips them.
    if (m_gripIndex == 2) {
        if (zone.hasEditableGrading()) {
            // Measured between the ends as they snap onto the occupied ranges.
            double start = zone.startStation, end = zone.endStation;
            const StationRanges occupied(m_occupiedRanges);
            occupied.snap(start, 1, 0.01);
            occupied.snap(end, 2, 0.01);
            // The length must exceed 10, twice the margin: ends snapped to 100 and 110 leave the
            // entry disabled, 100 and 110.5 enable it.
            entry("Split Grading", "ContextMenuCFGradingZone_SplitGrading", &ContextMenuCFGradingZone::onSplitGradingZones)
                ->setEnabled(end - start > 2 * kGradingMenuMargin);
        }
        // A side keeps at least one zone, so deletion is offered only from two zones up.
        if (GradingZoneInfo::zonesOfSide(m_road->zoneReader().get(), zone.sideIndex).size() >= 2)
            entry("Delete Grading", "ContextMenuCFGradingZone_DeleteGrading",
                  &ContextMenuCFGradingZone::onDeleteGradingZone);
        if (FeatureToggles::isEnabled<FeatureToggles::RoadSideGrading>(9)) {
            if (zone.hasRetainingWall())
                entry("Delete Retaining Wall", "ContextMenuCFGradingZone_DeleteRetainingWall",
                      &ContextMenuCFGradingZone::onDeleteRetainingWall);
            else if (zone.hasEditableGrading())
                entry("Add Retaining Wall", "ContextMenuCFGradingZone_AddRetainingWall",
                      &ContextMenuCFGradingZone::onAddRetainingWall);
        }
    }
    if (zone.hasEditableGrading())
        entry("Add Transition", "ContextMenuCFGradingZone_AddTransition", &ContextMenuCFGradingZone::onAddTransitionZone)
            ->setEnabled(transitionAllowed(zone));
}

ContextMenuCFGradingZone::~ContextMenuCFGradingZone() = default;

// Writes m_transitionEnd only after the last check, so a refusal leaves it at -1. Unlike the split
// entry, a zone exactly 10 long still passes the length test.
bool ContextMenuCFGradingZone::transitionAllowed(const GradingZoneInfo& zone)
{
    if (!zone.isRoadSide() || zone.endStation - zone.startStation < 2 * kGradingMenuMargin)
        return false;
    // A clicked grip names the end directly; without one, the station under the click decides.
    int end = m_gripIndex;
    if (end != 0 && end != 1) {
        const auto horizontal = m_road->horizontalGeometry();
        Vec3d world;
        ModelCore::HorizLocation location;
        // The road answers in model coordinates, which the scene shares.
        if (!horizontal || !m_tool->HitTestTerrain(float(m_clickX), float(m_clickY), world)
            || !horizontal->getGeomDataNearPoint(Vec3d(world.x, world.y, 0.0), location))
            return false;
        // A tie goes to the end: in a zone from 100 to 200, a click at 150 gives 1 and one at 149
        // gives 0.
        end = std::fabs(location.station - zone.endStation) <= std::fabs(location.station - zone.startStation) ? 1 : 0;
    }
    // Room is measured from the chosen end into the zone: forwards from its start, backwards from
    // its end.
    const double x = end == 0 ? zone.startStation : zone.endStation;
    if (!zone.hasEditableGrading() || !roomForTransition(x, m_occupiedRanges, end == 0))
        return false;
    // The zone across the chosen end must exist, lie on the road side, have an editable grading
    // and differ from this one, otherwise there is nothing to blend.
    GradingZoneInfo::Key other;
    if (!GradingZoneInfo::neighbour(m_road->zoneReader().get(), zone.key, end == 1, other))
        return false;
    const GradingZoneInfo neighbour = GradingZoneInfo::ofKey(m_road->zoneReader().get(), other);
    if (!neighbour.isRoadSide() || !neighbour.hasEditableGrading() || !gradingsDiffer(zone, neighbour))
        return false;
    m_transitionEnd = end;
    return true;
}

// Relies on the ranges being sorted: the first one starting beyond x is the next, and the one
// before it the previous. With ranges 0-20 and 50-60, x = 28 has 22 ahead and passes at a start,
// but only 8 behind and fails at an end.
bool ContextMenuCFGradingZone::roomForTransition(double x, const std::vector<std::pair<double, double>>& ranges,
                                                 bool atStart)
{
    const double room = 2 * kGradingMenuMargin;
    // Both bounds count as occupied, so a station exactly on a range's edge is refused.
    for (const auto& r : ranges)
        if (x >= r.first && x <= r.second)
            return false;
    for (std::size_t i = 0; i < ranges.size(); ++i)
        if (x < ranges[i].first) {
            if (atStart)
                return ranges[i].first - x > room;
            return i == 0 || x - ranges[i - 1].second > room;
        }
    // No range starts beyond x here, so a start has free room ahead.
    if (atStart || ranges.empty())
        return true;
    return x > ranges.back().second ? x - ranges.back().second > room : true;
}

// A wall on one side only settles it before the grading data is read; missing or invalid data then
// counts as no difference.
bool ContextMenuCFGradingZone::gradingsDiffer(const GradingZoneInfo& zone, const GradingZoneInfo& neighbour)
{
    if (zone.hasRetainingWall() != neighbour.hasRetainingWall())
        return true;
    if (!zone.gradingData || !neighbour.gradingData || !zone.gradingData->isValid()
        || !neighbour.gradingData->isValid())
        return false;
    const auto a = std::dynamic_pointer_cast<SequentialBench>(zone.gradingData->gradingComponent());
    const auto b = std::dynamic_pointer_cast<SequentialBench>(neighbour.gradingData->gradingComponent());
    if (a && b)
        return a->gradingLimit() != b->gradingLimit() || a->cutSlope() != b->cutSlope()
            || a->fillSlope() != b->fillSlope() || a->slopeMaterial() != b->slopeMaterial();
    if (a || b)
        return true;
    // The limit on the square means slopes more than 0.0001 apart: 0.5 against 0.50005 is equal,
    // 0.5 against 0.501 differs.
    const auto squared = [](double d) { return d * d; };
    return squared(zone.gradingData->getCutSlope() - neighbour.gradingData->getCutSlope()) > 1e-8
        || squared(zone.gradingData->getFillSlope() - neighbour.gradingData->getFillSlope()) > 1e-8;
}

void ContextMenuCFGradingZone::onSplitGradingZones()
{
    if (CFGradingZoneEditGizmo* gizmo = gradingGizmoOf(m_tool))
        gizmo->splitZones(Vec2i(m_clickX, m_clickY));
}

void ContextMenuCFGradingZone::onDeleteGradingZone()
{
    if (CFGradingZoneEditGizmo* gizmo = gradingGizmoOf(m_tool))
        gizmo->deleteGradingZone();
}

void ContextMenuCFGradingZone::onAddTransitionZone()
{
    CFGradingZoneEditGizmo* gizmo = gradingGizmoOf(m_tool);
    if (!gizmo || m_transitionEnd == -1)
        return;
    gizmo->addTransitionZone(m_transitionEnd == 0, Vec2i(m_clickX, m_clickY));
    // Resetting makes one passed check good for one insertion; another trigger returns early.
    m_transitionEnd = -1;
}

void ContextMenuCFGradingZone::onAddRetainingWall()
{
    if (CFGradingZoneEditGizmo* gizmo = gradingGizmoOf(m_tool))
        gizmo->addRetainingWall();
}

void ContextMenuCFGradingZone::onDeleteRetainingWall()
{
    if (CFGradingZoneEditGizmo* gizmo = gradingGizmoOf(m_tool))
        gizmo->deleteRetainingWall();
}

} // namespace kvon
