#pragma once

// What a grading boundary grip needs of its boundary: the path it slides
// along and, at a place on it, the matching point on the grading's outer
// edge (to draw the grip across the grading).

#include <Framework/Tools/DrawTools/DesignGeometry/IComponentRangeGrip.h>

namespace kvon {

class IGradingBoundaryProvider {
public:
    IGradingBoundaryProvider() = default;
    IGradingBoundaryProvider(const IGradingBoundaryProvider&) = default;
    IGradingBoundaryProvider& operator=(const IGradingBoundaryProvider&) = default;
    virtual ~IGradingBoundaryProvider() = default;

    // Owned by the provider.
    virtual IComponentRangeGrip* getMovePath() = 0;
    virtual bool getBoundaryPoints(const IComponentRangeGrip::PathLocationData& location, Vec3d& pathPoint,
                                   Vec3d& boundaryPoint) const = 0;
};

} // namespace kvon
