/*
 * Derives a box's eight corners from its centre, half extents and axes. The corners are stored
 * values, so UpdateCorners has to run again after a change to any of these.
 */
#include <GyrantUI/GyrantOriv/Core/OrientedBox.h>

namespace Gyrant {

void OrientedBox::UpdateCorners()
{
    axisX.Normalize();
    axisY.Normalize();
    axisZ.Normalize();
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            for (int k = 0; k < 2; ++k) {
                // Corner 5, for example, has i = 1, j = 0, k = 1: plus x, minus y, plus z.
                const double sx = i ? 1.0 : -1.0;
                const double sy = j ? 1.0 : -1.0;
                const double sz = k ? 1.0 : -1.0;
                corners[4 * i + 2 * j + k] = centre + axisX * (sx * halfExtents.x)
                    + axisY * (sy * halfExtents.y) + axisZ * (sz * halfExtents.z);
            }
}

OrientedBox OrientedBox::AxisAligned(const Vector3& centre, const Vector3& halfExtents)
{
    OrientedBox box;
    box.centre = centre;
    box.halfExtents = halfExtents;
    box.axisX = Vector3(1, 0, 0);
    box.axisY = Vector3(0, 1, 0);
    box.axisZ = Vector3(0, 0, 1);
    box.UpdateCorners();
    return box;
}

} // namespace Gyrant
