#pragma once

// Orientations as quaternions. An orientation is the quaternion of the 3x3
// rotation matrix whose rows are the camera's forward, up and right unit
// vectors; shots and paths depend on exactly these conventions.

#include <GyrantUI/GyrantOriv/Core/CameraParameters.h>

namespace Gyrant {

// Row-major, m[row][column].
struct Matrix3 {
    double m[3][3] = {{0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}};
};

// w is the scalar part; a default quaternion is all zero.
struct Quaternion {
    double w = 0.0, x = 0.0, y = 0.0, z = 0.0;
    Quaternion() = default;
    Quaternion(double w_, double x_, double y_, double z_) : w(w_), x(x_), y(y_), z(z_) {}
};

// For an orientation from FromMatrix of rows (forward, up, right), rows 0,
// 1 and 2 of the result are forward, up and right again.
Matrix3 ToMatrix(const Quaternion& q);
// The quaternion of a rotation matrix, not normalised.
Quaternion FromMatrix(const Matrix3& matrix);
// Unit length in place, or the zero quaternion when not longer than 1e-5.
// Returns the length it had.
double Normalize(Quaternion& q);
// Hamilton product a * b: ToMatrix(a * b) = ToMatrix(a) * ToMatrix(b).
Quaternion Multiply(const Quaternion& a, const Quaternion& b);
// The zero quaternion for the zero quaternion.
Quaternion Inverse(const Quaternion& q);
// Along the shorter arc; not renormalised.
Quaternion Slerp(const Quaternion& a, const Quaternion& b, double t);

// The transposed rotation matrix times v: for (cos(a/2), n sin(a/2)) with a
// unit n this turns v by a clockwise about n, seen from the tip of n.
Vector3 Rotate(const Quaternion& q, const Vector3& v);
// The rotation taking unit a onto unit b; a half turn for opposite vectors.
Quaternion RotationArc(const Vector3& a, const Vector3& b);
// The normalised orientation of the rows (forward, up, right).
Quaternion FromRows(const Vector3& forward, const Vector3& up, const Vector3& right);
// The orientation of a camera-like frame: rows unit view, up made
// orthogonal to it, right = view x up.
Quaternion FrameOrientation(const Vector3& view, const Vector3& up);
Vector3 MatrixRow(const Matrix3& m, int row);

} // namespace Gyrant
