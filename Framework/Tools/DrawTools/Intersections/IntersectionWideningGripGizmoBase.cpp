/*
 * Shared machinery for grips that slide along an arm's centreline and edit widening, transition or
 * centre-turn lengths. The constructor reads the current stations, widths and offsets from the
 * model. A drag is projected to a station, checked by ValidateStation and previewed; typed lengths
 * are turned into a station as well. m_info.station is the common state, and both preview and
 * commit pass it to ApplyToArm or ApplyToRegion, as editsArm() decides. A derived grip overrides
 * the one that matches, since the defaults here refuse the change.
 */
#include "IntersectionWideningGripGizmoBase.h"

#include <Framework/KvonApplication.h>
#include <Framework/Tools/DrawTools/DisplayLengthEdit.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionHighlightGizmo.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionModelUtil.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionZoneInfo.h>

#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IIntersectionArmManip.h>
#include <Oriv_ModelCore/IIntersectionModel.h>
#include <Oriv_ModelCore/IIntersectionRegionManip.h>
#include <Oriv_UiComponents/MiniToolBar.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>
#include <UIPlatform/API/PropertyFormatStringUtils.h>
#include <QCoreApplication>

#include <cmath>

namespace kvon {

IntersectionWideningGripGizmoBase::IntersectionWideningGripGizmoBase(DrawToolBase* tool, const LocalCS* localCS,
                                                                     const IntersectionGizmoInfo& info)
    : IntersectionGripGizmoBase(tool, localCS, info)
{
    const auto model = intersectionModel();
    ModelCore::IIntersectionModel::RegionReader* reader = model ? model->regionReader() : nullptr;
    // Without all three interfaces the members keep their initial values, and the derived
    // constructors still run on them.
    if (!reader || !model->armReader() || !model->geometryQueries())
        return;
    const bool incoming = m_info.isIncoming;
    if (const auto region = reader->region(m_info.regionIndex)) {
        Vec3d corner;
        if (region->pointAtParameter(incoming ? 0.0 : 1.0, corner))
            m_cornerStation = stationOf(corner);
        // Index 0 is the incoming side and 1 the outgoing one. An incoming transition runs from
        // its outer end to its inner end, an outgoing one the other way round, so the first and
        // last points swap roles.
        const auto& transition = region->transition[incoming ? 0 : 1];
        if (transition && transition->point_count() > 0) {
            const std::size_t last = transition->point_count() - 1;
            m_transitionOuterStation = stationOf(transition->GetPoint(incoming ? 0 : last));
            m_transitionInnerStation = stationOf(transition->GetPoint(incoming ? last : 0));
        }
        const auto& widening = region->widening[incoming ? 0 : 1];
        if (widening && widening->point_count() > 0)
            m_wideningInnerStation = stationOf(widening->GetPoint(incoming ? widening->point_count() - 1 : 0));
    }
    model->armReader()->armOf(m_info.regionIndex, incoming, m_armId, m_armFlag);
    ModelCore::IIntersectionModel::GeometryQueries* queries = model->geometryQueries();
    m_laneWidth = queries->laneWidth(m_info.regionIndex, incoming);
    queries->centerTurnWidths(m_info.regionIndex, incoming, m_centerTurnWidths[0], m_centerTurnWidths[1]);
    queries->centerTurnStations(m_info.regionIndex, incoming, m_centerTurnInnerStation, m_centerTurnBoundaryStation,
                                m_centerTurnOuterStation);
    queries->centerTurnOffsets(m_info.regionIndex, incoming, m_centerTurnNarrowOffset, m_centerTurnFullOffset);
    m_info.centerTurnLaneCount = model->armReader()->centerTurnLaneCount(m_armId);
    if (editsArm()) {
        m_labelOffset = m_centerTurnNarrowOffset;
    } else {
        const double offset = reader->wideningOffset(m_info.regionIndex, incoming);
        // The sign makes the offset relative to the centreline's direction, as stretchLabel and
        // edgeBetween expect: 3 stays 3 when the flag is set and becomes -3 otherwise.
        m_labelOffset = m_info.armDirectionFlag ? offset : -offset;
    }
}

IntersectionWideningGripGizmoBase::~IntersectionWideningGripGizmoBase()
{
    // Called from a destructor, this runs this class's version even if a derived class overrides
    // it.
    ClearPreviewGizmo();
}

std::shared_ptr<const ModelCore::IHorizGeomInfo> IntersectionWideningGripGizmoBase::centerline() const
{
    const auto model = intersectionModel();
    ModelCore::IIntersectionModel::GeometryQueries* queries = model ? model->geometryQueries() : nullptr;
    return queries ? queries->armCenterline(m_info.armFeatureId) : nullptr;
}

bool IntersectionWideningGripGizmoBase::project(const Vec3d& model, double& station) const
{
    const auto line = centerline();
    return line && line->getStationAtPoint(model, station, false);
}

// Gives the station of a model point, or -1.0 when the reader is missing, checkPoint rejects the
// point or it cannot be projected. checkPoint gets a copy, so the caller's point stays as it was.
double IntersectionWideningGripGizmoBase::stationOf(const Vec3d& model) const
{
    const auto m = intersectionModel();
    ModelCore::IIntersectionModel::RegionReader* reader = m ? m->regionReader() : nullptr;
    Vec3d point = model;
    double station = -1.0;
    if (!reader || !reader->checkPoint(m_info.regionIndex, m_info.isIncoming, point) || !project(point, station))
        return -1.0;
    return station;
}

// Tells whether s lies further from the junction than ref. Stations rise outwards when exactly one
// of the direction flag and isIncoming is set: with the flag set, 30 is beyond 20 on an outgoing
// side, but 10 is beyond 20 on an incoming one. Equal stations are not beyond each other.
bool IntersectionWideningGripGizmoBase::beyond(double s, double ref) const
{
    return m_info.armDirectionFlag != m_info.isIncoming ? s > ref : s < ref;
}

// Fetches the first or last point of the side's transition, or of the region's edge when
// transition is false. A missing or empty line returns false and leaves point alone, which also
// keeps point_count() - 1 from wrapping round.
bool IntersectionWideningGripGizmoBase::regionVertex(bool transition, bool first, Vec3d& point) const
{
    const auto model = intersectionModel();
    ModelCore::IIntersectionModel::RegionReader* reader = model ? model->regionReader() : nullptr;
    const auto region = reader ? reader->region(m_info.regionIndex) : nullptr;
    if (!region)
        return false;
    const auto& line = transition ? region->transition[m_info.isIncoming ? 0 : 1] : region->edge;
    if (!line || line->point_count() == 0)
        return false;
    point = line->GetPoint(first ? 0 : line->point_count() - 1);
    return true;
}

bool IntersectionWideningGripGizmoBase::armPoint(double station, double offset, Vec3d& point) const
{
    const auto model = intersectionModel();
    ModelCore::IIntersectionModel::GeometryQueries* queries = model ? model->geometryQueries() : nullptr;
    return queries && queries->pointAt(m_info.regionIndex, m_info.isIncoming, station, offset, point);
}

// Builds one or two length edits. Without withWidening the widening edit is not created here,
// which is why showLengths tests each edit before using it.
bool IntersectionWideningGripGizmoBase::setupLengthToolBar(bool withWidening)
{
    MiniToolBar* bar = miniToolBar();
    if (!bar)
        return false;
    const char* context = "kvon::IntersectionWideningGripGizmoBase";
    if (withWidening) {
        // Two captioned lengths: one under the other.
        bar->setVertical(true);
        bar->addLabel(QCoreApplication::translate(context, "Widening length:"));
        m_wideningLengthEdit = makeLengthEdit(QStringLiteral("WideningLength"));
        bar->addEdit(m_wideningLengthEdit);
    }
    bar->addLabel(QCoreApplication::translate(context, "Transition length:"));
    m_transitionLengthEdit = makeLengthEdit(QStringLiteral("TransitionLength"));
    bar->addEdit(m_transitionLengthEdit);
    return true;
}

void IntersectionWideningGripGizmoBase::showLengths(double widening, double transition) const
{
    if (m_wideningLengthEdit)
        m_wideningLengthEdit->setMetres(widening);
    if (m_transitionLengthEdit)
        m_transitionLengthEdit->setMetres(transition);
}

// Places the station v away from the anchor: for an anchor at 50 and a length of 12 it becomes 62
// where stations rise outwards and 38 where they fall. Lengths under 0.5 are refused and the
// station is kept.
bool IntersectionWideningGripGizmoBase::takeTypedTransition(double anchor)
{
    if (!m_transitionLengthEdit)
        return false;
    const double v = m_transitionLengthEdit->metres();
    if (v < 0.5)
        return false;
    // On the side the commit's direction rule accepts.
    m_info.station = beyond(anchor + v, anchor) ? anchor + v : anchor - v;
    return true;
}

// Both lengths are checked before anything is written, so a refused entry changes neither the
// station nor outer. The probe at anchor + 1.0 only finds the outward direction: with stations
// falling outwards, an anchor of 100 and lengths of 15 and 25 give a station of 85 and an outer
// end of 60.
bool IntersectionWideningGripGizmoBase::takeTypedLengths(double anchor, double& outer)
{
    if (!m_wideningLengthEdit || !m_transitionLengthEdit)
        return false;
    const double w = m_wideningLengthEdit->metres();
    const double t = m_transitionLengthEdit->metres();
    if (w < 0.5 || t < 0.5)
        return false;
    // Away from the junction, as a drag would put them.
    const double sign = beyond(anchor + 1.0, anchor) ? 1.0 : -1.0;
    m_info.station = anchor + sign * w;
    outer = anchor + sign * (w + t);
    return true;
}

// Puts the length between stations a and b at the middle of that stretch, in screen coordinates.
// It fails if the middle is not on the centreline or cannot be mapped to the screen.
bool IntersectionWideningGripGizmoBase::stretchLabel(double a, double b, QString& text, float& x, float& y,
                                                     int& flag) const
{
    const auto line = centerline();
    ModelCore::HorizLocation location;
    Vec3d mid;
    if (!line || !line->getPointAtStation((a + b) / 2.0, mid) || !line->getGeomDataNearPoint(mid, location))
        return false;
    const Vec3d& t = location.direction;
    // Moves the label sideways, to the right of the centreline's direction for a positive offset:
    // direction (1, 0) with offset 3 shifts it by (0, -3).
    if (m_labelOffset != 0.0)
        mid = Vec3d(mid.x + m_labelOffset * t.y, mid.y - m_labelOffset * t.x, mid.z);
    if (!modelToScreen(mid, x, y))
        return false;
    text = PropertyFormatStringUtils::getConvertedAndFormattedValue(std::abs(a - b), UT_Length, true, false);
    flag = 0;
    return true;
}

MiniToolBarEdit* IntersectionWideningGripGizmoBase::makeLengthEdit(const QString& name) const
{
    MiniToolBarEdit* edit = NewDisplayLengthEdit(name, UT_Length, true);
    edit->setPrecision(2);
    // The edit itself accepts lengths from 0; the minimum of 0.5 is applied when the typed values
    // are taken.
    edit->setRangeInMetres(0.0, 10000.0, QCoreApplication::translate("kvon::IntersectionWideningGripGizmoBase",
                                                                     "The value is out of bounds"));
    return edit;
}

bool IntersectionWideningGripGizmoBase::getDbPoint(Vec3d&) const
{
    return false;
}

// An invalid point is turned away before anything changes. Otherwise the station is set ahead of
// the base call, because UpdatePreviewParams reads m_info.station, and is restored if the preview
// fails.
bool IntersectionWideningGripGizmoBase::setDbPoint(const Vec3d& point)
{
    double s = 0.0;
    if (!project(point, s) || !ValidateStation(s))
        return false;
    const double old = m_info.station;
    m_info.station = s;
    const bool previewed = IntersectionGripGizmoBase::setDbPoint(point);
    if (!previewed)
        m_info.station = old;
    return previewed;
}

// Applies the current station to the model passed in, through the same ApplyTo methods as the
// commit, so preview and stored result follow one rule.
bool IntersectionWideningGripGizmoBase::UpdatePreviewParams(ModelCore::IIntersectionModel& model) const
{
    if (editsArm()) {
        ModelCore::IIntersectionArmManip* arms = model.armManip();
        return arms && ApplyToArm(m_info.station, arms);
    }
    ModelCore::IIntersectionRegionManip* manip = model.regionManip();
    return manip && ApplyToRegion(m_info.station, manip);
}

void IntersectionWideningGripGizmoBase::UpdatePreviewGeometry(ModelCore::IIntersectionModel& model) const
{
    if (editsArm()) {
        // Cleared first, so that no earlier outline survives when a reader is missing.
        m_info.previewGeometry.reset();
        ModelCore::IIntersectionModel::ArmReader* arms = model.armReader();
        ModelCore::IIntersectionModel::GeometryQueries* queries = model.geometryQueries();
        if (!arms || !queries)
            return;
        // An arm that has no centre-turn lane has no outline of its own to ask for, so one is
        // requested for the three stations held in this grip.
        m_info.previewGeometry = arms->hasCenterTurnLane(m_armId)
                                     ? queries->centerTurnOutline(m_info.regionIndex, m_info.isIncoming)
                                     : queries->centerTurnOutlineFor(m_info.regionIndex, m_info.isIncoming,
                                                                     m_centerTurnInnerStation,
                                                                     m_centerTurnBoundaryStation,
                                                                     m_centerTurnOuterStation);
        return;
    }
    ModelCore::IIntersectionRegionManip* manip = model.regionManip();
    const auto region = manip ? manip->region(m_info.regionIndex) : nullptr;
    if (region)
        m_info.previewGeometry = region->previewOutline[m_info.isIncoming ? 0 : 1];
}

void IntersectionWideningGripGizmoBase::InitializePreviewGizmo()
{
    IntersectionGripGizmoBase::InitializePreviewGizmo();
    // Created once and then reused; later calls keep the existing gizmo.
    if (!m_highlight)
        m_highlight = std::make_shared<IntersectionHighlightGizmo>(canvas(), localCS());
}

void IntersectionWideningGripGizmoBase::UpdatePreviewGizmo()
{
    // The base update comes first, and the preview line is read after it.
    IntersectionGripGizmoBase::UpdatePreviewGizmo();
    const std::shared_ptr<GeometryBuffer>& line = previewPolyline();
    if (!m_highlight || !line)
        return;
    // The area the drag changes: the previewed outline closed by the arm's
    // edge at the label offset, back from its last station to its first.
    GeometryBuffer area;
    area.SetGeometryType(GeometryBuffer::GT_Polygon);
    std::size_t added = 0;
    double first = 0.0, latest = 0.0;
    const auto arm = centerline();
    // Each vertex takes x and y from the outline and its height from the nearest point of the
    // centreline. Points that cannot be located on the arm are skipped, so the polygon starts at
    // the first usable point, not necessarily at index 0.
    for (std::size_t i = 0; i < line->point_count(); ++i) {
        const Vec3d local = line->GetPoint(i);
        ModelCore::HorizLocation location;
        if (!arm || !arm->getGeomDataNearPoint(localToModel(local), location))
            continue;
        const Vec3d p(local.x, local.y, location.point.z);
        if (added++ == 0) {
            area.MoveTo(p);
            first = location.station;
        } else {
            area.LineTo(p);
        }
        // Ends up as the station of the last usable point, where the closing edge has to begin.
        latest = location.station;
    }
    const auto model = intersectionModel();
    ModelCore::IIntersectionModel::GeometryQueries* queries = model ? model->geometryQueries() : nullptr;
    // Asked for from latest back to first so that the ring carries on without crossing itself: an
    // outline running from 20 to 60 is closed by an edge from 60 to 20.
    const auto edge = queries && added > 0
                          ? queries->edgeBetween(m_info.regionIndex, m_info.isIncoming, latest, first, m_labelOffset)
                          : nullptr;
    if (edge)
        for (std::size_t i = 0; i < edge->point_count(); ++i) {
            area.LineTo(modelToLocal(edge->GetPoint(i)));
            ++added;
        }
    // Fewer than two vertices enclose nothing, so a highlight left from an earlier update is
    // hidden.
    if (added < 2) {
        m_highlight->Hide();
        return;
    }
    area.Close();
    IntersectionZoneInfo::Rgba colour{};
    IntersectionZoneInfo::defaultColorFor(2, colour);
    m_highlight->setGeometry(area, colour);
    m_highlight->Show();
}

void IntersectionWideningGripGizmoBase::ClearPreviewGizmo()
{
    IntersectionGripGizmoBase::ClearPreviewGizmo();
    if (m_highlight)
        m_highlight->Hide();
}

// Accepts every station by default; grips with limits override this, and both the drag and the
// commit consult it.
bool IntersectionWideningGripGizmoBase::ValidateStation(double) const
{
    return true;
}

bool IntersectionWideningGripGizmoBase::ApplyToRegion(double, ModelCore::IIntersectionRegionManip*) const
{
    return false;
}

// Splits the stretch from anchor to outer at station, using distances so that the direction of
// stations does not matter. Anchor 0, outer 40 and station 12 give 12 and 28. The outer abs keeps
// the transition from going negative: station 45 would give 45 and 5, so callers must limit the
// station first.
void IntersectionWideningGripGizmoBase::BoundaryLengths(double station, double anchor, double outer, double& widening,
                                                        double& transition)
{
    widening = std::abs(station - anchor);
    transition = std::abs(std::abs(outer - anchor) - widening);
}

bool IntersectionWideningGripGizmoBase::ApplyToArm(double, ModelCore::IIntersectionArmManip*) const
{
    return false;
}

void IntersectionWideningGripGizmoBase::ReportEdit(bool)
{
}

// Commits the current station as one edit of the arm or the region. Typed lengths set the station
// without passing through setDbPoint, so it is validated again inside the change, and a false
// result there refuses the edit.
bool IntersectionWideningGripGizmoBase::SubEndFeatureUpdate()
{
    const auto model = intersectionModel();
    if (!model)
        return false;
    const double s = m_info.station;
    if (editsArm()) {
        const bool stored = IntersectionModelUtil::UpdateArm(
            *model, m_armId, GitMessage(), [this, s](ModelCore::IIntersectionArmManip* manip) {
                return ValidateStation(s) && ApplyToArm(s, manip);
            });
        ReportEdit(stored);
        return stored;
    }
    const bool stored = IntersectionModelUtil::UpdateRegion(
        *model, m_info.regionIndex, GitMessage(), [this, s](ModelCore::IIntersectionRegionManip* manip) {
            return ValidateStation(s) && ApplyToRegion(s, manip);
        });
    // Must follow the update, since the grips report lengths that ApplyToRegion has just recorded.
    // Failed edits are reported too.
    ReportEdit(stored);
    return stored;
}

} // namespace kvon
