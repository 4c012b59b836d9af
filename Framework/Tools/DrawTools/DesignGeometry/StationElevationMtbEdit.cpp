/*
 * Shows a vertical control point's station and elevation in two toolbar fields and writes typed
 * values back to the profile. setupToolBar creates the fields, updateToolBar fills them from the
 * grip's position and records what they show, and updateValues compares against that record before
 * it changes the profile. The fields are held by QPointer, so later calls check that they still
 * exist.
 */
#include "StationElevationMtbEdit.h"

#include "ConstraintGeometryGripGizmo.h"

#include <Framework/Tools/DrawTools/DisplayLengthEdit.h>
#include <Framework/Tools/DrawTools/GripGizmo.h>

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/Tools/DrawTools/DisplayStationEdit.h>

#include <Oriv_ModelCore/IProfileGeomManip.h>
#include <Oriv_UiComponents/MiniToolBar.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>
#include <Oriv_UiComponents/StationMiniToolBarEdit.h>

#include <QCoreApplication>
#include <QLabel>

#include <cmath>

namespace kvon {

StationElevationMtbEdit::StationElevationMtbEdit(bool followsGrip, bool stationReadOnly)
    : ConstraintGripMtbEdit(std::string(), 0, QString(), followsGrip)
    , m_stationReadOnly(stationReadOnly)
{
}

void StationElevationMtbEdit::setupToolBar(ConstraintGripGizmo* grip, MiniToolBar* bar)
{
    if (!bar || !grip)
        return;
    using T = DesignGeom::eGripType;
    m_elevationLabel = bar->addLabel(QCoreApplication::translate("kvon::ElevationGizmo", "Elevation:"));
    m_elevationEdit = NewDisplayLengthEdit(QStringLiteral("Elevation"), UT_Length, false);
    // At the start and end points of a symmetric parabola the elevation is shown but not editable.
    m_elevationEdit->setReadOnly(grip->getGripType() == T::VSymParabStartPoint
                                 || grip->getGripType() == T::VSymParabEndPoint);
    bar->addEdit(m_elevationEdit);
    m_stationLabel = bar->addLabel(QCoreApplication::translate("kvon::StationTrackerGizmo", "Station:"));
    m_stationEdit = NewDisplayStationEdit(false);
    // The base class works on m_edit, so the station field is its main field; hideFields reaches
    // the station through it as well.
    m_edit = m_stationEdit.data();
    m_stationEdit->setReadOnly(m_stationReadOnly);
    bar->addEdit(m_stationEdit);
}

void StationElevationMtbEdit::updateToolBar(ConstraintGripGizmo* grip, const Vec3d& position)
{
    auto* geometryGrip = dynamic_cast<ConstraintGeometryGripGizmo*>(grip);
    if (!m_stationEdit || !m_elevationEdit || !geometryGrip)
        return;
    double station = 0.0, elevation = 0.0;
    // When the position has no station and elevation, the fields and the remembered values keep
    // their previous state.
    if (!geometryGrip->stationElevationAt(position, station, elevation))
        return;
    m_stationEdit->setValue(station);
    m_elevationEdit->setMetres(elevation);
    // As the fields show them, so that an untouched field reads as unchanged.
    m_shownStation = m_stationEdit->getValue();
    m_shownElevation = m_elevationEdit->metres();
}

bool StationElevationMtbEdit::updateValues(ConstraintGripGizmo* grip)
{
    auto* geometryGrip = dynamic_cast<ConstraintGeometryGripGizmo*>(grip);
    const auto profile = grip ? grip->getProfileManip() : nullptr;
    if (!m_stationEdit || !m_elevationEdit || !geometryGrip || !profile)
        return false;
    const double s = m_stationEdit->getValue();
    const double e = m_elevationEdit->metres();
    // NaN is rejected explicitly because it compares unequal to everything and would otherwise
    // pass as a change.
    if (std::isnan(s) || std::isnan(e) || (s == m_shownStation && e == m_shownElevation))
        return false;
    const CONTROL_POINT_ID id = geometryGrip->PointId();
    // Both values go in together, so a change to one field sends the other as it is shown, rounded
    // to what the field holds.
    if (!profile->setPVIStnElev(id.key, s, e))
        return false;
    // Listeners are told only after the profile has accepted the values; a refused edit returns
    // false without a notification.
    if (AppLayer::InteractionContext* context = AppLayer::InteractionContext::GetInteractionContext())
        context->fireConstraintsModifiedInCanvas(id, false);
    return true;
}

void StationElevationMtbEdit::toDom(Dom& record) const
{
    // The station in metres, not the plus form the field shows.
    if (m_stationEdit && m_stationEdit->isVisible())
        record["editStation"] = Dom(m_stationEdit->getValue());
    GripGizmo::ToolEditToDom(record, "editElevation", m_elevationEdit);
}

void StationElevationMtbEdit::hideFields(bool hideStation, bool hideElevation)
{
    // A label or field that was not created, or has since been destroyed, is null here and
    // skipped.
    for (QWidget* w : {static_cast<QWidget*>(m_stationLabel.data()), static_cast<QWidget*>(m_edit.data())})
        if (w)
            w->setVisible(!hideStation);
    for (QWidget* w : {static_cast<QWidget*>(m_elevationLabel.data()), static_cast<QWidget*>(m_elevationEdit.data())})
        if (w)
            w->setVisible(!hideElevation);
}

} // namespace kvon
