/*
 * Slides a blend point along an arm road by converting between points and stations on the road's
 * horizontal alignment. The grip's position is in local coordinates, while points passed to the
 * manipulator are in model coordinates. setDbPoint snaps a point to the road, updateModel applies
 * the change and rebuilds the preview outline from the arm geometries, and the mouse handlers show
 * or clear that preview. SubEndFeatureUpdate checks the range again and commits the final
 * position.
 */
#include "RoundaboutBlendPointGripGizmo.h"

#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/DrawTools/Roundabouts/RoundaboutEditGizmo.h>
#include <Framework/Tools/DrawTools/Roundabouts/RoundaboutModelUtil.h>

#include <Oriv_ModelCore/IRoundaboutArmManip.h>
#include <UIPlatform/API/PropertyFormatStringUtils.h>

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace kvon {

RoundaboutBlendPointGripGizmo::RoundaboutBlendPointGripGizmo(EditTool* tool, const LocalCS* localCS,
                                                             const RoundaboutGizmoInfo& info)
    : RoundaboutGripGizmoBase(tool, localCS, info, false)
{
    buildShape();
    initMoveRange();
}

RoundaboutBlendPointGripGizmo::~RoundaboutBlendPointGripGizmo() = default;

std::shared_ptr<const ModelCore::IRoundaboutModel::ArmRoad> RoundaboutBlendPointGripGizmo::armRoad() const
{
    // Gives null when the model or its arms are absent, so callers test the road before asking for
    // its alignment or profile.
    const auto model = roundaboutModel();
    ModelCore::IRoundaboutModel::Arms* arms = model ? model->arms() : nullptr;
    return arms ? arms->armRoad(m_info.armIndex) : nullptr;
}

void RoundaboutBlendPointGripGizmo::initMoveRange()
{
    const auto model = roundaboutModel();
    ModelCore::IRoundaboutModel::Arms* arms = model ? model->arms() : nullptr;
    ModelCore::IRoundaboutModel::Constraints* constraints = model ? model->constraints() : nullptr;
    if (!arms || !constraints)
        return;
    m_info.minValue = constraints->minBlendDistance();
    // The tighter of the arm's own limit and the general one applies: 35 and 50 give 35. When arms
    // or constraints are absent, the limits that came with the info stay.
    m_info.maxValue = std::min(arms->maxBlendDistance(m_info.armIndex), constraints->maxBlendDistance());
}

// Looks up the reference point with the plain search first, then with the variant that takes the
// extra flag. If both fail, the road end chosen by armFlag stands in: the end station when it is
// nonzero, otherwise station 0. The along argument picks the same family of lookup the caller uses
// for its own point, so that the two stations can be compared.
double RoundaboutBlendPointGripGizmo::referenceStation(const ModelCore::IRoundaboutModel::ArmAlignment& line,
                                                       bool along) const
{
    const auto model = roundaboutModel();
    const Vec3d r = modelToLocal(model ? model->referencePoint() : Vec3d());
    double s = 0.0;
    const bool found = along ? (line.stationAlong(r.x, r.y, s) || line.stationAlong(r.x, r.y, true, s))
                             : (line.stationAt(r.x, r.y, s) || line.stationAt(r.x, r.y, true, s));
    if (found)
        return s;
    return m_info.armFlag != 0 ? line.endStation() : 0.0;
}

bool RoundaboutBlendPointGripGizmo::getDbPoint(Vec3d& point) const
{
    const auto road = armRoad();
    const auto line = road ? road->horizontalAlignment() : nullptr;
    const auto profile = road ? road->verticalProfile() : nullptr;
    if (!line || !profile)
        return false;
    // The point is written only after all three lookups succeed, so a failure leaves the caller's
    // value as it was.
    double s = 0.0, x = 0.0, y = 0.0, z = 0.0, grade = 0.0;
    if (!line->stationAt(m_info.position.x, m_info.position.y, true, s) || !line->pointAtStation(s, x, y)
        || !profile->elevationAt(s, z, grade))
        return false;
    point = Vec3d(x, y, z);
    return true;
}

// Takes the plan position from getDbPoint and replaces the height with that of the nearest vertex
// of the arm's a2 line. If the arm geometry cannot be had, it returns false with the point already
// holding the profile height.
bool RoundaboutBlendPointGripGizmo::GetPoint(Vec3d& point) const
{
    if (!getDbPoint(point))
        return false;
    const auto model = roundaboutModel();
    ModelCore::IRoundaboutModel::Arms* arms = model ? model->arms() : nullptr;
    ModelCore::RoundaboutArmGeometries g;
    if (!arms || !arms->armGeometries(m_info.armIndex, g) || !g.a2 || g.a2->point_count() == 0)
        return false;
    // The grip stands on the arm's centreline as drawn, not on the road's profile.
    std::size_t nearest = 0;
    double best = 0.0;
    for (std::size_t i = 0; i < g.a2->point_count(); ++i) {
        const Vec3d v = modelToLocal(g.a2->GetPoint(i));
        const double d = (v.x - point.x) * (v.x - point.x) + (v.y - point.y) * (v.y - point.y);
        // Distances are squared, so 1e-8 means 0.0001 in plan. The first vertex after index 0 that
        // is this close ends the search; otherwise the smallest distance wins, with index 0 as the
        // starting value.
        if (i > 0 && d <= 1e-8) {
            nearest = i;
            break;
        }
        if (i == 0 || d < best) {
            best = d;
            nearest = i;
        }
    }
    point.z = modelToLocal(g.a2->GetPoint(nearest)).z;
    return true;
}

bool RoundaboutBlendPointGripGizmo::validateDbPoint(const Vec3d& q) const
{
    const auto road = armRoad();
    const auto line = road ? road->horizontalAlignment() : nullptr;
    if (!line || !roundaboutModel())
        return false;
    // The point is moved onto the alignment before it is measured, so a pointer beside the road is
    // judged by its nearest station. If no closest point is found, the point is used as it is.
    Vec3d l = modelToLocal(q);
    Vec3d closest;
    if (line->closestPoint(l.x, l.y, true, closest))
        l = closest;
    const double ref = referenceStation(*line, false);
    double s = 0.0;
    if (!line->stationAt(l.x, l.y, s))
        s = 0.0;
    // Both bounds excluded, the far one pulled in by 1.
    if (m_info.armFlag != 0)
        return ref - m_info.maxValue + 1.0 < s && s < ref - m_info.minValue;
    // With a reference station of 100 and limits of 5 and 40, this accepts stations between 105
    // and 139; the branch above, for arms measured back from the reference, accepts those between
    // 61 and 95.
    return ref + m_info.minValue < s && s < ref + m_info.maxValue - 1.0;
}

bool RoundaboutBlendPointGripGizmo::setDbPoint(const Vec3d& q)
{
    const auto road = armRoad();
    const auto line = road ? road->horizontalAlignment() : nullptr;
    const auto profile = road ? road->verticalProfile() : nullptr;
    if (!line || !profile)
        return false;
    const Vec3d l = modelToLocal(q);
    double s = 0.0, x = 0.0, y = 0.0, z = 0.0, grade = 0.0;
    if (!line->stationAt(l.x, l.y, true, s) || !line->pointAtStation(s, x, y) || !profile->elevationAt(s, z, grade))
        return false;
    // Station and position are set before updateModel because it copies the position into the
    // label anchor. The old values are kept so that a refused change puts the grip back.
    const double oldStation = m_info.station;
    const Vec3d oldPosition = m_info.position;
    m_info.station = s;
    m_info.position = Vec3d(x, y, z);
    const Vec3d target = localToModel(m_info.position);
    const bool ok = updateModel(
        [this, target](ModelCore::IRoundaboutArmManip* m) { return UpdateBlendPointParamsWhenDragging(target, m); });
    if (!ok) {
        m_info.station = oldStation;
        m_info.position = oldPosition;
    }
    return ok;
}

// Runs the function on the arm manipulator, then rebuilds the outline. An empty function skips the
// change and only refreshes the preview. The result is true only if an outline was built.
bool RoundaboutBlendPointGripGizmo::updateModel(const ArmFunction& function)
{
    const auto model = roundaboutModel();
    ModelCore::IRoundaboutArmManip* manip = model ? model->armManip() : nullptr;
    if (!manip)
        return false;
    if (function && !function(manip))
        return false;
    m_info.labelAnchor = m_info.position;
    // Dropped before the geometries are fetched, so that a failure below cannot leave the outline
    // of an earlier position.
    m_info.previewOutline.reset();
    setPreviewParameter();
    const int n = manip->count();
    // Arm indices form a ring: for arm 0 of 4 the previous arm is 3.
    const int previous = m_info.armIndex == 0 ? n - 1 : m_info.armIndex - 1;
    ModelCore::RoundaboutArmGeometries arm, before;
    if (!manip->previewArmGeometries(m_info.armIndex, arm) || !manip->previewArmGeometries(previous, before))
        return false;
    auto lines = std::make_shared<GeometryBuffer>();
    lines->SetGeometryType(GeometryBuffer::GT_LineString);
    // All four lines of this arm go into the outline, but only a1 of the previous arm.
    for (const auto& buffer : {arm.a1, arm.a2, arm.a3, arm.a4, before.a1})
        RoundaboutEditGizmo::appendContour(*lines, buffer);
    UpdatePreviewGeometry(lines);
    return bool(m_info.previewOutline);
}

void RoundaboutBlendPointGripGizmo::ShowPreview(const ArmFunction& function)
{
    // The result is not used: the preview is shown even if the function refused the change.
    updateModel(function);
    ShowPreview();
}

void RoundaboutBlendPointGripGizmo::UpdatePreviewGeometry(const std::shared_ptr<GeometryBuffer>& geometry)
{
    m_info.previewOutline = geometry;
}

void RoundaboutBlendPointGripGizmo::setPreviewParameter()
{
    const auto model = roundaboutModel();
    if (ModelCore::IRoundaboutModel::Arms* arms = model ? model->arms() : nullptr)
        m_info.dimensionValue = arms->blendDistance(m_info.armIndex);
}

// Hands the manipulator the point in model coordinates together with its distance from the
// reference station. The distance is absolute, so it serves arms that run either way: reference
// 100 and station 70 give 30. A point for which no station is found counts as station 0.
bool RoundaboutBlendPointGripGizmo::UpdateBlendPointParamsWhenDragging(const Vec3d& q,
                                                                      ModelCore::IRoundaboutArmManip* manip)
{
    const auto road = armRoad();
    const auto line = road ? road->horizontalAlignment() : nullptr;
    if (!line || !roundaboutModel() || !manip)
        return false;
    const double ref = referenceStation(*line, true);
    const Vec3d l = modelToLocal(q);
    double s = 0.0;
    if (!line->stationAlong(l.x, l.y, s) && !line->stationAlong(l.x, l.y, true, s))
        s = 0.0;
    ModelCore::IRoundaboutArmManip::BlendPointParams params;
    params.point = q;
    params.distance = std::abs(s - ref);
    return manip->setBlendPoint(m_info.armIndex, params);
}

bool RoundaboutBlendPointGripGizmo::OnMouseButtonDown(const MouseEvent& event)
{
    if (!RoundaboutGripGizmoBase::OnMouseButtonDown(event))
        return false;
    if (pressed()) {
        // The empty function changes nothing in the model; it builds the outline so that the
        // preview is there before the first move.
        updateModel(ArmFunction());
        ShowPreview();
    }
    return true;
}

bool RoundaboutBlendPointGripGizmo::OnMousePosition(const MouseEvent& event)
{
    const bool moved = RoundaboutGripGizmoBase::OnMousePosition(event);
    // The outline is rebuilt in setDbPoint, so a move only has to show it.
    if (moved && pressed())
        ShowPreview();
    return moved;
}

bool RoundaboutBlendPointGripGizmo::OnMouseButtonUp(const MouseEvent& event)
{
    if (pressed())
        ClearPreviewGizmo();
    return RoundaboutGripGizmoBase::OnMouseButtonUp(event);
}

bool RoundaboutBlendPointGripGizmo::SubEndFeatureUpdate()
{
    const auto model = roundaboutModel();
    if (!model)
        return false;
    const Vec3d q = localToModel(m_info.position);
    // The range is checked inside the callback, so a position out of range makes the callback
    // return false before setBlendPoint is reached. The point is captured by value, in model
    // coordinates.
    return RoundaboutModelUtil::UpdateArm(*model, [this, q](ModelCore::IRoundaboutArmManip* m) {
        return validateDbPoint(q) && UpdateBlendPointParamsWhenDragging(q, m);
    });
}

QString RoundaboutBlendPointGripGizmo::labelTextForHoverOver() const
{
    return QCoreApplication::translate("RoundaboutBlendPointGripGizmo", "Adjust blend point");
}

QString RoundaboutBlendPointGripGizmo::labelTextForDrag() const
{
    return PropertyFormatStringUtils::getConvertedAndFormattedValue(m_info.dimensionValue, UnitType(2), true, false);
}

} // namespace kvon
