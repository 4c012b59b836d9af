/*
 * Keeps the non-empty boxes of a change and tells whether a box meets them and how many tiles they
 * touch. Counting drops redundant boxes first, then counts each box by arithmetic, and lists tiles
 * into a set only when two or more boxes remain. A result above the limit says only that the limit
 * was passed; it is no total.
 */
#include "TileSetRegion.h"

#include "TileCoords.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace kvon {

TileSetRegion::TileSetRegion(std::vector<BBox2d> llBoxes)
{
    for (const BBox2d& box : llBoxes)
        add(box);
}

void TileSetRegion::add(const BBox2d& llBox)
{
    if (!llBox.isEmpty())
        m_boxes.push_back(llBox);
}

BBox2d TileSetRegion::bounds() const
{
    BBox2d result;
    for (const BBox2d& box : m_boxes)
        result.extend(box);
    return result;
}

bool TileSetRegion::intersects(const BBox2d& llBox) const
{
    for (const BBox2d& box : m_boxes)
        if (box.intersects(llBox))
            return true;
    return false;
}

uint64_t TileSetRegion::TileCount(const std::vector<BBox2d>& llBoxes, int level, uint64_t limit)
{
    // Most of an edit's boxes are copies, or lie within another: they add
    // no tile.
    std::vector<BBox2d> boxes;
    for (const BBox2d& box : llBoxes)
        if (!box.isEmpty())
            boxes.push_back(box);
    const auto corners = [](const BBox2d& b) { return std::make_tuple(b.min[0], b.min[1], b.max[0], b.max[1]); };
    std::sort(boxes.begin(), boxes.end(), [&](const BBox2d& a, const BBox2d& b) { return corners(a) < corners(b); });
    // Copies must go before the containment test: two equal boxes that contain each other would
    // both be dropped there, and their tiles lost.
    boxes.erase(std::unique(boxes.begin(), boxes.end()), boxes.end());
    constexpr size_t kMostNested = 1024; // past this many, overlaps are left to the listing
    if (boxes.size() <= kMostNested) {
        std::vector<BBox2d> outer;
        for (size_t i = 0; i < boxes.size(); ++i) {
            bool inner = false;
            for (size_t j = 0; j < boxes.size() && !inner; ++j)
                inner = j != i && boxes[j].contains(boxes[i]);
            if (!inner)
                outer.push_back(boxes[i]);
        }
        boxes.swap(outer);
    }
    uint64_t sum = 0;
    for (const BBox2d& box : boxes) {
        const uint64_t count = TileCoords::CountCovering(box, level);
        if (count > limit)
            return count;
        sum += count;
    }
    // The sum is exact for one box only, since boxes can share tiles. At level 0, boxes spanning
    // longitudes 10 to 20 and 30 to 40, both at latitudes 10 to 20, sum to 2 but touch one tile,
    // column 1 of row 0.
    if (boxes.size() < 2)
        return sum;
    // Each box holds at most `limit` tiles here, so listing them stops soon.
    std::set<TileCoords> tiles;
    for (const BBox2d& box : boxes)
        for (const TileCoords& tile : TileCoords::Covering(box, level))
            if (tiles.insert(tile).second && tiles.size() > limit)
                return tiles.size();
    return tiles.size();
}

} // namespace kvon
