#pragma once

#include <GyrantUI/GyrantOriv/Core/CameraParameters.h>

namespace Gyrant {

// A box of any orientation. A default box is all zero, axes included; a box
// whose halfExtents are shorter than LengthTolerance counts as empty.
struct OrientedBox {
    Vector3 centre;
    Vector3 halfExtents;
    Vector3 axisX;
    Vector3 axisY;
    Vector3 axisZ;
    // Corner 4i + 2j + k takes the minus side of an axis for 0, plus for 1.
    Vector3 corners[8];

    bool IsEmpty() const { return halfExtents.Length() < LengthTolerance; }
    // Normalises the axes in place, then derives the corners.
    void UpdateCorners();
    // Axes along x, y and z, corners set.
    static OrientedBox AxisAligned(const Vector3& centre, const Vector3& halfExtents);
};

} // namespace Gyrant
