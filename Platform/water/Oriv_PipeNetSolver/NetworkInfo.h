#pragma once

// The nodes (structures) and links (pipes) a drainage network is built
// from. Ids are the GUID texts of the model's features; positions are in
// the caller's local frame, metres.

#include <Oriv_PipeNetSolver/PipeNetTypes.h>

#include <map>
#include <string>
#include <vector>

namespace solvane {

// A structure: `position` is its rim (x, y and the rim elevation), `height`
// how far its floor lies below the rim.
class StructureInfo {
public:
    StructureInfo() = default;
    StructureInfo(std::wstring id, const Vec3& position, double height, VertexType type)
        : id(std::move(id)), position(position), height(height), type(type)
    {
    }
    virtual ~StructureInfo() = default;

    std::wstring id;
    Vec3 position;
    double height = 0.0;
    VertexType type = VertexType_None;
};

class StructureInfoEx : public StructureInfo {
public:
    std::vector<std::wstring> inPipeIds;
    std::vector<std::wstring> outPipeIds;
};

// A straight link between two 3-D points.
class LinkInfo {
public:
    virtual ~LinkInfo() = default;
    // 3-D length.
    double getLength() const;
    double getPlanLength() const;
    // Drop over plan length (positive falling from start to end); 0 for a
    // vertical or zero-length link.
    double getSlope() const;

    Vec3 start;
    Vec3 end;
};

// A pipe flows from `start` to `end`, points of its centre line at its
// ends. `size` is (width, height); a circle has both the diameter, a
// rectangle counts as the circle of its larger side.
class PipeInfo : public LinkInfo {
public:
    double getDiameter() const;
    double getStartInvertElevation() const { return start.z - getDiameter() / 2.0; }
    double getEndInvertElevation() const { return end.z - getDiameter() / 2.0; }

    std::wstring id;
    double size[2] = {0.0, 0.0};
    double manningN = 0.0;
    EdgeType edgeType = EdgeType_Pipe;
};

class PipeInfoEx : public PipeInfo {
public:
    // Empty where the end meets no structure.
    std::wstring fromStructureId;
    std::wstring toStructureId;
};

class NetworkInfo {
public:
    // False for an empty or repeated id.
    bool addNode(const StructureInfo& structure);
    bool addLink(const PipeInfo& pipe);

    bool empty() const { return m_nodes.empty() && m_links.empty(); }
    // In the order they were added.
    const std::vector<StructureInfo>& nodes() const { return m_nodes; }
    const std::vector<PipeInfo>& links() const { return m_links; }

private:
    std::vector<StructureInfo> m_nodes;
    std::vector<PipeInfo> m_links;
    std::map<std::wstring, size_t> m_nodeIds;
    std::map<std::wstring, size_t> m_linkIds;
};

} // namespace solvane
