#include "StructureProposalGizmo.h"

#include <BridgeStructure/editors/StructureStationGeometryDetailsProvider.h>
#include <Framework/Tools/NavToolBase.h>

#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_VisAPI/SceneGraph.h>
#include <Oriv_VisAPI/SimpleShapes.h>

#include <vector>

namespace kvon {

StructureProposalGizmo::StructureProposalGizmo(NavToolBase* tool,
                                               std::shared_ptr<IStructureStationGeometryDetailsProvider> stations)
    : Gizmo3D(tool->canvas(), tool->localEditCS(), Vec3f(0.0f, 0.0f, 0.0f)),
      m_stations(std::move(stations))
{
}

Color StructureProposalGizmo::colour()
{
    return Color(40, 150, 255, 110);
}

void StructureProposalGizmo::clear()
{
    clearShapes();
}

bool StructureProposalGizmo::setStretch(double start, double end)
{
    clearShapes();
    if (!m_stations || !(std::abs(end - start) > 0.0))
        return false;
    // A closed ring: the left edge from the lower station to the higher, the
    // right edge back, and the first point again.
    auto outline = std::make_shared<GeometryBuffer>();
    const size_t count = m_stations->pathGeometry(start, end, outline.get(), 0.0) ? outline->point_count() : 0;
    if (count < 7 || count % 2 == 0)
        return false;
    const size_t pieces = (count - 3) / 2;
    const auto local = [this, &outline](size_t i) { return Vec3f(worldToLocal(outline->GetPoint(i))); };
    std::vector<Vec3f> triangles;
    triangles.reserve(pieces * 6);
    for (size_t k = 0; k < pieces; ++k) {
        const Vec3f left = local(k), nextLeft = local(k + 1);
        const Vec3f right = local(2 * pieces + 1 - k), nextRight = local(2 * pieces - k);
        triangles.insert(triangles.end(), {left, right, nextLeft, nextLeft, right, nextRight});
    }
    auto graph = std::make_shared<SceneGraph>();
    graph->addShape(SimpleShapes::CreateTriangles(triangles, colour(), 0));
    return addShape(graph, 0, "proposal") >= 0;
}

} // namespace kvon
