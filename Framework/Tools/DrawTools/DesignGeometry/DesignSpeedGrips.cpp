#include "DesignSpeedGrips.h"

#include "ConstraintGripDesignSpeedBehavior.h"
#include "DSCylinderGripShape.h"
#include "DesignSpeedGripGizmo.h"
#include "DesignSpeedMtbEdit.h"
#include "DesignSpeedStationMtbEdit.h"

#include <Framework/Tools/DrawTools/DrawToolBase.h>

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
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
}

DesignSpeedGrips::~DesignSpeedGrips() = default;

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
    for (const DesignGeom::TransitionKey& key : manager->designSpeeds().keys()) {
        auto grip = std::make_shared<DesignSpeedGripGizmo>(
            m_tool, m_featurizer, short(m_featurizer->classID()),
            TransitionKeyId(std::uint32_t(T::DesignSpeedTransition), key.id),
            std::make_shared<DSCylinderGripShape>("DesignSpeed", m_gripColor, 14.0, 0, false, true),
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
    // Passing a neighbour is the core's refusal, which voids the gesture.
    if ((previous && station < previous->station) || (next && station > next->station))
        return false;
    // Keys name their carpet pieces by whole station: two in one unit
    // would draw over each other.
    const auto unit = [](double s) { return static_cast<long long>(std::floor(s)); };
    return (next && unit(station) == unit(next->station)) || (previous && unit(station) == unit(previous->station));
}

bool DesignSpeedGrips::OnMousePosition(const MouseEvent& event)
{
    const auto grip = std::dynamic_pointer_cast<DesignSpeedGripGizmo>(getCurrentGrip());
    if (!grip)
        return DesignGeometryTransitionKeyGrips::OnMousePosition(event);
    m_gripMoveState = showAllMtbs() ? 0 : 1;
    const auto geometry = m_featurizer ? m_featurizer->getDesignGeometry() : nullptr;
    const auto manager = geometry ? geometry->getConstraintManager() : nullptr;
    Vec3d world;
    double station = 0.0;
    if (grip->IsDragging() && manager && m_tool && m_tool->HitTestTerrain(event.x, event.y, world)
        && manager->getStationAtPoint(grip->worldToGeometry(world), station)
        && refusesStation(grip->getTransitionKeyId().key, station))
        return false;
    return DesignGeometryTransitionKeyGrips::OnMousePosition(event);
}

bool DesignSpeedGrips::OnMouseButtonUp(const MouseEvent& event)
{
    const bool handled = DesignGeometryTransitionKeyGrips::OnMouseButtonUp(event);
    const bool current = getCurrentGrip() != nullptr;
    if (!handled && showAllMtbs() && current)
        return handled;
    if (!showAllMtbs() && current) {
        if (m_gripMoveState != 1) {
            setShowAllMtbs(true);
            Show();
        }
        return handled;
    }
    for (unsigned i = 0; i < getGripCount(); ++i)
        getGrip(i)->ClearToolBars();
    setShowAllMtbs(false);
    m_gripMoveState = 3;
    return handled;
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
    DesignGeometryTransitionKeyGrips::onGripEditCanceled(true);
    if (canceled) {
        for (unsigned i = 0; i < getGripCount(); ++i)
            getGrip(i)->ClearToolBars();
    }
}

} // namespace kvon
