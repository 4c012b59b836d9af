#pragma once

// Small single-precision helpers of the navigation renderer: setting a
// vector, the affine transform of a point by a device matrix (row vectors,
// read through its M11..M43 accessors), and narrowing a projection so that
// a pixel box of the viewport fills the whole clip range.

#include <QMatrix4x4>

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

// A Qt matrix, which maps column vectors, read as a device matrix, which
// maps row vectors: Mrc is the Qt matrix's element (c - 1, r - 1).
class QtDeviceMatrix {
public:
    explicit QtDeviceMatrix(const QMatrix4x4& m) : m_m(m) {}
    float M11() const { return m_m(0, 0); }
    float M12() const { return m_m(1, 0); }
    float M13() const { return m_m(2, 0); }
    float M21() const { return m_m(0, 1); }
    float M22() const { return m_m(1, 1); }
    float M23() const { return m_m(2, 1); }
    float M31() const { return m_m(0, 2); }
    float M32() const { return m_m(1, 2); }
    float M33() const { return m_m(2, 2); }
    float M41() const { return m_m(0, 3); }
    float M42() const { return m_m(1, 3); }
    float M43() const { return m_m(2, 3); }

private:
    QMatrix4x4 m_m;
};

// `projection` row by row ([row][column]); the box's minimum and maximum
// pixels (both inclusive, y down from the top) of a width x height viewport.
void NarrowProjection(float projection[4][4], int minX, int minY, int maxX, int maxY, int width, int height);

} // namespace Gyrant
