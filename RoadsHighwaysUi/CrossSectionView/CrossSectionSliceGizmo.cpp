/*
 * Draws a road cross section as named line and mesh elements on a child surface and lets the
 * pointer drag it along the road. setSection(), the colour states and updateScreenScale() all end
 * in updateGraphics(), which redraws from m_section, m_active, the colours and the scale. A press
 * records the start station; moves and the release turn the pointer into a station with
 * stationAt() and tell the interaction context. The drag state is separate from the section, so
 * setSection() can replace the surface in mid-drag. Without a tool there is no surface, so nothing
 * is drawn and no drag begins.
 */
#include "CrossSectionSliceGizmo.h"

#include <RoadsHighwaysUi/RoadsHighwaysUiConstants.h>

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Framework/Tools/DrawTools/PlaygroundSceneGraphicsGizmo.h>

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/Kernel/HAlignment.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Geo/LocalCS.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Visualization/GizmoManager.h>

#include <QCursor>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace kvon {

namespace {

using CssContext = AppLayer::InteractionContext;

struct CssColors {
    Color line;
    Color fill;
};

CssColors cssColorsOf(int state)
{
    switch (state) {
    case 1:
        return {Color(29, 147, 209, 255), Color(41, 170, 225, 153)};
    case 2:
        return {Color(253, 203, 46, 255), Color(249, 147, 40, 153)};
    case 3:
        return {Color(255, 243, 76, 255), Color(255, 177, 70, 153)};
    default:
        return {Color(11, 112, 183, 255), Color(158, 220, 249, 153)};
    }
}

// Each coordinate is cut to whole pixels before subtracting: from (100, 100) to (102.9, 101.2) is
// 2 + 1 = 3, which the drag handlers still take as no movement.
int cssManhattan(const Vec2f& a, float x, float y)
{
    return std::abs(int(x) - int(a.x)) + std::abs(int(y) - int(a.y));
}

} // namespace

CrossSectionSliceGizmo::CrossSectionSliceGizmo(DrawToolBase* tool, DesignGeometryFeaturizerBase* featurizer,
                                               short classType, Unit unit,
                                               const RoadViewModels::RoadCrossSection& section, float screenScale)
    : ConstraintGripGizmo(tool, featurizer, classType, std::vector<ShapePair>(),
                          DesignGeom::eGripType(2003), 0, true)
    , m_screenScale(screenScale)
    , m_unit(unit)
{
    const CssColors colors = cssColorsOf(0);
    m_lineColor = colors.line;
    m_fillColor = colors.fill;
    setSection(section, true, true);
}

CrossSectionSliceGizmo::~CrossSectionSliceGizmo()
{
    // A slice destroyed in mid-drag would otherwise leave the closed hand on the view.
    if (m_sliceDragging)
        if (KvonView* view = getTool() ? getTool()->View() : nullptr)
            view->setCursor(Qt::ArrowCursor);
    // surface() gives access to the shared pointer, so the surface can outlive the slice and has
    // to be hidden explicitly.
    if (m_surface)
        m_surface->Hide();
}

// Station 12.5 ends the prefix with "12.500000". Elements are replaced and removed by full name,
// so drawing and removal must use the same station; setSection() avoids leftovers of an old
// station by starting a fresh surface.
std::wstring CrossSectionSliceGizmo::elementPrefix(double station)
{
    wchar_t text[64];
    std::swprintf(text, 64, L"%f", station);
    return CrossSectionSlicePrefix + CrossSectionSliceSeparator + std::wstring(text);
}

Vec3d CrossSectionSliceGizmo::mapSlicePoint(const double m[4][4], double x, double y, double z)
{
    const double v[4] = {x, y, z, 1.0};
    double out[4] = {0, 0, 0, 0};
    // Row vector times matrix, so the translation sits in the fourth row: with m[3] = {10, 20, 5,
    // 1} and an otherwise identity matrix, (1, 0, 2) becomes (11, 20, 7).
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            out[c] += v[r] * m[r][c];
    // A zero fourth component is replaced by 1, which avoids the division by zero.
    const double w = out[3] != 0.0 ? out[3] : 1.0;
    return Vec3d(out[0] / w, out[1] / w, out[2] / w);
}

std::shared_ptr<IDesignGeometryDef> CrossSectionSliceGizmo::sliceDesignGeometry() const
{
    if (getFeaturizer())
        return getDesignGeometry();
    // The context holds the active road weakly, so a road that is gone yields null here, and the
    // mouse handlers then refuse to drag.
    const CssContext* context = CssContext::GetInteractionContext();
    const auto road = context ? context->activeRoadModel().lock() : nullptr;
    return road ? road->getDesignGeometry() : nullptr;
}

void CrossSectionSliceGizmo::setSection(const RoadViewModels::RoadCrossSection& section, bool showBackArrow,
                                        bool showAheadArrow)
{
    m_section = section;
    m_showBackArrow = showBackArrow;
    m_showAheadArrow = showAheadArrow;
    // Read before the surface is replaced, so that the new one takes over the gizmo's visibility.
    const bool shown = IsShown();
    if (m_surface) {
        // The child list is given the surface by raw pointer; the entry has to go before reset()
        // can destroy the surface.
        if (const int child = getChildGizmoShape(m_surface.get()); child >= 0)
            removeShape(child);
        m_surface->Hide();
    }
    m_surface.reset();
    if (DrawToolBase* tool = getTool()) {
        m_surface = std::make_shared<Gizmos::PlaygroundSceneGraphicsGizmo>(tool, tool->localEditCS());
        m_surface->setAutoHighlightEnabled(false);
        // A child, so that the grip set's hit test names the slice's surface.
        addChildGizmoShape(m_surface.get());
        if (shown && m_section.valid)
            m_surface->Show();
        else
            m_surface->Hide();
    }
    const CssColors colors = cssColorsOf(0);
    m_lineColor = colors.line;
    m_fillColor = colors.fill;
    updateGraphics();
}

void CrossSectionSliceGizmo::setActive(bool active)
{
    m_active = active;
    // Deactivating always picks idle, even with the pointer still over the slice; setHover()
    // weighs both flags.
    setColorState(m_active ? (m_hovered ? 3 : 2) : 0);
}

void CrossSectionSliceGizmo::setHover(bool hover)
{
    m_hovered = hover;
    setColorState(m_active ? (m_hovered ? 3 : 2) : (m_hovered ? 1 : 0));
}

void CrossSectionSliceGizmo::setColorState(int state)
{
    const CssColors colors = cssColorsOf(state);
    m_lineColor = colors.line;
    m_fillColor = colors.fill;
    updateGraphics();
}

void CrossSectionSliceGizmo::updateScreenScale(const DesignGeometryUI::ViewChangeInfo& info)
{
    // Only the arrows and the boundary width depend on the scale, so a view change that keeps it
    // needs no redraw.
    if (!info.scaleChanged)
        return;
    m_screenScale = info.screenScale;
    updateGraphics();
}

void CrossSectionSliceGizmo::SetSelected(bool selected, const ObjectInfo&, bool& changed)
{
    changed = selected != m_active;
    SetSelected(selected);
}

void CrossSectionSliceGizmo::SetSelected(bool selected)
{
    setActive(selected);
    CssContext* context = CssContext::GetInteractionContext();
    // The panel and station events follow each selection, even of a slice that is already active;
    // deselecting announces nothing.
    if (!selected || !context)
        return;
    context->fireShowRoadCrossSectionPanel(true, false, 0.0);
    context->fireRoadCrossSectionGizmoSelected(m_section.station);
}

bool CrossSectionSliceGizmo::hit(const ObjectInfo& pick) const
{
    return m_surface && pick.classID() == GizmoClassID && pick.featureID() == m_surface->SelectionID();
}

void CrossSectionSliceGizmo::Show()
{
    ConstraintGripGizmo::Show();
    // An invalid section stays hidden until a valid one is set.
    if (m_surface && m_section.valid)
        m_surface->Show();
    else if (m_surface)
        m_surface->Hide();
}

void CrossSectionSliceGizmo::Hide()
{
    ConstraintGripGizmo::Hide();
    if (m_surface)
        m_surface->Hide();
}

std::vector<Vec3f> CrossSectionSliceGizmo::toSurface(const std::vector<Vec3d>& model) const
{
    // Converted in double before narrowing: near 500000 a float steps by about 0.03, too coarse
    // for large model coordinates.
    const LocalCS* frame = m_surface ? m_surface->localCS() : nullptr;
    std::vector<Vec3f> out;
    out.reserve(model.size());
    for (const Vec3d& p : model) {
        const Vec3d local = frame ? frame->world2LocalPoint(p) : p;
        out.emplace_back(float(local.x), float(local.y), float(local.z));
    }
    return out;
}

bool CrossSectionSliceGizmo::buildPlaneGeometry(const double min[2], const double max[2], const double m[4][4],
                                                GeometryBuffer& outline, std::vector<Vec3d>& mesh)
{
    // Written as !(a <= b) so that NaN fails too; updateGraphics() relies on this for a section
    // without components.
    if (!(min[0] <= max[0]) || !(min[1] <= max[1]) || !std::isfinite(min[0]) || !std::isfinite(max[0])
        || !std::isfinite(min[1]) || !std::isfinite(max[1]))
        return false;
    const Vec3d c0 = mapSlicePoint(m, min[0], 0.0, max[1]);
    const Vec3d c1 = mapSlicePoint(m, min[0], 0.0, min[1]);
    const Vec3d c2 = mapSlicePoint(m, max[0], 0.0, min[1]);
    const Vec3d c3 = mapSlicePoint(m, max[0], 0.0, max[1]);
    outline.NewGeometry();
    outline.SetGeometryType(GeometryBuffer::GT_Polygon);
    outline.MoveTo(c0);
    outline.LineTo(c1);
    outline.LineTo(c2);
    outline.LineTo(c3);
    outline.Close();
    // Two triangles sharing the diagonal from c1 to c3, the lower left and upper right corners.
    mesh = {c0, c1, c3, c1, c2, c3};
    return true;
}

std::vector<Vec3d> CrossSectionSliceGizmo::buildArrowGeometry(double xa, double za, float screenScale, bool ahead,
                                                              const double m[4][4])
{
    // At scale 10, d is 3.75: an ahead arrow has its base corners at xa - 3.75 and xa + 3.75 with
    // y = 3.75, and its tip at y = 11.25 + 3.75 = 15. A back arrow negates y.
    const double e = ahead ? 1.0 : -1.0;
    const double s = screenScale;
    const double d = s * 0.75 * 0.5;
    return {mapSlicePoint(m, xa - d, e * d, za), mapSlicePoint(m, xa + d, e * d, za),
            mapSlicePoint(m, xa, e * (s * 0.75 * 1.5 + d), za)};
}

void CrossSectionSliceGizmo::updateGraphics()
{
    if (!m_surface)
        return;
    // An invalid section hides the surface, but a valid one does not show it here: that is left to
    // Show() and setSection().
    if (!m_section.valid) {
        m_surface->Hide();
        return;
    }
    const auto& m = m_section.transform;
    const LocalCS* frame = m_surface->localCS();
    const auto local = [frame](const Vec3d& p) { return frame ? frame->world2LocalPoint(p) : p; };
    if (getTool()) {
        // The grip stands where the slice meets the road.
        const Vec3d origin = local(mapSlicePoint(m, 0.0, 0.0, 0.0));
        SetPosition(Vec3f(float(origin.x), float(origin.y), float(origin.z)));
    }
    const std::wstring prefix = elementPrefix(m_section.station);

    GeometryBuffer outlines(8, GeometryBuffer::Dim_XYZ, false);
    outlines.SetGeometryType(GeometryBuffer::GT_MultiPolygon);
    // Starts inverted, so the first component's bounds replace all four values.
    double min[2] = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    double max[2] = {-std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (const RoadViewModels::SectionComponent& component : m_section.components) {
        bool first = true;
        for (const RoadViewModels::SectionPoint& p : component.outline) {
            // Section points are (across, up), so p.y becomes the slice's z and the slice's y
            // stays 0.
            const Vec3d at = local(mapSlicePoint(m, p.x, 0.0, p.y));
            if (first)
                outlines.MoveTo(at);
            else
                outlines.LineTo(at);
            first = false;
        }
        if (!first)
            outlines.Close();
        min[0] = std::min(min[0], component.bounds[0]);
        min[1] = std::min(min[1], component.bounds[1]);
        max[0] = std::max(max[0], component.bounds[2]);
        max[1] = std::max(max[1], component.bounds[3]);
    }
    m_surface->updateElementLines(prefix + CrossSectionSliceComponents, outlines, m_lineColor, false, 0.0, 1.0, true,
                                  std::wstring(), false);

    // Without components the box is empty: only the (empty) outline element is drawn.
    const double margin = 0.05 * std::hypot(max[0] - min[0], max[1] - min[1]);
    // A box 30 by 40 has the diagonal 50 and a margin of 2.5, giving 35 by 45. An empty box turns
    // into NaN here (infinity minus infinity), which the isfinite tests and buildPlaneGeometry()
    // reject.
    min[0] -= margin;
    min[1] -= margin;
    max[0] += margin;
    max[1] += margin;
    if (m_active) {
        // A quarter of the width on each side: 35 becomes 52.5 while the slice is active.
        const double widen = 0.25 * (max[0] - min[0]);
        min[0] -= widen;
        max[0] += widen;
        Color arrow = m_lineColor;
        arrow.a = 127;
        // max[1] already includes the margin, so the arrows sit level with the plane's top edge,
        // at the slice's x = 0.
        if (m_showBackArrow && std::isfinite(max[1]))
            m_surface->updateElementMesh(prefix + CrossSectionSliceArrowBack,
                                         toSurface(buildArrowGeometry(0.0, max[1], m_screenScale, false, m)), arrow,
                                         0.0);
        if (m_showAheadArrow && std::isfinite(max[1]))
            m_surface->updateElementMesh(prefix + CrossSectionSliceArrowAhead,
                                         toSurface(buildArrowGeometry(0.0, max[1], m_screenScale, true, m)), arrow,
                                         0.0);
    } else {
        // Both go whatever the flags say, since the surface keeps elements drawn while the slice
        // was active.
        m_surface->removeElement(prefix + CrossSectionSliceArrowBack);
        m_surface->removeElement(prefix + CrossSectionSliceArrowAhead);
    }
    GeometryBuffer boundary(8, GeometryBuffer::Dim_XYZ, false);
    std::vector<Vec3d> plane;
    // boundary and plane come back in model coordinates; both are converted to the surface's frame
    // before drawing.
    if (buildPlaneGeometry(min, max, m, boundary, plane)) {
        GeometryBuffer framed(8, GeometryBuffer::Dim_XYZ, false);
        framed.SetGeometryType(GeometryBuffer::GT_Polygon);
        for (std::size_t i = 0; i < boundary.point_count(); ++i) {
            const Vec3d p = local(boundary.GetPoint(i));
            if (i == 0)
                framed.MoveTo(p);
            else
                framed.LineTo(p);
        }
        m_surface->updateElementMesh(prefix + CrossSectionSlicePlane + CrossSectionSliceMesh, toSurface(plane), m_fillColor, 0.0);
        m_surface->updateElementLines(prefix + CrossSectionSlicePlane + CrossSectionSliceBoundary, framed, m_lineColor, false, 0.0,
                                      3.0 * m_screenScale, true, std::wstring(), false);
    }
}

// ---------------------------------------------------------------- dragging

bool CrossSectionSliceGizmo::stationAt(float x, float y, double& station) const
{
    const auto geometry = sliceDesignGeometry();
    const auto manager = geometry ? geometry->getConstraintManager() : nullptr;
    DrawToolBase* tool = getTool();
    Vec3d world;
    if (!manager || !tool || !tool->HitTestTerrain(x, y, world))
        return false;
    // The alignment is queried relative to the reference point: world x 1005 with reference x 1000
    // is looked up as 5. The offset from the road is not used.
    const Vec3d reference = geometry->getReferencePoint();
    double offset = 0.0;
    return manager->horizontal().getStationOffset(Vec2d(world.x - reference.x, world.y - reference.y), station,
                                                  offset, 0.0001);
}

bool CrossSectionSliceGizmo::OnMouseButtonDown(const MouseEvent& event)
{
    DrawToolBase* tool = getTool();
    // Without a road no station could be found later, so the press is left to others.
    if (!tool || !sliceDesignGeometry())
        return false;
    if (KvonView* view = tool->View())
        view->setCursor(Qt::ClosedHandCursor);
    m_pressAt = Vec2f(event.x, event.y);
    m_sliceDragging = true;
    // Kept apart from m_section, which setSection() may replace during the drag; Escape needs the
    // station of the press.
    m_dragStartStation = m_section.station;
    return true;
}

bool CrossSectionSliceGizmo::OnMousePosition(const MouseEvent& event)
{
    if (!m_sliceDragging || !getTool() || !sliceDesignGeometry())
        return false;
    // Measured from the press each time, not latched: moving back within 3 pixels pauses the
    // announcements.
    if (cssManhattan(m_pressAt, event.x, event.y) <= 3)
        return false;
    Vec3d world;
    if (!getTool()->HitTestTerrain(event.x, event.y, world))
        return false;
    double station = 0.0;
    // Terrain off the road still consumes the move, but announces no station.
    if (stationAt(event.x, event.y, station))
        if (CssContext* context = CssContext::GetInteractionContext())
            context->fireRoadCrossSectionGizmoMoving(station);
    return true;
}

bool CrossSectionSliceGizmo::OnMouseButtonUp(const MouseEvent& event)
{
    if (!m_sliceDragging || !getTool() || !sliceDesignGeometry())
        return false;
    if (KvonView* view = getTool()->View())
        view->setCursor(Qt::ArrowCursor);
    m_sliceDragging = false;
    m_dragStartStation = 0.0;
    double station = 0.0;
    // A release within 3 pixels of the press is a plain click, and one off the road or terrain has
    // no station; neither announces anything.
    if (cssManhattan(m_pressAt, event.x, event.y) > 3 && stationAt(event.x, event.y, station))
        if (CssContext* context = CssContext::GetInteractionContext())
            context->fireRoadCrossSectionGizmoSelected(station);
    return false;
}

bool CrossSectionSliceGizmo::KeyTest(int key)
{
    if (!m_active || !m_sliceDragging || key != Qt::Key_Escape)
        return false;
    if (KvonView* view = getTool() ? getTool()->View() : nullptr)
        view->setCursor(Qt::ArrowCursor);
    m_sliceDragging = false;
    // Saved before the reset and fired last, so a listener that calls back finds the drag already
    // over.
    const double back = m_dragStartStation;
    m_dragStartStation = 0.0;
    if (CssContext* context = CssContext::GetInteractionContext())
        context->fireRoadCrossSectionGizmoSelected(back);
    return true;
}

Dom CrossSectionSliceGizmo::GetDom(const GDCallback& callback, const std::string& name, bool flag) const
{
    Dom dom = Gizmo3D::GetDom(callback, name, flag);
    if (!dom.isObject())
        dom = Dom::Object();
    dom["station"] = m_section.station;
    dom["code"] = int64_t(m_section.criticalType);
    dom["valid"] = m_section.valid;
    dom["selected"] = m_active;
    dom["shown"] = m_section.valid && m_surface && m_surface->IsShown();
    // The arrow entries take the active state into account: an inactive slice reports none,
    // whatever its flags.
    dom["arrowBack"] = m_active && m_showBackArrow;
    dom["arrowAhead"] = m_active && m_showAheadArrow;
    return dom;
}

} // namespace kvon
