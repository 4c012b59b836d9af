#pragma once

// Points sampled along a line in plan, as the terrain and profile
// computations take and answer them. A sample carries its point and three
// values and a flag after it; callers that build a line set them to 0, 0,
// 1 and true. An answered profile puts each point's station (the distance
// along the line in plan from its first point) in `station`.

#include <Oriv_Platform/Math/Vec.h>

#include <cstddef>
#include <vector>

namespace kvon {

struct SamplePointData {
    struct Sample {
        Vec3d point;
        double station = 0.0;
        double offset = 0.0;
        double weight = 1.0;
        bool isSet = true;
    };

    std::vector<Sample> samples;

    void addPoint(const Vec3d& point) { samples.push_back(Sample{point, 0.0, 0.0, 1.0, true}); }
    size_t size() const { return samples.size(); }
    bool empty() const { return samples.empty(); }
    void clear() { samples.clear(); }
};

} // namespace kvon
