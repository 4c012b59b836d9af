#include "TileSetRegion.h"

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

} // namespace kvon
