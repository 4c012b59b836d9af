/*
 * Stores a pipe network twice: as property lists indexed by id, and as a Boost graph used for the
 * topological sort. Adding a feature extends both in step, and nothing is ever removed, so ids
 * stay dense and equal to list positions. Vertices should be added before the edges that meet
 * them, because an edge looks up its end vertices at the moment it is added.
 */
#include "ConnectivityUtils.h"

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/topological_sort.hpp>

#include <cmath>
#include <iterator>

namespace kvon::UtilityModelAPI::ConnectivityUtils {

namespace detail {

// Carries the edge's index in Impl::edges, tying the Boost edge to its properties.
struct BoostEdge {
    int id = -1;
};

} // namespace detail

using BoostGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::bidirectionalS, boost::no_property,
                                    detail::BoostEdge, boost::no_property, boost::listS>;

namespace {

// Ends closer than this in plan meet the same structure.
constexpr double JoinTolerance = 1e-3;

} // namespace

// Vertex i of the Boost graph must always be vertices[i]; topologicalOrder hands out Boost's
// vertex numbers as ids.
struct DirectedGraph::Impl {
    BoostGraph graph;
    std::vector<VertexProperties> vertices;
    std::vector<EdgeProperties> edges;

    // Scans all vertices and ignores height. The limit shrinks to the best distance so far, so the
    // nearest wins, and on a tie the later one; a distance of exactly the tolerance still joins.
    // Returns -1 when none is close enough.
    int vertexAt(const Vec3d& point) const
    {
        int best = -1;
        double bestDistance = JoinTolerance;
        for (size_t i = 0; i < vertices.size(); ++i) {
            const Vec3d& p = vertices[i].info.position;
            const double distance = std::hypot(p.x - point.x, p.y - point.y);
            if (distance <= bestDistance) {
                best = static_cast<int>(i);
                bestDistance = distance;
            }
        }
        return best;
    }
};

DirectedGraph::DirectedGraph() : d(std::make_unique<Impl>()) {}
DirectedGraph::DirectedGraph(const DirectedGraph& other)
    : d(std::make_unique<Impl>(*other.d)), m_minCatchBasinDiameter(other.m_minCatchBasinDiameter)
{
}
// The source is left without an Impl, so it may only be assigned to or destroyed afterwards.
DirectedGraph::DirectedGraph(DirectedGraph&& other) noexcept = default;
DirectedGraph& DirectedGraph::operator=(const DirectedGraph& other)
{
    if (this != &other) {
        // The copy is complete before the old Impl is released, so a failed allocation leaves this
        // graph as it was.
        d = std::make_unique<Impl>(*other.d);
        m_minCatchBasinDiameter = other.m_minCatchBasinDiameter;
    }
    return *this;
}
DirectedGraph& DirectedGraph::operator=(DirectedGraph&& other) noexcept = default;
// Defined here because the unique_ptr needs the complete Impl to delete it.
DirectedGraph::~DirectedGraph() = default;

int DirectedGraph::AddFeature(const VertexInfo& vertex, bool& added)
{
    boost::add_vertex(d->graph);
    // No check for an existing vertex at this position is made. Growing the list can move its
    // elements, so references from getVertexProperties do not survive an addition.
    d->vertices.push_back(VertexProperties{vertex, {}, {}});
    added = true;
    return static_cast<int>(d->vertices.size()) - 1;
}

int DirectedGraph::AddFeature(const EdgeInfo& edge, bool createMissing, bool& added)
{
    added = false;
    int ends[2] = {d->vertexAt(edge.start), d->vertexAt(edge.end)};
    for (int i = 0; i < 2; ++i) {
        if (ends[i] >= 0)
            continue;
        // Refused before anything is added, so the graph is unchanged.
        if (!createMissing)
            return -1;
        VertexInfo missing;
        missing.position = i == 0 ? edge.start : edge.end;
        bool vertexAdded = false;
        ends[i] = AddFeature(missing, vertexAdded);
    }
    // Created vertices get fresh ids, so the ends are equal only when both met one existing
    // vertex. Such a loop would count as a cycle in topologicalOrder.
    if (ends[0] == ends[1])
        return -1;
    const int id = static_cast<int>(d->edges.size());
    // Parallel pipes between the same two structures are kept as separate edges.
    boost::add_edge(static_cast<BoostGraph::vertex_descriptor>(ends[0]), static_cast<BoostGraph::vertex_descriptor>(ends[1]),
                    detail::BoostEdge{id}, d->graph);
    d->edges.push_back(EdgeProperties{edge, ends[0], ends[1]});
    d->vertices[ends[0]].outgoing.push_back(id);
    d->vertices[ends[1]].incoming.push_back(id);
    added = true;
    return id;
}

int DirectedGraph::GetVertexCount() const { return static_cast<int>(d->vertices.size()); }
int DirectedGraph::GetEdgeCount() const { return static_cast<int>(d->edges.size()); }

bool DirectedGraph::GetFeature(int vertexId, VertexInfo& vertex) const
{
    if (vertexId < 0 || vertexId >= GetVertexCount())
        return false;
    vertex = d->vertices[vertexId].info;
    return true;
}

bool DirectedGraph::GetFeature(int edgeId, EdgeInfo& edge) const
{
    if (edgeId < 0 || edgeId >= GetEdgeCount())
        return false;
    edge = d->edges[edgeId].info;
    return true;
}

// These accessors throw std::out_of_range for a bad id, negative ones included, where GetFeature
// returns false.
VertexProperties& DirectedGraph::getVertexProperties(int vertexId) { return d->vertices.at(vertexId); }
const VertexProperties& DirectedGraph::getVertexProperties(int vertexId) const { return d->vertices.at(vertexId); }
EdgeProperties& DirectedGraph::getEdgeProperties(int edgeId) { return d->edges.at(edgeId); }
const EdgeProperties& DirectedGraph::getEdgeProperties(int edgeId) const { return d->edges.at(edgeId); }

// Follows the edges as they were added; changing source or target through getEdgeProperties does
// not reach the Boost graph. On a cycle the order is left empty.
bool DirectedGraph::topologicalOrder(std::vector<int>& order) const
{
    order.clear();
    std::vector<BoostGraph::vertex_descriptor> reversed;
    try {
        boost::topological_sort(d->graph, std::back_inserter(reversed));
    } catch (const boost::not_a_dag&) {
        return false;
    }
    // Boost writes each vertex after those it leads to: for pipes 0 to 1 to 2 it yields 2, 1, 0,
    // so reading backwards gives upstream first.
    for (auto it = reversed.rbegin(); it != reversed.rend(); ++it)
        order.push_back(static_cast<int>(*it));
    return true;
}

} // namespace kvon::UtilityModelAPI::ConnectivityUtils
