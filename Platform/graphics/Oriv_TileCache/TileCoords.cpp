#include "TileCoords.h"

#include <algorithm>
#include <cmath>

namespace kvon {

namespace {

// Deeper levels would overflow the int columns; generation never goes there.
constexpr int kTileCoordsMaxLevel = 29;

double tileCoordsSize(int level)
{
    return 180.0 / std::ldexp(1.0, level);
}

// The column/row range [lo, hi] of `level` touched by [min, max] along one
// axis that starts at `origin` and holds `count` tiles; false when outside.
bool tileCoordsRange(double min, double max, double origin, int64_t count, double size, int64_t& lo,
                     int64_t& hi)
{
    const double limit = origin + double(count) * size;
    if (max < origin || min > limit)
        return false;
    lo = int64_t(std::floor((std::max(min, origin) - origin) / size));
    hi = int64_t(std::floor((std::min(max, limit) - origin) / size));
    // A box edge on a tile border touches the tile on both sides.
    const double loEdge = origin + double(lo) * size;
    if (lo > 0 && min <= loEdge)
        --lo;
    lo = std::clamp<int64_t>(lo, 0, count - 1);
    hi = std::clamp<int64_t>(hi, 0, count - 1);
    return lo <= hi;
}

} // namespace

bool TileCoords::isValid() const
{
    if (level < 0 || level > kTileCoordsMaxLevel)
        return false;
    const int64_t rows = int64_t(1) << level;
    return x >= 0 && y >= 0 && x < 2 * rows && y < rows;
}

BBox2d TileCoords::llRegion() const
{
    const double size = tileCoordsSize(level);
    return BBox2d(Vec2d(-180.0 + x * size, -90.0 + y * size), Vec2d(-180.0 + (x + 1) * size, -90.0 + (y + 1) * size));
}

uint64_t TileCoords::CountCovering(const BBox2d& llBox, int level)
{
    if (llBox.isEmpty() || level < 0 || level > kTileCoordsMaxLevel)
        return 0;
    const int64_t rows = int64_t(1) << level;
    const double size = tileCoordsSize(level);
    int64_t x0, x1, y0, y1;
    if (!tileCoordsRange(llBox.min[0], llBox.max[0], -180.0, 2 * rows, size, x0, x1)
        || !tileCoordsRange(llBox.min[1], llBox.max[1], -90.0, rows, size, y0, y1))
        return 0;
    return uint64_t(x1 - x0 + 1) * uint64_t(y1 - y0 + 1);
}

std::vector<TileCoords> TileCoords::Covering(const BBox2d& llBox, int level)
{
    std::vector<TileCoords> result;
    if (llBox.isEmpty() || level < 0 || level > kTileCoordsMaxLevel)
        return result;
    const int64_t rows = int64_t(1) << level;
    const double size = tileCoordsSize(level);
    int64_t x0, x1, y0, y1;
    if (!tileCoordsRange(llBox.min[0], llBox.max[0], -180.0, 2 * rows, size, x0, x1)
        || !tileCoordsRange(llBox.min[1], llBox.max[1], -90.0, rows, size, y0, y1))
        return result;
    result.reserve(size_t((x1 - x0 + 1) * (y1 - y0 + 1)));
    for (int64_t y = y0; y <= y1; ++y)
        for (int64_t x = x0; x <= x1; ++x)
            result.emplace_back(level, int(x), int(y));
    return result;
}

} // namespace kvon
