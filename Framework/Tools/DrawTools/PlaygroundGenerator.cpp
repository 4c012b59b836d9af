#include "PlaygroundGenerator.h"

#include "Snapper.h"

#include <Framework/Common/EffectNames.h>

#include <Oriv_Platform/Geo/LocalCS.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_VisAPI/SceneGraph.h>
#include <Oriv_VisAPI/Shape.h>
#include <Oriv_VisAPI/SimpleShapes.h>
#include <Oriv_Visualization/ICamera.h>
#include <Oriv_Visualization/ICanvas.h>
#include <Oriv_Visualization/ViewPoint.h>

#include <Styles/LinearFeatureStyle.h>

#include <cmath>
#include <limits>

namespace kvon {

namespace {

constexpr double kPlaygroundReach2 = 25.0; // 5 units, squared
constexpr double kPlaygroundMargin = 20.0; // pixels
constexpr double kPlaygroundGizmoPixels = 20.0;

bool playgroundIsPoint(const GeometryBuffer& g)
{
    return g.geom_type() == GeometryBuffer::GT_Point || g.geom_type() == GeometryBuffer::GT_MultiPoint;
}

bool playgroundIsLine(const GeometryBuffer& g)
{
    return g.geom_type() == GeometryBuffer::GT_LineString || g.geom_type() == GeometryBuffer::GT_MultiLineString;
}

bool playgroundIsPolygon(const GeometryBuffer& g)
{
    return g.geom_type() == GeometryBuffer::GT_Polygon || g.geom_type() == GeometryBuffer::GT_MultiPolygon;
}

// The contour holding a vertex; -1 when none does.
int playgroundContourOf(const GeometryBuffer& g, size_t vertex)
{
    for (int c = 0; c < g.cntr_count(); ++c)
        if (vertex >= g.cntr_start(c) && vertex < g.cntr_start(c) + g.cntr_size(c))
            return c;
    return -1;
}

bool playgroundStartsPart(const GeometryBuffer& g, int contour)
{
    for (int part = 0; part < g.geom_count(); ++part)
        if (g.geom_cntr_start(part) == contour)
            return true;
    return false;
}

// Copies `in` into `out` part by part and contour by contour, leaving out
// vertex `skip` (a contour left empty goes too) and putting `extra` after
// vertex `after`; rings are copied without their closing vertex and closed
// again.
void playgroundCopy(const GeometryBuffer& in, GeometryBuffer& out, long skip, long after, const Vec3d& extra)
{
    out.Reset(in.dimensionality(), in.ignore_z());
    const bool rings = playgroundIsPolygon(in);
    for (int c = 0; c < in.cntr_count(); ++c) {
        const size_t first = in.cntr_start(c);
        size_t size = in.cntr_size(c);
        if (rings && size > 1 && in.GetPoint(first) == in.GetPoint(first + size - 1))
            --size;
        bool started = false;
        const auto put = [&](const Vec3d& p) {
            if (!started && c > 0 && playgroundStartsPart(in, c))
                out.NewGeometry();
            out.AddPoint(!started, p);
            started = true;
        };
        for (size_t i = first; i < first + size; ++i) {
            if (long(i) != skip)
                put(in.GetPoint(i));
            if (long(i) == after)
                put(extra);
        }
        if (started && rings)
            out.Close();
    }
    out.SetGeometryType(in.geom_type());
}

} // namespace

PlaygroundGenerator::PlaygroundGenerator(const Database* db, const ICanvas* canvas, const LocalCS* localCS)
    : m_db(db)
    , m_canvas(canvas)
    , m_localCS(localCS)
{
}

PlaygroundGenerator::~PlaygroundGenerator() = default;

Vec3d PlaygroundGenerator::toWorld(const Vec3d& local) const
{
    return m_localCS && m_localCS->isInitialized() ? m_localCS->local2WorldPoint(local) : local;
}

bool PlaygroundGenerator::findElevationLocal(Vec3d& local) const
{
    if (!m_canvas)
        return false;
    Vec3d world = toWorld(local);
    if (!m_canvas->findElevationECEF(world))
        return false;
    const Vec3d back = m_localCS && m_localCS->isInitialized() ? m_localCS->world2LocalPoint(world) : world;
    local.z = back.z;
    return true;
}

float PlaygroundGenerator::ComputeGizmoScreenScale(const GeometryBuffer& geometry) const
{
    const ICamera* camera = m_canvas ? m_canvas->getCamera() : nullptr;
    if (!camera)
        return 0.0f;
    const ViewPoint& viewPoint = camera->viewPoint();
    const Vec3d right = viewPoint.right(true);
    const double width = m_canvas->width(), height = m_canvas->height();
    const bool rings = playgroundIsPolygon(geometry);
    const bool flat = !geometry.Is3D() || geometry.ignore_z();

    double nearest = std::numeric_limits<double>::infinity();
    Vec3d chosen;
    bool found = false;
    for (int c = 0; c < geometry.cntr_count(); ++c) {
        const size_t first = geometry.cntr_start(c);
        size_t size = geometry.cntr_size(c);
        if (rings && size > 1)
            --size; // the closing vertex
        for (size_t i = first; i < first + size; ++i) {
            Vec3d local = geometry.GetPoint(i);
            if (flat)
                findElevationLocal(local);
            const Vec3d world = toWorld(local);
            const double distance = (world - viewPoint.eye).length();
            if (!(distance < nearest))
                continue;
            const Vec3d screen = m_canvas->world2Screen(world);
            if (screen.z < 0.0 || screen.x < -kPlaygroundMargin || screen.y < -kPlaygroundMargin
                || screen.x > width + kPlaygroundMargin || screen.y > height + kPlaygroundMargin)
                continue;
            nearest = distance;
            chosen = world;
            found = true;
        }
    }
    if (!found)
        return 0.0f;
    const Vec3d a = m_canvas->world2Screen(chosen);
    const Vec3d b = m_canvas->world2Screen(chosen + right);
    const double pixels = std::hypot(b.x - a.x, b.y - a.y);
    return pixels > 0.0 ? float(kPlaygroundGizmoPixels / pixels) : 0.0f;
}

void PlaygroundGenerator::raiseEdgePoint(const GeometryBuffer& in, Vec3d& point) const
{
    if (in.Is3D() && !in.ignore_z() && point.z != 0.0)
        findElevationLocal(point);
}

bool PlaygroundGenerator::AddPoint(const Vec3d& point, const GeometryBuffer& in, GeometryBuffer& out, int* index) const
{
    if (playgroundIsPoint(in))
        return false;
    Snapper::SnapPoint edge;
    edge.distance2 = std::numeric_limits<double>::max();
    if (!Snapper::SnapPolyline(edge, point, in, Snapper::SnapEdge))
        return false;
    Vec3d added = edge.point;
    raiseEdgePoint(in, added);
    playgroundCopy(in, out, -1, edge.vertexIndex, added);
    if (index)
        *index = edge.vertexIndex + 1;
    return true;
}

bool PlaygroundGenerator::RemovePoint(const Vec3d& point, const GeometryBuffer& in, GeometryBuffer& out,
                                      int* index) const
{
    if (playgroundIsPoint(in) && in.point_count() <= 1)
        return false;
    Snapper::SnapPoint vertex;
    vertex.distance2 = kPlaygroundReach2;
    if (!Snapper::SnapPolyline(vertex, point, in, Snapper::SnapVertex))
        return false;
    const int contour = playgroundContourOf(in, size_t(vertex.vertexIndex));
    if (contour < 0)
        return false;
    const size_t size = in.cntr_size(contour);
    if ((playgroundIsLine(in) && size < 3) || (playgroundIsPolygon(in) && size < 5))
        return false;
    playgroundCopy(in, out, vertex.vertexIndex, -1, Vec3d());
    if (index)
        *index = vertex.vertexIndex;
    return true;
}

bool PlaygroundGenerator::SplitGeom(const Vec3d& point, const GeometryBuffer& in, GeometryBuffer& first,
                                    GeometryBuffer& second) const
{
    if (!playgroundIsLine(in))
        return false;
    Snapper::SnapPoint edge;
    edge.distance2 = kPlaygroundReach2;
    if (!Snapper::SnapPolyline(edge, point, in, Snapper::SnapEdge))
        return false;
    Vec3d split = edge.point;
    raiseEdgePoint(in, split);
    first.Reset(in.dimensionality(), in.ignore_z());
    second.Reset(in.dimensionality(), in.ignore_z());
    const size_t cut = size_t(edge.vertexIndex);
    for (int c = 0; c < in.cntr_count(); ++c) {
        const size_t start = in.cntr_start(c), size = in.cntr_size(c);
        for (size_t i = start; i < start + size; ++i) {
            if (i <= cut) {
                first.AddPoint(i == start, in.GetPoint(i));
                if (i == cut) {
                    first.AddPoint(false, split);
                    second.AddPoint(true, split);
                }
            } else {
                second.AddPoint(i == start, in.GetPoint(i));
            }
        }
    }
    first.SetGeometryType(in.geom_type());
    second.SetGeometryType(in.geom_type());
    return true;
}

std::shared_ptr<SceneGraph> PlaygroundGenerator::stylizePolygonMarkup(const GeometryBuffer& geometry,
                                                                      const MarkupStyle& style,
                                                                      float screenScale) const
{
    auto outline = SimpleShapes::CreateOutlines(geometry, style.color, 0.1f * screenScale);
    outline->effectName = Effects::SolidColorEffect;
    auto graph = std::make_shared<SceneGraph>();
    graph->addShape(std::move(outline), Mat4f::translation(Vec3f(0.0f, 0.0f, float(style.heightOffset))));
    return graph;
}

} // namespace kvon
