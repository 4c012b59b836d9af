#pragma once

// Small single-precision helpers of the navigation renderer: setting a
// vector, the affine transform of a point by a device matrix (row vectors,
// read through its M11..M43 accessors), and narrowing a projection so that
// a pixel box of the viewport fills the whole clip range.

namespace Gyrant {

struct Vector3f {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

Vector3f& SetVector3f(Vector3f& v, float x, float y, float z);

// Any matrix type with the accessors M11() .. M43(); the fourth column is
// not used.
template <typename DeviceMatrix>
Vector3f TransformPoint(const DeviceMatrix& m, const Vector3f& p)
{
    Vector3f r;
    r.x = m.M11() * p.x + m.M21() * p.y + m.M31() * p.z + m.M41();
    r.y = m.M12() * p.x + m.M22() * p.y + m.M32() * p.z + m.M42();
    r.z = m.M13() * p.x + m.M23() * p.y + m.M33() * p.z + m.M43();
    return r;
}

// `projection` row by row ([row][column]); the box's minimum and maximum
// pixels (both inclusive, y down from the top) of a width x height viewport.
void NarrowProjection(float projection[4][4], int minX, int minY, int maxX, int maxY, int width, int height);

} // namespace Gyrant
