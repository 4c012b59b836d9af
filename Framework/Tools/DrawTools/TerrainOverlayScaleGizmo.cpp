/*
 * Reads an overlay's stored placement, lays out its footprint as a closed polygon in the local
 * edit frame and puts a draggable handle on it. Each move of a drag becomes one scale factor
 * measured against the state saved at the press, from which the footprint is rebuilt and converted
 * back into a placement for the canvas to preview. The press must therefore come before the moves,
 * and a release after a real move hands the last placement to the callback.
 */
#include "TerrainOverlayScaleGizmo.h"

#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Framework/Tools/DrawTools/GizmoScreenScale.h>

#include <Oriv_CoreAPI/TerrainOverlaySupport.h>
#include <Oriv_Visualization/ICanvas.h>

#include <algorithm>
#include <cmath>

namespace kvon {

namespace {


} // namespace

TerrainOverlayScaleFootprint::TerrainOverlayScaleFootprint(DrawToolBase* tool, const LocalCS* cs,
                                                           const ClassFeatureID& overlay)
{
    KvonView* view = tool ? tool->View() : nullptr;
    if (!view || !view->Db() || !TerrainOverlaySupport::ReadPlacement(overlay, view->Db(), stored))
        return;
    // The order matters: points 1 and 2 bound the side the handle sits on, and OnMousePosition
    // reads points 0, 1 and 3 as the first corner and the far ends of the two edges leaving it.
    const double corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& corner : corners) {
        const Vec2d offset = TerrainOverlayConfig::planOffset(stored.matrix, corner[0], corner[1]);
        footprint.LineTo(stored.position.x + offset.x, stored.position.y + offset.y, stored.position.z);
    }
    footprint.Close();
    footprint.SetGeometryType(GeometryBuffer::GT_Polygon);
    DrawToolBase::GeometryToLocalEdit(footprint, cs);
    handle.MoveTo((footprint.GetPoint(1) + footprint.GetPoint(2)) * 0.5);
    handle.SetGeometryType(GeometryBuffer::GT_Point);
    read = true;
}

// The footprint base is listed first and so is built first: VertexHandleGizmo is given a pointer
// to handle, which has to exist and hold its point by then.
TerrainOverlayScaleGizmo::TerrainOverlayScaleGizmo(DrawToolBase* tool, const LocalCS* cs,
                                                   const ClassFeatureID& overlay)
    : TerrainOverlayScaleFootprint(tool, cs, overlay)
    , VertexHandleGizmo(tool, cs, int16_t(overlay.classID), &handle, false, 0)
    , m_overlay(overlay)
    , m_cs(cs)
    , m_config(stored)
    , m_pressed(footprint)
{
}

TerrainOverlayScaleGizmo::~TerrainOverlayScaleGizmo() = default;

bool TerrainOverlayScaleGizmo::OnMouseButtonDown(const MouseEvent& event)
{
    m_pressed = footprint;
    if (read)
        m_pressedHandle = handle.GetPoint(0);
    // The handle moves across the ground, never up and down.
    hit(boxPick());
    return VertexHandleGizmo::OnMouseButtonDown(event);
}

bool TerrainOverlayScaleGizmo::OnMousePosition(const MouseEvent& event)
{
    if (!read || !VertexHandleGizmo::OnMousePosition(event) || !dragging())
        return dragging();
    // How far the handle went along the line from the first corner is the
    // factor: the image keeps its shape and its first corner.
    const Vec3d origin = m_pressed.GetPoint(0), from = m_pressedHandle, now = handle.GetPoint(0);
    const double dx = from.x - origin.x, dy = from.y - origin.y, length2 = dx * dx + dy * dy;
    if (length2 <= 0.0)
        return true;
    // The drag is projected onto the line from the first corner, so sideways movement has no
    // effect. With that corner at (0, 0) and the press at (10, 5), moving to (20, 10) gives (200 +
    // 50) / 125 = 2. The floor of 0.01 keeps the image from collapsing or turning over.
    const double factor = std::max(((now.x - origin.x) * dx + (now.y - origin.y) * dy) / length2, 0.01);
    for (size_t i = 0; i < m_pressed.point_count(); ++i) {
        const Vec3d p = m_pressed.GetPoint(i);
        footprint.SetPoint(i, Vec3d(origin.x + (p.x - origin.x) * factor, origin.y + (p.y - origin.y) * factor, p.z));
    }
    // The handle stays on its side's middle.
    handle.SetPoint(0, Vec3d(origin.x + dx * factor, origin.y + dy * factor, now.z));
    // The placement of the scaled footprint, in the model's coordinates.
    GeometryBuffer model = footprint;
    DrawToolBase::GeometryToModel(model, m_cs);
    const Vec3d c0 = model.GetPoint(0), c1 = model.GetPoint(1), c3 = model.GetPoint(3);
    // Everything but the plan matrix stays as stored, position included, so row 2 has to carry the
    // first corner's offset from that position.
    m_config = stored;
    m_config.matrix(0, 0) = float(c1.x - c0.x);
    m_config.matrix(0, 1) = float(c1.y - c0.y);
    m_config.matrix(1, 0) = float(c3.x - c0.x);
    m_config.matrix(1, 1) = float(c3.y - c0.y);
    m_config.matrix(2, 0) = float(c0.x - stored.position.x);
    m_config.matrix(2, 1) = float(c0.y - stored.position.y);
    preview();
    return true;
}

bool TerrainOverlayScaleGizmo::OnMouseButtonUp(const MouseEvent& event)
{
    // The base class ends the drag first and tells whether the handle moved; without a move
    // nothing is applied.
    const bool moved = VertexHandleGizmo::OnMouseButtonUp(event);
    if (!moved || !read)
        return moved;
    if (m_apply)
        m_apply(m_config);
    return true;
}

bool TerrainOverlayScaleGizmo::onGizmoUpdate(float mouseX, float mouseY, double time)
{
    // No edit gizmo owns this handle: it stands on its corner itself, at the
    // size the screen gives a grip there.
    if (read && gripTool() && canvas()) {
        const Vec3d p = handle.GetPoint(0);
        const Vec3d at(p.x, p.y, Elevation());
        float scale = GizmoScreenScale(*canvas(), viewPoint(), {gripTool()->localEdit2World_D(at)});
        if (scale <= 0.0f)
            scale = 1.0f;
        SetPosition(Vec3f(float(at.x), float(at.y), float(at.z)));
        SetSize(scale, scale, scale);
    }
    return VertexHandleGizmo::onGizmoUpdate(mouseX, mouseY, time);
}

void TerrainOverlayScaleGizmo::preview()
{
    if (canvas())
        canvas()->setTerrainOverlayPlacement(m_overlay, m_config.position, m_config.matrix);
}

} // namespace kvon
