#pragma once

// The inner surface of a detention basin: the outline at the berm
// elevation, inside slopes at a run per rise down to the bottom, and the
// bottom a plane through its low point and its flow point (their z the
// bottom elevations). The bottom's outline is the outline inset by the run
// over the mean depth, so a sloped bottom keeps the slopes near, not exactly
// at, their run.

#include <Oriv_Platform/Math/Vec.h>

#include <memory>

namespace kvon {

class GeometryBuffer;
class TinSurface;

class DrainageBasinGenerator {
public:
    // Null when the outline is no polygon, the slope or depth is not above 0,
    // or the slopes meet before they reach the bottom. `extra` is unused.
    static std::shared_ptr<TinSurface> CreateBasinInnerSurface(const GeometryBuffer& outline, double bermElevation,
                                                               double insideSlopeRun, const Vec3d& lowPoint,
                                                               const Vec3d& flowPoint,
                                                               const GeometryBuffer* extra = nullptr);
};

} // namespace kvon
