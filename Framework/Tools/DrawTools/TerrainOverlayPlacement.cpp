#include "TerrainOverlayPlacement.h"

#include <cmath>
#include <utility>

namespace kvon {
namespace TerrainOverlayPlacement {

PlanMatrix threePointMap(const Vec2f& p0, const Vec2f& p1, const Vec2f& p2)
{
    const float x0 = p0.x, y0 = p0.y, x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y;
    const float g = 1.0f / ((x2 - x0) * (y0 - y1) - (x1 - x0) * (y0 - y2));
    const float h = (x1 - x2) * g;
    const float l = ((y0 - y1) * h + 1.0f) / (x1 - x0);
    const float g2 = (x0 - x2) * g;
    const float m = (y0 - y2) * g2 / (x2 - x0);
    PlanMatrix r;
    r(0, 0) = m;
    r(0, 1) = l;
    r(0, 2) = 0.0f;
    r(1, 0) = g2;
    r(1, 1) = h;
    r(1, 2) = 0.0f;
    r(2, 0) = -x0 * m - y0 * g2;
    r(2, 1) = -x0 * l - y0 * h;
    r(2, 2) = 1.0f;
    return r;
}

PlanMatrix twoPointMap(const Vec2f& p0, const Vec2f& p1)
{
    const float a = p0.x, c = p0.y, b = p1.x, d = p1.y;
    PlanMatrix r;
    if (a == b && c == d)
        return r;
    const float e = (c - d + b - a) / ((a - b) * (a - b) + (d - c) * (d - c));
    const float f = ((d - c) * e + 1.0f) / (b - a);
    r(0, 0) = f;
    r(0, 1) = e;
    r(0, 2) = 0.0f;
    r(1, 0) = -e;
    r(1, 1) = f;
    r(1, 2) = 0.0f;
    r(2, 0) = c * e - a * f;
    r(2, 1) = -a * e - c * f;
    r(2, 2) = 1.0f;
    return r;
}

PlanMatrix inverse(const PlanMatrix& m)
{
    double a[3][6];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            a[r][c] = m(r, c);
            a[r][c + 3] = r == c ? 1.0 : 0.0;
        }
    for (int col = 0; col < 3; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 3; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col]))
                pivot = r;
        if (!(std::fabs(a[pivot][col]) > 1e-12) || !std::isfinite(a[pivot][col]))
            return PlanMatrix::zero();
        if (pivot != col)
            for (int c = 0; c < 6; ++c)
                std::swap(a[col][c], a[pivot][c]);
        const double p = a[col][col];
        for (int c = 0; c < 6; ++c)
            a[col][c] /= p;
        for (int r = 0; r < 3; ++r) {
            if (r == col)
                continue;
            const double f = a[r][col];
            for (int c = 0; c < 6; ++c)
                a[r][c] -= f * a[col][c];
        }
    }
    PlanMatrix inv;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            inv(r, c) = float(a[r][c + 3]);
    return inv;
}

PlanMatrix product(const PlanMatrix& a, const PlanMatrix& b)
{
    PlanMatrix r = PlanMatrix::zero();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                r(i, j) += a(i, k) * b(k, j);
    return r;
}

bool isZero(const PlanMatrix& m)
{
    for (int i = 0; i < 9; ++i)
        if (m[i] != 0.0f)
            return false;
    return true;
}

bool isFinite(const PlanMatrix& m)
{
    for (int i = 0; i < 9; ++i)
        if (!std::isfinite(m[i]))
            return false;
    return true;
}

} // namespace TerrainOverlayPlacement
} // namespace kvon
