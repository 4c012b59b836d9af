#include "TerrainOverlayScaleGizmo.h"

#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>

#include <Oriv_CoreAPI/TerrainOverlaySupport.h>
#include <Oriv_Visualization/ICanvas.h>

#include <algorithm>
#include <cmath>

namespace kvon {

namespace {

// The far corner of the footprint: the handle's vertex.
constexpr int kOverlayScaleCorner = 2;

} // namespace

TerrainOverlayScaleFootprint::TerrainOverlayScaleFootprint(DrawToolBase* tool, const LocalCS* cs,
                                                           const ClassFeatureID& overlay)
{
    KvonView* view = tool ? tool->View() : nullptr;
    if (!view || !view->Db() || !TerrainOverlaySupport::ReadPlacement(overlay, view->Db(), stored))
        return;
    const double corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& corner : corners) {
        const Vec2d offset = TerrainOverlayConfig::planOffset(stored.matrix, corner[0], corner[1]);
        footprint.LineTo(stored.position.x + offset.x, stored.position.y + offset.y, stored.position.z);
    }
    footprint.Close();
    footprint.SetGeometryType(GeometryBuffer::GT_Polygon);
    DrawToolBase::GeometryToLocalEdit(footprint, cs);
    read = true;
}

TerrainOverlayScaleGizmo::TerrainOverlayScaleGizmo(DrawToolBase* tool, const LocalCS* cs,
                                                   const ClassFeatureID& overlay)
    : TerrainOverlayScaleFootprint(tool, cs, overlay)
    , VertexHandleGizmo(tool, cs, int16_t(overlay.classID), &footprint, false, kOverlayScaleCorner)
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
    // The corner moves across the ground, never up and down.
    hit(boxPick());
    return VertexHandleGizmo::OnMouseButtonDown(event);
}

bool TerrainOverlayScaleGizmo::OnMousePosition(const MouseEvent& event)
{
    if (!read || !VertexHandleGizmo::OnMousePosition(event) || !dragging())
        return dragging();
    // The dragged corner's reach along the image's diagonal is the factor:
    // the image keeps its shape and its first corner.
    const Vec3d origin = m_pressed.GetPoint(0), far = m_pressed.GetPoint(kOverlayScaleCorner);
    const Vec3d now = footprint.GetPoint(kOverlayScaleCorner);
    const double dx = far.x - origin.x, dy = far.y - origin.y, length2 = dx * dx + dy * dy;
    if (length2 <= 0.0)
        return true;
    double factor = ((now.x - origin.x) * dx + (now.y - origin.y) * dy) / length2;
    factor = std::max(factor, 0.01); // never turned inside out
    for (size_t i = 0; i < m_pressed.point_count(); ++i) {
        const Vec3d p = m_pressed.GetPoint(i);
        footprint.SetPoint(i, Vec3d(origin.x + (p.x - origin.x) * factor, origin.y + (p.y - origin.y) * factor, p.z));
    }
    // The placement of the scaled footprint, in the model's coordinates.
    GeometryBuffer model = footprint;
    DrawToolBase::GeometryToModel(model, m_cs);
    const Vec3d c0 = model.GetPoint(0), c1 = model.GetPoint(1), c3 = model.GetPoint(3);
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
    const bool moved = VertexHandleGizmo::OnMouseButtonUp(event);
    if (!moved || !read)
        return moved;
    if (m_apply)
        m_apply(m_config);
    return true;
}

void TerrainOverlayScaleGizmo::preview()
{
    if (canvas())
        canvas()->setTerrainOverlayPlacement(m_overlay, m_config.position, m_config.matrix);
}

} // namespace kvon
