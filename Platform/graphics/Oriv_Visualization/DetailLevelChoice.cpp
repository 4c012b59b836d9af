/*
 * Starts from the level drawn last, steps finer while its error is over the allowance, then
 * coarser while the next level's error is well under it.
 */
#include "DetailLevelChoice.h"

#include <algorithm>
#include <cmath>

namespace kvon {

int DetailLevelChoice::Choose(const std::vector<MeshDetailLevel>& levels, const BBox3d& bounds, const Vec3d& eye,
                              double pixelsPerUnit, double allowedPixels, int drawn)
{
    if (levels.empty())
        return 0;
    // The error seen from the eye at the tile's nearest point.
    double squared = 0.0;
    for (int a = 0; a < 3; ++a) {
        const double d = std::max({bounds.min[a] - eye[a], 0.0, eye[a] - bounds.max[a]});
        squared += d * d;
    }
    const double scale = pixelsPerUnit / std::max(std::sqrt(squared), 1e-9);
    const auto pixels = [&](int level) { return level == 0 ? 0.0 : levels[size_t(level) - 1].error * scale; };
    int level = std::clamp(drawn, 0, int(levels.size()));
    while (level > 0 && pixels(level) > allowedPixels)
        --level;
    // With 10 pixels allowed, the next level is taken only below 7; one at 8 stays if already
    // drawn but is not newly chosen.
    while (level < int(levels.size()) && pixels(level + 1) < allowedPixels * CoarserBelow)
        ++level;
    return level;
}

} // namespace kvon
