/*
 * Sets vector components, and rescales a projection by turning the edges of a pixel box into clip
 * coordinates and mapping them to -1 and 1.
 */
#include "RendererGeometry.h"

namespace Gyrant {

Vector3f& SetVector3f(Vector3f& v, float x, float y, float z)
{
    v.x = x;
    v.y = y;
    v.z = z;
    return v;
}

void NarrowProjection(float projection[4][4], int minX, int minY, int maxX, int maxY, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    const float w = float(width), h = float(height);
    const float left = 2.0f * float(minX) / w - 1.0f;
    const float right = 2.0f * float(maxX + 1) / w - 1.0f;
    const float top = 2.0f * (h - float(minY)) / h - 1.0f;
    const float bottom = 2.0f * (h - float(maxY) - 1.0f) / h - 1.0f;
    // An empty box would divide by zero: nothing to narrow to.
    if (right == left || top == bottom)
        return;
    const float sx = 1.0f / (right - left);
    const float sy = 1.0f / (top - bottom);
    // For pixels 0 to 49 of a width of 100, left is -1 and right is 0, so x is scaled by 2 and tx
    // is 1.
    projection[0][0] *= 2.0f * sx;
    projection[1][1] *= 2.0f * sy;
    const float tx = -(right + left) * sx;
    const float ty = -(top + bottom) * sy;
    // These offsets overwrite the matrix's own, so an off-centre projection loses its shift.
    if (projection[3][3] != 0.0f) {
        projection[3][0] = tx;
        projection[3][1] = ty;
    } else {
        projection[2][0] = tx;
        projection[2][1] = ty;
    }
}

} // namespace Gyrant
