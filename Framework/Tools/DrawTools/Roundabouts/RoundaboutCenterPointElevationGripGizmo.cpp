/*
 * Changes the elevation of a roundabout's centre while its plan position stays put, either by
 * following the pointer up and down or from a value typed in the mini toolbar. Limits, typed
 * values and m_info.shownPoint are in model coordinates, but m_info.position is local, so each
 * change of elevation converts to model, sets z and converts back. SubEndFeatureUpdate commits the
 * position, and UpdateFailedCallback returns the grip to the elevation it had at construction.
 */
#include "RoundaboutCenterPointElevationGripGizmo.h"

#include <Framework/KvonApplication.h>
#include <Framework/Tools/DrawTools/DisplayLengthEdit.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/DrawTools/Roundabouts/RoundaboutModelUtil.h>

#include <Oriv_ModelCore/IRoundaboutRoundelManip.h>
#include <Oriv_UiComponents/MiniToolBar.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>

#include <QCoreApplication>

namespace kvon {

namespace {

QString rceOutOfRange()
{
    return QCoreApplication::translate("RoundaboutCenterPointElevationGripGizmo",
                                       "The value is out of range of elevation.");
}

} // namespace

RoundaboutCenterPointElevationGripGizmo::RoundaboutCenterPointElevationGripGizmo(EditTool* tool,
                                                                                 const LocalCS* localCS,
                                                                                 const RoundaboutGizmoInfo& info)
    : RoundaboutRoundelGripGizmo(tool, localCS, info, true), m_initialElevation(localToModel(info.position).z)
{
    if (!reader())
        return;
    // The toolbar edit takes its range from these two values, so they have to be set before
    // SetupToolBar runs.
    const auto range = reader()->centreElevationRange();
    m_info.minValue = range.first;
    m_info.maxValue = range.second;
    setPreviewParameter();
}

bool RoundaboutCenterPointElevationGripGizmo::getProjectedPointOnGripPath(const Vec3d&, Vec3d& projected) const
{
    // The grip moves up and down with the pointer, not over the ground.
    projected = Vec3d(m_info.position.x, m_info.position.y, pointerElevation(m_info.position));
    return true;
}

bool RoundaboutCenterPointElevationGripGizmo::validateDbPoint(const Vec3d& point) const
{
    // The projection ignores the point it is given and uses the pointer's elevation, so that is
    // what gets checked here. It is turned back into a model elevation because the limits are in
    // model coordinates, and both limits are allowed.
    Vec3d p;
    getProjectedPointOnGripPath(modelToLocal(point), p);
    const double z = localToModel(p).z;
    return m_info.minValue <= z && z <= m_info.maxValue;
}

void RoundaboutCenterPointElevationGripGizmo::setPreviewParameter()
{
    if (reader())
        m_info.shownPoint = reader()->centre();
}

bool RoundaboutCenterPointElevationGripGizmo::SubEndFeatureUpdate()
{
    const auto model = roundaboutModel();
    // The whole centre is committed, so x and y come from the grip's position as well as z.
    const Vec3d centre = localToModel(m_info.position);
    return model && RoundaboutModelUtil::UpdateRoundel(*model, [centre](ModelCore::IRoundaboutRoundelManip* m) {
               return m->setCentre(centre);
           });
}

void RoundaboutCenterPointElevationGripGizmo::UpdateFailedCallback()
{
    // The edit is marked invalid with the range message, then position and shown point go back
    // together to the starting elevation, so that grip and toolbar agree.
    if (m_elevationEdit)
        m_elevationEdit->setValid(false, rceOutOfRange());
    Vec3d model = localToModel(m_info.position);
    model.z = m_initialElevation;
    m_info.position = modelToLocal(model);
    m_info.shownPoint = model;
}

QString RoundaboutCenterPointElevationGripGizmo::labelTextForHoverOver() const
{
    return QCoreApplication::translate("RoundaboutCenterPointElevationGripGizmo",
                                       "Adjust roundabout center elevation");
}

bool RoundaboutCenterPointElevationGripGizmo::UpdatePoint()
{
    if (!reader())
        return false;
    placeAt(reader()->centre());
    return true;
}

bool RoundaboutCenterPointElevationGripGizmo::UpdateRoundelParamsWhenDragging(ModelCore::IRoundaboutRoundelManip* m,
                                                                              const Vec3d& q)
{
    return m && m->setCentre(q);
}

bool RoundaboutCenterPointElevationGripGizmo::SetupToolBar()
{
    MiniToolBar* bar = miniToolBar();
    if (!bar)
        return false;
    bar->addLabel(QCoreApplication::translate("RoundaboutCenterPointElevationGripGizmo", "Elevation:"));
    m_elevationEdit = NewDisplayLengthEdit(QStringLiteral("value: "), UT_Length, true);
    m_elevationEdit->setRangeInMetres(m_info.minValue, m_info.maxValue, rceOutOfRange());
    m_elevationEdit->setPrecision(3);
    bar->addEdit(m_elevationEdit);
    return true;
}

void RoundaboutCenterPointElevationGripGizmo::UpdateToolBarImpl()
{
    // The edit belongs to the toolbar and the QPointer turns null when it is destroyed, so it is
    // tested before each use.
    if (m_elevationEdit && miniToolBar())
        m_elevationEdit->setMetres(m_info.shownPoint.z);
}

bool RoundaboutCenterPointElevationGripGizmo::UpdateValues()
{
    if (!m_elevationEdit || !miniToolBar())
        return false;
    const double x = m_elevationEdit->metres();
    // An elevation out of range is refused before anything is stored.
    if (x < m_info.minValue || x > m_info.maxValue)
        return false;
    Vec3d model = localToModel(m_info.position);
    model.z = x;
    m_info.position = modelToLocal(model);
    m_info.shownPoint = model;
    // False here means no change, not failure: with a starting elevation of 52, typing 52 stores
    // it and returns false, while 53.5 returns true.
    return x != m_initialElevation;
}

} // namespace kvon
