#pragma once

#include <Oriv_Platform/Math/BBox.h>

#include <vector>

namespace kvon {

// The longitude-latitude boxes that a change touches. A tile is affected
// when it meets any of them (edges included).
class TileSetRegion {
public:
    TileSetRegion() = default;
    explicit TileSetRegion(std::vector<BBox2d> llBoxes);

    void add(const BBox2d& llBox); // empty boxes are ignored
    const std::vector<BBox2d>& boxes() const { return m_boxes; }
    bool isEmpty() const { return m_boxes.empty(); }
    // The union of the boxes; empty when there is none.
    BBox2d bounds() const;
    bool intersects(const BBox2d& llBox) const;

private:
    std::vector<BBox2d> m_boxes;
};

} // namespace kvon
