#pragma once

// A utility network as a directed graph: structures are vertices, pipes are
// edges running in flow direction. Edges join the vertices whose plan
// positions their ends meet. Boost.Graph stays inside the sources.

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/Vec.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace kvon::UtilityModelAPI::ConnectivityUtils {

enum eVertexType : int { VertexType_None = 0, VertexType_Inlet = 1, VertexType_Manhole = 2, VertexType_Outfall = 3 };

enum eLinkAttribute : int { LinkAttribute_None = 0 };

struct VertexInfo {
    ClassFeatureID featureId;   // {-1, -1}: no feature
    Vec3d position;             // z: the rim
    double number = 0.0;        // the depth once adjusted
    Vec2d direction;            // plan direction of the structure
    eVertexType vertexType = VertexType_None;
    double value1 = std::numeric_limits<double>::quiet_NaN(); // a given invert, when finite
    double value2 = 0.0;        // the station
};

struct EdgeInfo {
    ClassFeatureID featureId;
    Vec3d start, end;           // z: the pipe centre once adjusted
    Vec2d size;                 // width and height (a circular pipe: both the diameter)
    double value1 = 0.0;
    double value2 = 0.0;
    eLinkAttribute linkAttribute = LinkAttribute_None;
};

struct VertexProperties {
    VertexInfo info;
    std::vector<int> incoming; // edge ids
    std::vector<int> outgoing;
};

struct EdgeProperties {
    EdgeInfo info;
    int source = -1, target = -1; // vertex ids
    // Shorthands of the info's points and size.
    Vec3d& start() { return info.start; }
    Vec3d& end() { return info.end; }
    const Vec2d& size() const { return info.size; }
};

class DirectedGraph {
public:
    DirectedGraph();
    DirectedGraph(const DirectedGraph& other);
    DirectedGraph(DirectedGraph&& other) noexcept;
    DirectedGraph& operator=(const DirectedGraph& other);
    DirectedGraph& operator=(DirectedGraph&& other) noexcept;
    virtual ~DirectedGraph();

    // The new vertex's id; -1 never for a vertex.
    int AddFeature(const VertexInfo& vertex, bool& added);
    // The new edge's id, joining the vertices at its ends (plan distance
    // within 1 mm, the nearest). A missing end vertex is added without
    // feature when `createMissing`, else the edge is refused (-1).
    int AddFeature(const EdgeInfo& edge, bool createMissing, bool& added);

    int GetVertexCount() const;
    int GetEdgeCount() const;
    int getVerticesCount() const { return GetVertexCount(); }
    bool GetFeature(int vertexId, VertexInfo& vertex) const;
    bool GetFeature(int edgeId, EdgeInfo& edge) const;
    // Live references; the id must be valid.
    VertexProperties& getVertexProperties(int vertexId);
    const VertexProperties& getVertexProperties(int vertexId) const;
    EdgeProperties& getEdgeProperties(int edgeId);
    const EdgeProperties& getEdgeProperties(int edgeId) const;

    void setMinCatchBasinDiameter(double diameter) { m_minCatchBasinDiameter = diameter; }
    double minCatchBasinDiameter() const { return m_minCatchBasinDiameter; }

    // The vertex ids upstream first; false for a cycle.
    bool topologicalOrder(std::vector<int>& order) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    double m_minCatchBasinDiameter = 0.0;
};

// A network whose pipes are laid by a geometric invert design; the rules
// come from the hooks.
class NetworkGraph : public DirectedGraph {
public:
    explicit NetworkGraph(std::wstring coordinateSystem = std::wstring());
    ~NetworkGraph() override;
    NetworkGraph(const NetworkGraph&) = default;
    NetworkGraph(NetworkGraph&&) noexcept = default;
    NetworkGraph& operator=(const NetworkGraph&) = default;
    NetworkGraph& operator=(NetworkGraph&&) noexcept = default;

    const std::wstring& coordinateSystem() const { return m_coordinateSystem; }

    // Lowers `end` so that the pipe from `start` falls at least the minimum
    // slope for its size; a lower end stays.
    void adjustByMinSlopeRule(const Vec3d& start, const Vec2d& pipeSize, Vec3d& end);
    // Inverts, pipe centres and structure depths, upstream first. Non-zero
    // when done; 0 for an empty or cyclic network.
    int ApplyPartsAdjustment();

    virtual void addSupportingComponents() {}
    virtual double getMinCover() { return 0.0; }
    virtual double getMinPipeSlope(double /*pipeSize*/) { return 0.0; }
    virtual double getPipeDropInStructure() { return 0.0; }
    virtual double getInletSumpDepth() { return 0.0; }
    // Moves the end of the pipe that ends at an outfall; false leaves it.
    virtual bool adjustByOutfallPipeRule(int /*vertexId*/, EdgeProperties& /*edge*/) { return false; }

private:
    std::wstring m_coordinateSystem;
};

} // namespace kvon::UtilityModelAPI::ConnectivityUtils
