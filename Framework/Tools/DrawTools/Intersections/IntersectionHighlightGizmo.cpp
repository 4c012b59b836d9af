/*
 * Turns a polygon into one filled mesh of a single colour. setGeometry stores a copy and calls
 * rebuild, which clears the old shapes, triangulates the copy and adds the new fill, so rebuild
 * alone can recolour the stored polygon. The colour is not kept and has to be passed each time.
 */
#include "IntersectionHighlightGizmo.h"

#include <Framework/Common/EffectNames.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionZoneTriangulation.h>
#include <Framework/Tools/DrawTools/PlaygroundGenerator.h>

#include <Oriv_Platform/Math/Color.h>
#include <Oriv_VisAPI/SceneGraph.h>
#include <Oriv_VisAPI/SimpleShapes.h>

namespace kvon {

IntersectionHighlightGizmo::IntersectionHighlightGizmo(ICanvas* canvas, const LocalCS* localCS)
    : Gizmo3D(canvas, localCS, Vec3f(0.0f, 0.0f, 0.0f))
{
}

IntersectionHighlightGizmo::~IntersectionHighlightGizmo() = default;

bool IntersectionHighlightGizmo::onGizmoUpdate(float, float, double)
{
    return true;
}

void IntersectionHighlightGizmo::setGeometry(const GeometryBuffer& polygon, const Rgba& colour)
{
    m_polygon = polygon;
    rebuild(colour);
}

void IntersectionHighlightGizmo::rebuild(const Rgba& colour)
{
    clearShapes();
    // The old shapes are gone by now, so a polygon of three points or fewer leaves nothing drawn.
    if (m_polygon.point_count() <= 3)
        return;
    const IntersectionZoneTriangulation::Mesh mesh = IntersectionZoneTriangulation::Triangulate(m_polygon);
    if (mesh.vertices.empty() || mesh.triangles.empty())
        return;
    std::vector<Vec3f> points;
    points.reserve(mesh.triangles.size() * 3);
    const double lift = PlaygroundGenerator::markupHeighOffset();
    for (const auto& triangle : mesh.triangles)
        for (int index : triangle) {
            const Vec3d& v = mesh.vertices[index];
            points.emplace_back(float(v.x), float(v.y), float(v.z + lift));
        }
    // Adding 0.5 rounds to the nearest byte: 0.5 becomes 127.5, then 128. The casts do not clamp,
    // so each channel has to lie between 0 and 1.
    const Color c(uint8_t(colour[0] * 255.0f + 0.5f), uint8_t(colour[1] * 255.0f + 0.5f),
                  uint8_t(colour[2] * 255.0f + 0.5f), uint8_t(colour[3] * 255.0f + 0.5f));
    auto fill = SimpleShapes::CreateTriangles(points, c, 0);
    fill->effectName = Effects::SolidColorEffect;
    auto graph = std::make_shared<SceneGraph>();
    graph->addShape(std::move(fill));
    addShape(graph, 1, std::string());
}

} // namespace kvon
