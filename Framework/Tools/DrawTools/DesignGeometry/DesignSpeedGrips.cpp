#include "DesignSpeedGrips.h"

#include "ConstraintGripDesignSpeedBehavior.h"
#include "DSCylinderGripShape.h"
#include "DesignSpeedGripGizmo.h"
#include "DesignSpeedMtbEdit.h"
#include "DesignSpeedStationMtbEdit.h"

#include "CarpetDrawer.h"

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Framework/Tools/DrawTools/PlaygroundSceneGraphicsGizmo.h>

#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_VisAPI/MouseEvent.h>

#include <QCoreApplication>

#include <cmath>

namespace kvon {

DesignSpeedGrips::DesignSpeedGrips(ICanvas* canvas, DrawToolBase* tool, DesignGeometryFeaturizerBase* featurizer,
                                   const LocalCS* localCS, eViewVisibility visibility)
    : DesignSpeedGrips(canvas, tool, featurizer, localCS, ColorOverrides(), visibility)
{
}

DesignSpeedGrips::DesignSpeedGrips(ICanvas* canvas, DrawToolBase* tool, DesignGeometryFeaturizerBase* featurizer,
                                   const LocalCS* localCS, const ColorOverrides& colors, eViewVisibility visibility)
    : DesignGeometryTransitionKeyGrips(canvas, tool, featurizer, localCS, visibility)
    , m_gripColor(0, 0, 0, 0)
    , m_carpetColor(0, 0, 0, 0)
{
    makeGrips(colors);
    m_connections += gripMovedSignal.connect([this] { onDesignSpeedGripMove(); });
    drawCarpet();
}

DesignSpeedGrips::~DesignSpeedGrips()
{
    signals::disconnect_all(m_connections, true);
}

std::shared_ptr<ModelCore::IRoadModel> DesignSpeedGrips::roadModel() const
{
    AppLayer::InteractionContext* context = AppLayer::InteractionContext::GetInteractionContext();
    return context ? context->activeRoadModel().lock() : nullptr;
}

double DesignSpeedGrips::getDesignSpeedGripOffset(const ModelCore::IRoadModel* road)
{
    const auto horizontal = road ? road->horizontalGeometry() : nullptr;
    if (!horizontal)
        return 0.0;
    return CarpetDrawer()
        .getAssemblyMaxOffsetOnComponentRoad(road, horizontal->getStartStation(), horizontal->getEndStation())
        .first.x;
}

void DesignSpeedGrips::createPlaygroundGraphicsGizmo()
{
    if (!m_tool)
        return;
    m_sceneGraphicsGizmo = std::make_shared<Gizmos::PlaygroundSceneGraphicsGizmo>(m_tool, m_tool->localEditCS());
    m_sceneGraphicsGizmo->Show();
}

Gizmos::PlaygroundSceneGraphicsGizmo* DesignSpeedGrips::getPlaygroundGraphicsGizmo()
{
    if (!m_sceneGraphicsGizmo)
        createPlaygroundGraphicsGizmo();
    return m_sceneGraphicsGizmo.get();
}

void DesignSpeedGrips::drawCarpet()
{
    const auto road = roadModel();
    if (!m_tool || !road || !road->isComponentRoad())
        return;
    m_carpet.drawDesignSpeedCarpet(getPlaygroundGraphicsGizmo(), road.get(), DesignSpeedCarpet::SpeedRanges(road.get()),
                                   m_carpetColor);
}

void DesignSpeedGrips::onDesignSpeedGripMove()
{
    const auto grip = std::dynamic_pointer_cast<DesignSpeedGripGizmo>(getCurrentGrip());
    const auto road = roadModel();
    const auto horizontal = road ? road->horizontalGeometry() : nullptr;
    Vec3d local;
    double station = 0.0;
    if (!grip || !m_tool || !horizontal || !road->isComponentRoad() || !grip->getControlPoint(local)
        || !horizontal->getStationAtPoint(m_tool->localEdit2World_D(local), station, true))
        return;
    m_carpet.editDesignSpeedCarpet(getPlaygroundGraphicsGizmo(), road.get(), grip->getTransitionKeyId(), station,
                                   m_carpetColor);
}

void DesignSpeedGrips::makeGrips(const ColorOverrides& colors)
{
    const auto geometry = m_featurizer ? m_featurizer->getDesignGeometry() : nullptr;
    const auto manager = geometry ? geometry->getConstraintManager() : nullptr;
    if (!m_tool || !manager)
        return;
    initColors(colors);
    setShowAllMtbs(false);
    m_gripMoveState = 3;
    using T = DesignGeom::eGripType;
    const char* context = "kvon::DesignSpeedGripGizmo";
    // The bars stand at the carpet's inner edge, 14 beyond the outermost
    // grading; a road without a carpet has them on its points (14 - 14).
    const auto road = roadModel();
    const double offset = road && road->isComponentRoad() ? getDesignSpeedGripOffset(road.get()) : 14.0;
    for (const DesignGeom::TransitionKey& key : manager->designSpeeds().keys()) {
        auto grip = std::make_shared<DesignSpeedGripGizmo>(
            m_tool, m_featurizer, short(m_featurizer->classID()),
            TransitionKeyId(std::uint32_t(T::DesignSpeedTransition), key.id),
            std::make_shared<DSCylinderGripShape>("DesignSpeed", m_gripColor, offset, 2, true, true),
            std::make_shared<ConstraintGripDesignSpeedBehavior>(), T::DesignSpeedTransition, 1);
        grip->addMtbEdits({std::make_shared<DesignSpeedStationMtbEdit>(
                               "editDesignSpeedStation", 2, QCoreApplication::translate(context, "Stn:"), true),
                           std::make_shared<DesignSpeedMtbEdit>("editDesignSpeed", 5,
                                                                QCoreApplication::translate(context, "Speed:"), true)},
                          true);
        grip->initialize();
        add(grip);
    }
}

void DesignSpeedGrips::initColors(const ColorOverrides& colors)
{
    parseGripColor("#267c3dCC", m_gripColor);
    parseGripColor("#267c3dFF", m_carpetColor);
    if (const auto grip = colors.find(L"DesignSpeedGrip"); grip != colors.end())
        m_gripColor = grip->second;
    if (const auto carpet = colors.find(L"DesignSpeedCarpet"); carpet != colors.end())
        m_carpetColor = carpet->second;
}

void DesignSpeedGrips::signalGripMoved() const
{
    gripMovedSignal.emit(true);
}

bool DesignSpeedGrips::refusesStation(std::uint32_t key, double station) const
{
    const auto geometry = m_featurizer ? m_featurizer->getDesignGeometry() : nullptr;
    const auto manager = geometry ? geometry->getConstraintManager() : nullptr;
    const auto own = manager ? manager->designSpeeds().key(key) : std::nullopt;
    if (!own)
        return false;
    const auto previous = manager->designSpeeds().previousKey(own->station);
    const auto next = manager->designSpeeds().nextKey(own->station);
    // A key may not pass a neighbour: the move is refused and the key stays
    // at its last station (the rest of the gesture keeps what it did).
    if ((previous && station < previous->station) || (next && station > next->station))
        return true;
    // Keys name their carpet pieces by whole station: two in one unit
    // would draw over each other.
    const auto unit = [](double s) { return static_cast<long long>(std::floor(s)); };
    return (next && unit(station) == unit(next->station)) || (previous && unit(station) == unit(previous->station));
}

bool DesignSpeedGrips::getDesignSpeedTranstionStationInfo(const MouseEvent& event,
                                                          DesignSpeedTransitionStationInfo& info) const
{
    info = DesignSpeedTransitionStationInfo();
    const auto grip = std::dynamic_pointer_cast<DesignSpeedGripGizmo>(getCurrentGrip());
    const auto road = roadModel();
    auto geometry = m_featurizer ? m_featurizer->getDesignGeometry() : nullptr;
    if (!geometry && road)
        geometry = road->getDesignGeometry();
    const auto manager = geometry ? geometry->getConstraintManager() : nullptr;
    if (!grip || !manager)
        return false;
    Vec3d world;
    double station = 0.0;
    if (m_tool && m_tool->HitTestTerrain(event.x, event.y, world)
        && manager->getStationAtPoint(grip->worldToGeometry(world), station))
        info.station = station;
    const auto own = manager->designSpeeds().key(grip->getTransitionKeyId().key);
    if (own) {
        if (const auto previous = manager->designSpeeds().previousKey(own->station))
            info.previousStation = previous->station;
        if (const auto next = manager->designSpeeds().nextKey(own->station))
            info.nextStation = next->station;
    }
    return true;
}

bool DesignSpeedGrips::OnMousePosition(const MouseEvent& event)
{
    const auto grip = std::dynamic_pointer_cast<DesignSpeedGripGizmo>(getCurrentGrip());
    if (!grip)
        return DesignGeometryTransitionKeyGrips::OnMousePosition(event);
    m_gripMoveState = showAllMtbs() ? 0 : 1;
    DesignSpeedTransitionStationInfo info;
    // A pointer off the road (station 0) goes through the same refusals: it
    // lies before any neighbour.
    if (!grip->IsDragging() || !getDesignSpeedTranstionStationInfo(event, info))
        return DesignGeometryTransitionKeyGrips::OnMousePosition(event);
    const double s = info.station, a = info.previousStation, b = info.nextStation;
    // Dropped onto a neighbour: that transition goes, with the gesture's
    // commit (one undo step), not now.
    const auto geometry = m_featurizer ? m_featurizer->getDesignGeometry() : nullptr;
    const auto manager = geometry ? geometry->getConstraintManager() : nullptr;
    const auto neighbourAt = [&](double station) -> std::optional<std::uint32_t> {
        if (!manager)
            return std::nullopt;
        for (const auto& key : manager->designSpeeds().keys())
            if (key.station == station)
                return key.id;
        return std::nullopt;
    };
    // The grip itself stays where it was: it may not share the unit.
    if (a != 0.0 && std::fabs(a - s) <= 0.0001) {
        m_pendingRemoval = neighbourAt(a);
        return false;
    }
    if (b != 0.0 && std::fabs(b - s) <= 0.0001) {
        m_pendingRemoval = neighbourAt(b);
        return false;
    }
    // Moved on from a neighbour: it is no longer the one dropped on.
    m_pendingRemoval.reset();
    if (refusesStation(grip->getTransitionKeyId().key, s))
        return false;
    return DesignGeometryTransitionKeyGrips::OnMousePosition(event);
}

bool DesignSpeedGrips::OnMouseButtonUp(const MouseEvent& event)
{
    const bool handled = DesignGeometryTransitionKeyGrips::OnMouseButtonUp(event);
    bool removed = false;
    if (m_pendingRemoval) {
        const auto geometry = m_featurizer ? m_featurizer->getDesignGeometry() : nullptr;
        const auto manager = geometry ? geometry->getConstraintManager() : nullptr;
        removed = manager && manager->designSpeeds().removeKey(*m_pendingRemoval);
        m_pendingRemoval.reset();
    }
    const bool result = handled || removed;
    const bool current = getCurrentGrip() != nullptr;
    if (!handled && showAllMtbs() && current)
        return result;
    if (!showAllMtbs() && current) {
        if (m_gripMoveState != 1) {
            setShowAllMtbs(true);
            Show();
        }
        return result;
    }
    for (unsigned i = 0; i < getGripCount(); ++i)
        getGrip(i)->ClearToolBars();
    setShowAllMtbs(false);
    m_gripMoveState = 3;
    return result;
}

void DesignSpeedGrips::Show()
{
    DesignGeometryTransitionKeyGrips::Show();
    for (unsigned i = 0; i < getGripCount(); ++i) {
        const auto grip = getGrip(i);
        if (!showAllMtbs() && grip->IsSelected())
            grip->SetSelected(false);
        if (showAllMtbs())
            grip->UpdateToolBars(true, false);
    }
}

void DesignSpeedGrips::onGripEditCanceled(bool canceled)
{
    m_pendingRemoval.reset();
    DesignGeometryTransitionKeyGrips::onGripEditCanceled(true);
    if (canceled) {
        for (unsigned i = 0; i < getGripCount(); ++i)
            getGrip(i)->ClearToolBars();
    }
}

} // namespace kvon
