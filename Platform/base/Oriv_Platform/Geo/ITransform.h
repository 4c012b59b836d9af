#pragma once

// A transformation of coordinates, applied in place. Implementations say
// which coordinates they take and give; the caller's values are left as they
// were for every point that fails.

#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Vec.h>

#include <cstddef>
#include <functional>

namespace kvon {

class GeometryBuffer;

class ITransform {
public:
    virtual ~ITransform();

    bool Transform(Vec3d& point) const;
    // x and y; z is taken as 0 and not returned.
    bool Transform(Vec2d& point) const;
    // The box of the transformed box (its edges sampled, since straight edges
    // need not stay straight). False, box unchanged, for an empty box or when
    // no sample could be transformed.
    bool Transform(BBox2d& box) const;
    // Every point; a 2-D buffer keeps z at 0.
    bool Transform(GeometryBuffer& geometry) const;

    // `count` points in place; `z` may be null (then z counts as 0). False
    // when any point failed; failed points keep their values.
    virtual bool TransformPoints(double* x, double* y, double* z, size_t count) const = 0;

protected:
    // Runs `point` on each point with finite coordinates (z 0 without `z`);
    // a point that is not finite or that `point` refuses keeps its values and
    // makes the result false.
    static bool TransformEachPoint(double* x, double* y, double* z, size_t count,
                                   const std::function<bool(Vec3d&)>& point);
    // The default samples each edge at 21 points.
    virtual bool TransformBox(BBox2d& box) const;
};

} // namespace kvon
