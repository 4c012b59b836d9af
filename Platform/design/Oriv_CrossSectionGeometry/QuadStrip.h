#pragma once

// A band of quads along a path: each quad joins two neighbouring path
// points at an inner and an outer offset across the path (to the right of
// its direction, negative to the left), raised by each offset's height.

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

namespace vrex::api::ComponentModel {

struct QuadStripPoint {
    double x = 0.0, y = 0.0, z = 0.0;
};

class QuadStrip {
public:
    using Triangle = std::array<QuadStripPoint, 3>;
    // Inner start, outer start, outer end, inner end.
    using Quad = std::array<QuadStripPoint, 4>;

    std::size_t quadCount() const { return m_quads.size(); }
    const Quad& getQuad(std::size_t index) const { return m_quads.at(index); }
    // Two triangles covering the quad, both turning the same way.
    std::pair<Triangle, Triangle> getTriangles(std::size_t index) const;
    void addQuad(const Quad& quad) { m_quads.push_back(quad); }

private:
    std::vector<Quad> m_quads;
};

} // namespace vrex::api::ComponentModel
