#include <UIPlatform/API/CoordUtils.h>

#include <algorithm>
#include <cmath>

namespace kvon {
namespace uiplatform {
namespace coordinates {

namespace {

// Signed gap along one axis between [aMin, aMax] and [bMin, bMax]; 0 on overlap.
long long coordAxisGap(long long aMin, long long aMax, long long bMin, long long bMax)
{
    if (aMax < bMin)
        return bMin - aMax;
    if (aMin > bMax)
        return aMin - bMax;
    return 0;
}

long long coordPointGap(long long min, long long max, long long p)
{
    if (p <= min)
        return min - p;
    if (p < max)
        return 0;
    return p - max;
}

long long coordClamp(long long v, long long lo, long long hi)
{
    // Not std::clamp: a box whose bounds are reversed must not be undefined.
    return std::max(lo, std::min(v, hi));
}

} // namespace

BBox<2, int> CoordUtils::ToBBox2i32(const QRect& rect)
{
    return BBox<2, int>(Vec<2, int>(rect.left(), rect.top()),
                        Vec<2, int>(rect.left() + rect.width(), rect.top() + rect.height()));
}

double CoordUtils::OverlapArea(const BBox<2, int>& a, const BBox<2, int>& b)
{
    const long long w = std::max<long long>(
        0, static_cast<long long>(std::min(a.max.x, b.max.x)) - std::max(a.min.x, b.min.x));
    const long long h = std::max<long long>(
        0, static_cast<long long>(std::min(a.max.y, b.max.y)) - std::max(a.min.y, b.min.y));
    return static_cast<double>(w) * static_cast<double>(h);
}

double CoordUtils::SquaredDistance(const BBox<2, int>& a, const BBox<2, int>& b)
{
    const double dx = static_cast<double>(coordAxisGap(a.min.x, a.max.x, b.min.x, b.max.x));
    const double dy = static_cast<double>(coordAxisGap(a.min.y, a.max.y, b.min.y, b.max.y));
    return dx * dx + dy * dy;
}

double CoordUtils::SquaredDistance(const BBox<2, int>& box, const Vec<2, int>& point)
{
    const double dx = static_cast<double>(coordPointGap(box.min.x, box.max.x, point.x));
    const double dy = static_cast<double>(coordPointGap(box.min.y, box.max.y, point.y));
    return dx * dx + dy * dy;
}

double CoordUtils::Distance(const BBox<2, int>& a, const BBox<2, int>& b)
{
    return std::sqrt(SquaredDistance(a, b));
}

double CoordUtils::Distance(const BBox<2, int>& box, const Vec<2, int>& point)
{
    return std::sqrt(SquaredDistance(box, point));
}

BBox<2, int> CoordUtils::MoveBoxIntoBox(const BBox<2, int>& box, const BBox<2, int>& bounds)
{
    BBox<2, int> result;
    for (int i = 0; i < 2; ++i) {
        const long long size = static_cast<long long>(box.max[i]) - box.min[i];
        const long long newMax = coordClamp(box.max[i], bounds.min[i], bounds.max[i]);
        const long long newMin = coordClamp(newMax - size, bounds.min[i], bounds.max[i]);
        result.min[i] = static_cast<int>(newMin);
        result.max[i] = static_cast<int>(newMin + size);
    }
    return result;
}

Vec<2, int> CoordUtils::MovePointIntoBox(const Vec<2, int>& point, const BBox<2, int>& box)
{
    return Vec<2, int>(static_cast<int>(coordClamp(point.x, box.min.x, box.max.x)),
                       static_cast<int>(coordClamp(point.y, box.min.y, box.max.y)));
}

BBox<2, int> CoordUtils::SnapBoxToInsideOfBox(const BBox<2, int>& box, const BBox<2, int>& bounds,
                                              unsigned thresholdX, unsigned thresholdY)
{
    BBox<2, int> result = box;
    const unsigned thresholds[2] = {thresholdX, thresholdY};
    for (int i = 0; i < 2; ++i) {
        const long long toFar = static_cast<long long>(bounds.max[i]) - box.max[i];
        const long long toNear = static_cast<long long>(bounds.min[i]) - box.min[i];
        const long long shift = std::llabs(toFar) < std::llabs(toNear) ? toFar : toNear;
        if (std::llabs(shift) > static_cast<long long>(thresholds[i]))
            continue;
        result.min[i] = static_cast<int>(box.min[i] + shift);
        result.max[i] = static_cast<int>(box.max[i] + shift);
    }
    return result;
}

} // namespace coordinates
} // namespace uiplatform
} // namespace kvon
