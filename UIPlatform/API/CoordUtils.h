#pragma once

// Integer box arithmetic for placing floating UI on the desktop. Boxes made
// from a QRect have an exclusive maximum (left + width, top + height).

#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Vec.h>

#include <QRect>

namespace kvon {
namespace uiplatform {
namespace coordinates {

class CoordUtils {
public:
    CoordUtils() = delete;

    static BBox<2, int> ToBBox2i32(const QRect& rect);

    static double OverlapArea(const BBox<2, int>& a, const BBox<2, int>& b);

    // Squared gap between the boxes; 0 when they touch or overlap.
    static double SquaredDistance(const BBox<2, int>& a, const BBox<2, int>& b);
    // Squared distance from the box to the point; the maximum counts as inside.
    static double SquaredDistance(const BBox<2, int>& box, const Vec<2, int>& point);
    static double Distance(const BBox<2, int>& a, const BBox<2, int>& b);
    static double Distance(const BBox<2, int>& box, const Vec<2, int>& point);

    // Moves the box, keeping its size, so that it lies inside the bounds; a box
    // larger than the bounds starts at the bounds' minimum.
    static BBox<2, int> MoveBoxIntoBox(const BBox<2, int>& box, const BBox<2, int>& bounds);
    static Vec<2, int> MovePointIntoBox(const Vec<2, int>& point, const BBox<2, int>& box);

    // Per axis, shifts the box onto the nearer edge of the bounds when that
    // shift is no larger than the threshold; on equal shifts the near edge wins.
    static BBox<2, int> SnapBoxToInsideOfBox(const BBox<2, int>& box, const BBox<2, int>& bounds,
                                             unsigned thresholdX, unsigned thresholdY);
};

} // namespace coordinates
} // namespace uiplatform
} // namespace kvon
