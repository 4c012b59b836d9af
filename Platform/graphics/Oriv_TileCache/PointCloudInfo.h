#pragma once

namespace kvon {

// What the tile generator needs to know of a point cloud without opening it:
// its extents (minimum and maximum corners, model coordinates).
struct PointCloudInfo {
    double min[3] = {0.0, 0.0, 0.0};
    double max[3] = {0.0, 0.0, 0.0};
};

} // namespace kvon
