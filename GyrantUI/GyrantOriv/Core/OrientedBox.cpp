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
                const double sx = i ? 1.0 : -1.0;
                const double sy = j ? 1.0 : -1.0;
                const double sz = k ? 1.0 : -1.0;
                corners[4 * i + 2 * j + k] = centre + axisX * (sx * halfExtents.x)
                    + axisY * (sy * halfExtents.y) + axisZ * (sz * halfExtents.z);
            }
}

} // namespace Gyrant
