#include "ConnectivityUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvon::UtilityModelAPI::ConnectivityUtils {

namespace {

double pipeSpan(const Vec2d& size) { return std::max(size.x, size.y); }

double planLength(const Vec3d& a, const Vec3d& b) { return std::hypot(b.x - a.x, b.y - a.y); }

} // namespace

NetworkGraph::NetworkGraph(std::wstring coordinateSystem) : m_coordinateSystem(std::move(coordinateSystem)) {}

NetworkGraph::~NetworkGraph() = default;

void NetworkGraph::adjustByMinSlopeRule(const Vec3d& start, const Vec2d& pipeSize, Vec3d& end)
{
    const double lowest = start.z - getMinPipeSlope(pipeSpan(pipeSize)) * planLength(start, end);
    if (end.z > lowest)
        end.z = lowest;
}

int NetworkGraph::ApplyPartsAdjustment()
{
    addSupportingComponents();
    std::vector<int> order;
    if (GetVertexCount() == 0 || !topologicalOrder(order))
        return 0;
    const double cover = getMinCover();
    const double drop = getPipeDropInStructure();
    const double sump = getInletSumpDepth();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> startInvert(GetEdgeCount(), nan), endInvert(GetEdgeCount(), nan);

    for (int v : order) {
        const VertexProperties& vertex = getVertexProperties(v);
        const double rim = vertex.info.position.z;
        double lowestIn = std::numeric_limits<double>::infinity();
        for (int e : vertex.incoming)
            lowestIn = std::min(lowestIn, endInvert[e]);
        const bool source = vertex.incoming.empty();
        const std::vector<int> outgoing = vertex.outgoing;
        for (int e : outgoing) {
            EdgeProperties& edge = getEdgeProperties(e);
            const double span = pipeSpan(edge.size());
            double start = rim - cover - span;
            if (!source) {
                start = std::min(start, lowestIn - drop);
                if (std::isfinite(vertex.info.value1))
                    start = std::min(start, vertex.info.value1);
            }
            const VertexProperties& next = getVertexProperties(edge.target);
            const bool outfall = next.info.vertexType == VertexType_Outfall;
            double end = start - getMinPipeSlope(span) * planLength(edge.start(), edge.end());
            if (!outfall)
                end = std::min(end, next.info.position.z - cover - span);
            edge.start().z = start + span / 2.0;
            edge.end().z = end + span / 2.0;
            if (outfall && adjustByOutfallPipeRule(edge.target, edge))
                end = edge.end().z - span / 2.0;
            startInvert[e] = start;
            endInvert[e] = end;
        }
    }

    for (int v = 0; v < GetVertexCount(); ++v) {
        VertexProperties& vertex = getVertexProperties(v);
        if (vertex.info.vertexType != VertexType_Inlet && vertex.info.vertexType != VertexType_Manhole)
            continue;
        double lowest = std::numeric_limits<double>::infinity();
        for (int e : vertex.incoming)
            lowest = std::min(lowest, endInvert[e]);
        for (int e : vertex.outgoing)
            lowest = std::min(lowest, startInvert[e]);
        // A structure without pipes of its own reaches its given invert
        // (existing pipes there).
        if (vertex.incoming.empty() && vertex.outgoing.empty() && std::isfinite(vertex.info.value1))
            lowest = vertex.info.value1;
        if (std::isfinite(lowest))
            vertex.info.number = vertex.info.position.z - (lowest - sump);
    }
    return 1;
}

} // namespace kvon::UtilityModelAPI::ConnectivityUtils
