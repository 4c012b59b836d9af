/*
 * Provides the matrix, box and text helpers for graph code, all free functions that keep no state.
 * The matrices follow the column-vector convention, so a product applies its right-hand factor
 * first, and rotationMatrix4f() relies on this to build a rotation about an arbitrary point.
 */
#include "MatrixFunctions.h"

#include <algorithm>
#include <cmath>

namespace kvon {

namespace {

Mat4f matrixFunctionsTranslation(float x, float y, float z)
{
    // Starts from the identity that Mat4f() gives; elements 12 to 14 are the fourth column, which
    // holds the shift.
    Mat4f t;
    t[12] = x;
    t[13] = y;
    t[14] = z;
    return t;
}

} // namespace

Mat4f multiplyMatrix4f(const Mat4f& first, const Mat4f& second)
{
    Mat4f result;
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += first[4 * k + r] * second[4 * c + k];
            result[4 * c + r] = sum;
        }
    }
    return result;
}

Vec<3, float> transformPoint4f(const Mat4f& matrix, const Vec<3, float>& point)
{
    const float v[4] = {point.x, point.y, point.z, 1.0f};
    float h[4];
    for (int r = 0; r < 4; ++r) {
        h[r] = 0.0f;
        for (int c = 0; c < 4; ++c)
            h[r] += matrix[4 * c + r] * v[c];
    }
    // For a matrix whose last row is 0, 0, 0, 1 the divisor is 1 and changes nothing; it matters
    // for perspective matrices.
    return Vec<3, float>(h[0] / h[3], h[1] / h[3], h[2] / h[3]);
}

Mat4f rotationMatrix4f(float angle, const Vec<3, float>& axis, const Vec<3, float>& point)
{
    if (angle == 0.0f || std::isnan(angle))
        return Mat4f();
    // The axis may have any length except zero, as it is divided by its length here.
    const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    const float x = axis.x / length;
    const float y = axis.y / length;
    const float z = axis.z / length;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float t = 1.0f - c;
    Mat4f r;
    // Each source line is one column. A quarter turn about z has c = 0, s = 1 and t = 1, so the
    // first column becomes 0, 1, 0: the x axis turns onto y.
    const float values[16] = {c + x * x * t,     x * y * t + z * s, x * z * t - y * s, 0.0f,
                              x * y * t - z * s, c + y * y * t,     y * z * t + x * s, 0.0f,
                              x * z * t + y * s, y * z * t - x * s, c + z * z * t,     0.0f,
                              0.0f,              0.0f,              0.0f,              1.0f};
    std::copy(values, values + 16, r.data());
    if (point.x == 0.0f && point.y == 0.0f && point.z == 0.0f)
        return r;
    // Read from right to left: the point moves to the origin, the rotation is applied, and the
    // point moves back.
    return multiplyMatrix4f(multiplyMatrix4f(matrixFunctionsTranslation(point.x, point.y, point.z), r),
                            matrixFunctionsTranslation(-point.x, -point.y, -point.z));
}

void growBox3d(BBox3d& box, const Vec<3, double>& point)
{
    for (int i = 0; i < 3; ++i) {
        // The box value stands first on purpose: with a NaN coordinate the comparison is false and
        // std::min and std::max return their first argument, so the box stays as it was.
        box.min[i] = std::min(box.min[i], point[i]);
        box.max[i] = std::max(box.max[i], point[i]);
    }
}

std::wostream& writeVec3d(std::wostream& stream, double x, double y, double z)
{
    return stream << x << L", " << y << L", " << z;
}

} // namespace kvon
