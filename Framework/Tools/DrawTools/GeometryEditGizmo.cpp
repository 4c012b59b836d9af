/*
 * Lets the user drag, insert and remove the vertices of a region and passes the result to the
 * buffer it came from. Editing happens on m_editGeometry in the tool's local frame;
 * m_sourceGeometry is touched only by WriteBackGeometry, after a handle's release or a vertex
 * change. A press picks the active handle, moves refresh the handles and the display, and the
 * release commits. The handles keep a raw pointer to the edit buffer and an index into it, so the
 * buffer object must stay in place, and a changed vertex count calls for RebuildVertexHandles.
 */
#include "GeometryEditGizmo.h"

#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/BBoxVertexHandleGizmo.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Framework/Tools/DrawTools/PolylineGizmo.h>
#include <Framework/Tools/DrawTools/VertexHandleGizmo.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Data/Road.h>
#include <Oriv_Platform/Geo/LocalCS.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_VisAPI/ExtrudedPolygonGizmo.h>
#include <Oriv_Visualization/GizmoManager.h>
#include <Oriv_Visualization/ICanvas.h>

#include <cmath>
#include <limits>

namespace kvon {

namespace {

constexpr SelectionUtil::SpatialShape kGeometryEditPolygon = 1;
constexpr SelectionUtil::SpatialShape kGeometryEditBox = 8;

// The region's points between the model's coordinates and the local edit
// frame (the frame's world is the model's, as for the edit tool).
void geometryEditToLocal(GeometryBuffer& geometry, const LocalCS* frame)
{
    // Without an initialised frame the points stay in the model's coordinates. geometryEditToModel
    // skips in the same case, so a region taken in and written back is not shifted.
    if (!frame || !frame->isInitialized())
        return;
    for (size_t i = 0; i < geometry.point_count(); ++i)
        geometry.SetPoint(i, frame->world2LocalPoint(geometry.GetPoint(i)));
}

void geometryEditToModel(GeometryBuffer& geometry, const LocalCS* frame)
{
    if (!frame || !frame->isInitialized())
        return;
    for (size_t i = 0; i < geometry.point_count(); ++i)
        geometry.SetPoint(i, frame->local2WorldPoint(geometry.GetPoint(i)));
}

} // namespace

// The tool may be null: then there is no frame, and the region is edited in the coordinates it was
// given in. The handles are built last because they read the edit copy and the style set just
// before.
GeometryEditGizmo::GeometryEditGizmo(DrawToolBase* tool, std::shared_ptr<GeometryBuffer> source,
                                     SelectionUtil::SpatialShape shape, bool extruded)
    : EditGizmoGeometryBufferBase(tool, tool ? tool->localEditCS() : nullptr)
    , m_ownerTool(tool)
    , m_sourceGeometry(std::move(source))
    , m_shape(shape)
    , m_extruded(extruded)
{
    if (m_sourceGeometry) {
        // A deep copy, so an unfinished drag does not show in the caller's buffer.
        m_editGeometry = std::make_shared<GeometryBuffer>(*m_sourceGeometry);
        geometryEditToLocal(*m_editGeometry, tool ? tool->localEditCS() : nullptr);
    }
    m_markupInfo.geometry = m_editGeometry;
    MarkupStyle& style = m_markupInfo.style;
    style.baseAssetType = Road::BaseClassName();
    style.strokeFile = L"styles/symboldef/2d_dash.sd";
    style.scaleX = 3.0;
    style.scaleY = 1.6;
    style.color = Color(0, 0, 255, 255);
    RebuildVertexHandles();
}

// The displays go first, while the child objects that ClearDisplays looks up and hides still
// exist.
GeometryEditGizmo::~GeometryEditGizmo()
{
    ClearDisplays();
    m_extrudedDisplay.reset();
    m_activeHandle.reset();
    m_sourceGeometry.reset();
}

DrawToolBase* GeometryEditGizmo::tool() const
{
    return m_ownerTool;
}

bool GeometryEditGizmo::SplitFeature(float, float, bool)
{
    return false;
}

bool GeometryEditGizmo::AddVertex(float x, float y, bool checkOnly)
{
    return m_shape == kGeometryEditPolygon && EditGizmoGeometryBufferBase::AddVertex(x, y, checkOnly);
}

bool GeometryEditGizmo::RemoveVertex(float x, float y, bool checkOnly)
{
    return m_shape == kGeometryEditPolygon && EditGizmoGeometryBufferBase::RemoveVertex(x, y, checkOnly);
}

// Inserting or removing a vertex shifts the indices behind it, so the handles are made again
// before the region is written back. Example: after an insert at index 2, the handle made for
// vertex 2 would edit the new vertex, and the old one is now vertex 3.
void GeometryEditGizmo::GeometryChanged()
{
    RebuildVertexHandles();
    WriteBackGeometry();
}

bool GeometryEditGizmo::onGizmoUpdate(float x, float y, double d)
{
    UpdateVertexGizmos(x, y, d);
    if (m_polylineDisplay)
        m_polylineDisplay->onGizmoUpdate(x, y, d);
    return true;
}

void GeometryEditGizmo::RebuildVertexHandles()
{
    // The shapes were registered with raw handle pointers, so they are cleared before
    // m_vertexHandles lets go of the handles.
    clearShapes();
    ClearDisplays();
    if (!m_editGeometry)
        return;
    KvonView* view = m_ownerTool ? m_ownerTool->View() : nullptr;
    const Database* db = view ? view->Db() : nullptr;
    const ClassID classID = db ? db->GetClassID(m_markupInfo.style.baseAssetType) : ClassID(-1);
    m_vertexHandles.clear();
    const GeometryBuffer::GeometryType type = m_editGeometry->geom_type();
    const bool closed = type == GeometryBuffer::GT_Polygon || type == GeometryBuffer::GT_MultiPolygon;
    const LocalCS* frame = m_ownerTool ? m_ownerTool->localEditCS() : nullptr;
    for (int c = 0; c < m_editGeometry->cntr_count(); ++c) {
        const size_t start = m_editGeometry->cntr_start(c);
        size_t end = start + m_editGeometry->cntr_size(c);
        // A square stored as 5 points from index 0 gets handles 0 to 3; a second ring starting at
        // 5 gets 5 to 8. The index runs through the whole buffer, not through the contour. A
        // contour of a single point keeps its handle.
        if (closed && end > start + 1)
            --end; // the closing copy of the first vertex has no handle
        for (size_t j = start; j < end; ++j) {
            // The handles are drawn in the tool's frame, like this gizmo.
            std::shared_ptr<VertexHandleGizmo> handle;
            if (m_shape == kGeometryEditBox)
                handle = std::make_shared<BBoxVertexHandleGizmo>(m_ownerTool, frame, int16_t(classID),
                                                                 m_editGeometry.get(), m_markupInfo.style.allowEdit3d,
                                                                 int(j));
            else
                handle = std::make_shared<VertexHandleGizmo>(m_ownerTool, frame, int16_t(classID),
                                                             m_editGeometry.get(), m_markupInfo.style.allowEdit3d,
                                                             int(j));
            addChildGizmoShape(handle.get());
            m_vertexHandles.push_back(handle);
        }
    }
    UpdateVertexGizmos(0.0f, 0.0f, 0.0);
    UpdateDisplay();
}

void GeometryEditGizmo::ClearDisplays()
{
    if (m_polylineDisplay) {
        // The shape is found through the child's pointer, so it has to be removed before the
        // reset.
        removeShape(getChildGizmoShape(m_polylineDisplay.get()));
        m_polylineDisplay->Hide();
        m_polylineDisplay.reset();
    }
    if (m_extrudedDisplay) {
        removeShape(getChildGizmoShape(m_extrudedDisplay.get()));
        m_extrudedDisplay->Hide();
        m_extrudedDisplay.reset();
    }
}

void GeometryEditGizmo::UpdateDisplay()
{
    // Either the prism or the outline is shown, as fixed at construction. Both are made on first
    // use, which is also how they come back after ClearDisplays.
    if (m_extruded) {
        UpdateExtrudedDisplay();
        return;
    }
    if (!m_polylineDisplay) {
        m_polylineDisplay
            = std::make_unique<PolylineGizmo>(canvas(), localCS(), m_ownerTool ? m_ownerTool->Gen() : nullptr);
        // A child: shown and hidden with the gizmo, and a press on the
        // outline is a press on the gizmo (Alt-click inserts there).
        addChildGizmoShape(m_polylineDisplay.get());
    }
    m_polylineDisplay->UpdateGeom(m_editGeometry.get(), &m_markupInfo.style);
}

// Stretches the prism from 5 below the lowest terrain height under the vertices to 50 above the
// highest, measured in the local frame. The vertices' own heights do not count.
void GeometryEditGizmo::UpdateExtrudedDisplay()
{
    if (!m_extrudedDisplay) {
        m_extrudedDisplay = std::make_shared<ExtrudedPolygonGizmo>(canvas(), localCS(), 0.0f, 0.0f);
        addChildGizmoShape(m_extrudedDisplay.get());
    }
    std::vector<Vec2f> polygon;
    // NaN stands for no terrain height found yet. A plain 0 would be taken for a real height and
    // would pull the extent towards the frame's origin.
    double lowest = std::numeric_limits<double>::quiet_NaN();
    double highest = lowest;
    for (size_t i = 0; m_editGeometry && i < m_editGeometry->point_count(); ++i) {
        const Vec3d p = m_editGeometry->GetPoint(i);
        polygon.emplace_back(float(p.x), float(p.y));
        if (!m_ownerTool || !canvas())
            continue;
        // The lookup works on an earth-centred point, so the vertex leaves the local frame for it
        // and the result is brought back before its z is compared.
        Vec3d world = m_ownerTool->localEdit2World_D(p);
        if (!canvas()->findElevationECEF(world))
            continue;
        const double z = m_ownerTool->world2LocalEditCS_D(world).z;
        // The first height has to replace the NaN by hand: std::min and std::max with NaN as first
        // argument return it again, and no height would ever be taken over.
        lowest = std::isnan(lowest) ? z : std::min(lowest, z);
        highest = std::isnan(highest) ? z : std::max(highest, z);
    }
    // Example: terrain heights of 2 and 7 give an extent from -3 to 57; with no height found it
    // runs from -5 to 50.
    m_extrudedDisplay->SetVerticalExtent(float((std::isnan(lowest) ? 0.0 : lowest) - 5.0),
                                         float((std::isnan(highest) ? 0.0 : highest) + 50.0));
    m_extrudedDisplay->SetPolygon(polygon);
    // The prism follows the gizmo's own visibility, so building it for a hidden gizmo does not
    // bring it up.
    if (IsShown())
        m_extrudedDisplay->Show();
    m_extrudedDisplay->SetFillColor(0.0f, 0.0f, 1.0f, 0.4f);
}

void GeometryEditGizmo::WriteBackGeometry()
{
    ClearDisplays();
    m_markupInfo.geometry = m_editGeometry;
    // The contents are assigned, not the pointer, so everyone sharing the caller's buffer sees the
    // edit. Only that buffer is then converted to the model's coordinates; the edit copy stays
    // local for the next drag.
    if (m_sourceGeometry && m_editGeometry) {
        *m_sourceGeometry = *m_editGeometry;
        geometryEditToModel(*m_sourceGeometry, m_ownerTool ? m_ownerTool->localEditCS() : nullptr);
    }
    UpdateDisplay();
}

void GeometryEditGizmo::DrapeForHandle(bool needs3d)
{
    // A region that is already 3-D keeps its heights, so this takes effect at most once for a
    // region that stays 3-D.
    if (!needs3d || !m_editGeometry || m_editGeometry->Is3D())
        return;
    GeometryBuffer draped(8, GeometryBuffer::Dim_XYZ, false);
    draped.SetGeometryType(m_editGeometry->geom_type());
    for (int g = 0; g < m_editGeometry->geom_count(); ++g) {
        // The new buffer starts out with its first geometry, so only the later ones are opened
        // here.
        if (g > 0)
            draped.NewGeometry();
        const int first = m_editGeometry->geom_cntr_start(g);
        for (int c = first; c < first + m_editGeometry->geom_cntr_count(g); ++c) {
            const size_t start = m_editGeometry->cntr_start(c);
            for (size_t i = 0; i < m_editGeometry->cntr_size(c); ++i) {
                Vec3d p = m_editGeometry->GetPoint(start + i);
                // A vertex for which no terrain is found keeps the z it had.
                if (m_ownerTool && canvas()) {
                    Vec3d world = m_ownerTool->localEdit2World_D(p);
                    if (canvas()->findElevationECEF(world))
                        p.z = m_ownerTool->world2LocalEditCS_D(world).z;
                }
                // The flag is true for the first point of each contour, which carries the contour
                // breaks over to the new buffer.
                draped.AddPoint(i == 0, p);
            }
        }
    }
    // In place: the handles keep pointing at this buffer.
    *m_editGeometry = draped;
    m_markupInfo.geometry = m_editGeometry;
}

bool GeometryEditGizmo::OnMouseButtonDown(const MouseEvent& event)
{
    if (event.button == Qt::RightButton)
        return false;
    ObjectInfo pick;
    if (!hitTest(Vec2f(float(int(event.x)), float(int(event.y))), -1, pick)) {
        // A miss overwrites the stored press, so the coming release does not hand an older press
        // position to RunModifierClick.
        m_pressEvent.x = m_pressEvent.y = -1.0f;
        m_activeHandle.reset();
        return false;
    }
    m_pressEvent = event;
    const int modifiers = ModifierKeys(event);
    // Control on a part of this gizmo counts as a plain press, so it drags a handle or, off the
    // handles, returns false. Shift and Alt go past this branch and wait for the release.
    if ((modifiers == 0 || modifiers == Qt::ControlModifier) && IsGizmo(pick.getParentFeature())) {
        // The handles tell their picks by the shape: the whole pick is asked.
        m_activeHandle = GetVertexHandleGizmo(pick);
        if (!m_activeHandle)
            return false;
        // Draping comes before the handle sees the press, so a handle that works in 3-D finds
        // heights from its first event on.
        DrapeForHandle(m_activeHandle->Requires3dGeometry());
        m_activeHandle->OnMouseButtonDown(event);
        return true;
    }
    if (modifiers == Qt::ShiftModifier || modifiers == Qt::ControlModifier || modifiers == Qt::AltModifier)
        return true; // held for the release
    m_activeHandle.reset();
    return false;
}

bool GeometryEditGizmo::OnMousePosition(const MouseEvent& event)
{
    // A move changes only the edit copy and what is drawn; the caller's buffer waits for the
    // release.
    if (!m_activeHandle || !m_activeHandle->OnMousePosition(event))
        return false;
    UpdateVertexGizmos(event.x, event.y, 0.0);
    UpdateDisplay();
    return true;
}

bool GeometryEditGizmo::OnMouseButtonUp(const MouseEvent& event)
{
    if (m_activeHandle) {
        // Moving the pointer out ends the drag whatever the handle answers, and the local copy
        // keeps the handle alive through its own release, even if the handles are rebuilt
        // meanwhile.
        const std::shared_ptr<VertexHandleGizmo> handle = std::move(m_activeHandle);
        if (!handle->OnMouseButtonUp(event))
            return false;
        WriteBackGeometry();
        return true;
    }
    // No handle was dragged, so press and release together decide whether this was a modifier
    // click on the region.
    return RunModifierClick(m_pressEvent, event);
}

} // namespace kvon
