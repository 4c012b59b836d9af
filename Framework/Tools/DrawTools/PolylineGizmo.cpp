#include "PolylineGizmo.h"

#include "GizmoLocks.h"
#include "PlaygroundGenerator.h"

#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_VisAPI/SceneGraph.h>
#include <Oriv_Visualization/ICanvas.h>

#include <Styles/LinearFeatureStyle.h>

#include <mutex>

namespace kvon {

PolylineGizmo::PolylineGizmo(ICanvas* canvas, const LocalCS* localCS, PlaygroundGenerator* generator)
    : Gizmo3D(canvas, localCS, Vec3f(0.0f, 0.0f, 0.0f), false, 0)
    , m_geometry(new GeometryBuffer(8, 1, false))
    , m_generator(generator)
    , m_style(new MarkupStyle(DefaultStyle()))
    , m_drawnGeometry(new GeometryBuffer(8, 1, false))
{
}

PolylineGizmo::~PolylineGizmo()
{
    delete m_geometry;
    delete m_style;
    delete m_drawnGeometry;
}

MarkupStyle PolylineGizmo::DefaultStyle()
{
    return MarkupStyle(L"", L"", L"", 1.0, 1.0, 1.0, 0.0, GeometryBuffer::CornerCurveType(0), Color(0, 0, 0, 0), 0.5,
                       false, false, false, 0.0, 0.0, 0.0, false);
}

void PolylineGizmo::UpdateGeom(const GeometryBuffer* geometry, const MarkupStyle* style)
{
    const std::lock_guard<std::mutex> lock(PolylineGizmoLock());
    if (geometry)
        *m_geometry = *geometry;
    if (style)
        *m_style = *style;
    updateImpl();
}

bool PolylineGizmo::onGizmoUpdate(float, float, double)
{
    const std::lock_guard<std::mutex> lock(PolylineGizmoLock());
    updateImpl();
    return true;
}

bool PolylineGizmo::geometryChanged() const
{
    return !(*m_geometry == *m_drawnGeometry);
}

bool PolylineGizmo::updateImpl()
{
    if (!m_generator)
        return false;
    const float scale = m_generator->ComputeGizmoScreenScale(*m_geometry);
    if (scale != 0.0f)
        m_screenScale = scale;
    ICanvas* view = canvas();
    // What the lines lie on: another gizmo's drawing or a highlight does not
    // move it (two polylines counting each other's drawings redrew forever).
    const uint64_t transaction = view ? view->getFeatureSceneRevision() : 0;
    if (scale == m_drawnScale && transaction == m_drawnTransaction && !geometryChanged())
        return false;
    clearShapes();
    addShape(m_generator->stylizePolygonMarkup(*m_geometry, *m_style, scale), 0, std::string());
    m_drawnTransaction = transaction;
    m_drawnScale = scale;
    *m_drawnGeometry = *m_geometry;
    return true;
}

} // namespace kvon
