#pragma once

// Small numeric functions on 4 x 4 float matrices (column by column, the
// element of row r and column c at 4c + r), 3-D vectors and 3-D boxes.

#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Mat.h>
#include <Oriv_Platform/Math/Vec.h>

#include <ostream>

namespace kvon {

// first x second: second applies first to a point.
Mat4f multiplyMatrix4f(const Mat4f& first, const Mat4f& second);
// (x, y, z, 1) through the matrix, then divided by the fourth component.
Vec<3, float> transformPoint4f(const Mat4f& matrix, const Vec<3, float>& point);
// Right-handed rotation by the angle (radians) about the axis through the
// point; the identity for an angle of 0 or not a number.
Mat4f rotationMatrix4f(float angle, const Vec<3, float>& axis, const Vec<3, float>& point);
// The box grows to hold the point.
void growBox3d(BBox3d& box, const Vec<3, double>& point);
// "x, y, z" in the stream's number format.
std::wostream& writeVec3d(std::wostream& stream, double x, double y, double z);

} // namespace kvon
