/*
 * Converts between quaternions and 3x3 rotation matrices and builds, combines and interpolates
 * camera orientations. FrameOrientation makes an orthogonal frame from a view and an up vector,
 * FromRows stores it as matrix rows and turns it into a unit quaternion, and ToMatrix gives the
 * rows back. Rotate reads the same matrix by columns, so the signs in RotationArc are chosen to
 * match it. The functions share no state.
 */
#include <GyrantUI/GyrantOriv/Core/Quaternion.h>

#include <algorithm>
#include <cmath>

namespace Gyrant {

// Expects a unit quaternion; other lengths do not give a rotation. The zero quaternion yields the
// identity matrix, because only the diagonal has constant terms.
Matrix3 ToMatrix(const Quaternion& q)
{
    const double w = q.w, x = q.x, y = q.y, z = q.z;
    Matrix3 r;
    r.m[0][0] = 1.0 - 2.0 * (y * y + z * z);
    r.m[0][1] = 2.0 * (x * y - w * z);
    r.m[0][2] = 2.0 * (x * z + w * y);
    r.m[1][0] = 2.0 * (x * y + w * z);
    r.m[1][1] = 1.0 - 2.0 * (x * x + z * z);
    r.m[1][2] = 2.0 * (y * z - w * x);
    r.m[2][0] = 2.0 * (x * z - w * y);
    r.m[2][1] = 2.0 * (y * z + w * x);
    r.m[2][2] = 1.0 - 2.0 * (x * x + y * y);
    return r;
}

Quaternion FromMatrix(const Matrix3& matrix)
{
    const auto& m = matrix.m;
    const double trace = m[0][0] + m[1][1] + m[2][2];
    Quaternion q;
    // For a rotation the trace is 4w² - 1, so s is 2w. The identity has trace 3, giving s = 2 and
    // w = 1.
    if (trace > 0.0) {
        const double s = std::sqrt(trace + 1.0);
        const double f = 0.5 / s;
        q.w = s * 0.5;
        q.x = (m[2][1] - m[1][2]) * f;
        q.y = (m[0][2] - m[2][0]) * f;
        q.z = (m[1][0] - m[0][1]) * f;
        return q;
    }
    // Start from the largest diagonal element to keep s away from zero.
    int i = m[0][0] < m[1][1] ? 1 : 0;
    if (m[2][2] > m[i][i])
        i = 2;
    static const int next[3] = {1, 2, 0};
    const int j = next[i];
    const int k = next[j];
    // Here s is twice the largest vector component. A half turn about x has the diagonal (1, -1,
    // -1), so i = 0, s = 2, x = 1 and w = 0.
    const double s = std::sqrt(m[i][i] - m[j][j] - m[k][k] + 1.0);
    const double f = 0.5 / s;
    double v[3];
    v[i] = s * 0.5;
    v[j] = (m[j][i] + m[i][j]) * f;
    v[k] = (m[k][i] + m[i][k]) * f;
    q.w = (m[k][j] - m[j][k]) * f;
    q.x = v[0];
    q.y = v[1];
    q.z = v[2];
    return q;
}

double Normalize(Quaternion& q)
{
    const double length = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    if (length > 1e-5) {
        q.w /= length;
        q.x /= length;
        q.y /= length;
        q.z /= length;
    } else {
        q = Quaternion();
    }
    return length;
}

Quaternion Multiply(const Quaternion& a, const Quaternion& b)
{
    return Quaternion(a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z,
                      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                      a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                      a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w);
}

Quaternion Inverse(const Quaternion& q)
{
    const double n = q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z;
    // Written as a negation so that a NaN length also returns the zero quaternion.
    if (!(n > 0.0))
        return Quaternion();
    return Quaternion(q.w / n, -q.x / n, -q.y / n, -q.z / n);
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, double t)
{
    double d = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
    // Rounding can push the dot product of unit quaternions just past 1, where acos would return
    // NaN.
    d = std::max(-1.0, std::min(1.0, d));
    // q and -q are the same rotation, so a negative dot product flips b's weight to take the
    // shorter way round.
    const double sign = d >= 0.0 ? 1.0 : -1.0;
    const double theta = std::acos(std::fabs(d));
    double wa = 1.0 - t;
    double wb = t;
    // Near zero the sine division is unstable, so the linear weights stay.
    if (std::fabs(theta) >= 1e-5) {
        const double sinTheta = std::sin(theta);
        wa = std::sin((1.0 - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    wb *= sign;
    return Quaternion(a.w * wa + b.w * wb, a.x * wa + b.x * wb, a.y * wa + b.y * wb,
                      a.z * wa + b.z * wb);
}

// Gives v.x * row 0 + v.y * row 1 + v.z * row 2, so for an orientation (1, 0, 0) becomes the
// forward vector.
Vector3 Rotate(const Quaternion& q, const Vector3& v)
{
    const Matrix3 m = ToMatrix(q);
    return Vector3(m.m[0][0] * v.x + m.m[1][0] * v.y + m.m[2][0] * v.z,
                   m.m[0][1] * v.x + m.m[1][1] * v.y + m.m[2][1] * v.z,
                   m.m[0][2] * v.x + m.m[1][2] * v.y + m.m[2][2] * v.z);
}

Quaternion RotationArc(const Vector3& a, const Vector3& b)
{
    Vector3 h = a + b;
    h.Normalize();
    // The half vector lies at half the angle from a, so the dot product is the cosine and the
    // cross product the axis times the sine of the half angle. For x onto y this gives (0.707, 0,
    // 0, -0.707).
    const double w = h.Dot(a);
    if (w != 0.0) {
        const Vector3 axis = h.Cross(a);
        return Quaternion(w, axis.x, axis.y, axis.z);
    }
    // Opposite vectors leave the axis open, so one perpendicular to a is built. Dropping the
    // smaller of x and y keeps n at 0.707 or more for a unit a.
    if (std::fabs(a.x) >= std::fabs(a.y)) {
        const double n = std::sqrt(a.x * a.x + a.z * a.z);
        return Quaternion(0.0, -a.z / n, 0.0, a.x / n);
    }
    const double n = std::sqrt(a.y * a.y + a.z * a.z);
    return Quaternion(0.0, 0.0, a.z / n, -a.y / n);
}

// The rows must be orthonormal with right = forward x up; a mirrored set is no rotation and has no
// quaternion.
Quaternion FromRows(const Vector3& forward, const Vector3& up, const Vector3& right)
{
    Matrix3 m;
    const Vector3* rows[3] = {&forward, &up, &right};
    for (int r = 0; r < 3; ++r) {
        m.m[r][0] = rows[r]->x;
        m.m[r][1] = rows[r]->y;
        m.m[r][2] = rows[r]->z;
    }
    Quaternion q = FromMatrix(m);
    Normalize(q);
    return q;
}

// up need not be perpendicular to view or of unit length, but must not be parallel to it, since
// the cross product then gives no right direction.
Quaternion FrameOrientation(const Vector3& view, const Vector3& up)
{
    Vector3 f = view;
    f.Normalize();
    Vector3 r = f.Cross(up);
    r.Normalize();
    Vector3 u = r.Cross(f);
    u.Normalize();
    return FromRows(f, u, r);
}

Vector3 MatrixRow(const Matrix3& m, int row)
{
    return Vector3(m.m[row][0], m.m[row][1], m.m[row][2]);
}

} // namespace Gyrant
