#pragma once

#include <Oriv_Platform/Math/BBox.h>

#include <cstdint>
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
    // How many tiles of `level` the boxes touch, each tile counted once
    // however many boxes touch it (a change lists many boxes over the same
    // place). Exact up to `limit`; past it, some count above `limit`.
    uint64_t tileCount(int level, uint64_t limit) const { return TileCount(m_boxes, level, limit); }
    static uint64_t TileCount(const std::vector<BBox2d>& llBoxes, int level, uint64_t limit);

private:
    std::vector<BBox2d> m_boxes;
};

} // namespace kvon
