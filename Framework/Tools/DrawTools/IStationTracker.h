#pragma once

// What a station tracker gizmo asks of the road tool that owns it: the
// road's geometry at a station and whether a chosen station is taken.

#include <Oriv_Platform/Math/Mat.h>
#include <Oriv_Platform/Math/Vec.h>

namespace kvon {

class IStationTracker {
public:
    // The owner's own record, handed back on every call.
    struct ItemData {
        virtual ~ItemData() = default;
    };

    IStationTracker() = default;
    IStationTracker(const IStationTracker&) = default;
    IStationTracker& operator=(const IStationTracker&) = default;
    virtual ~IStationTracker() = default;

    // True when the station is taken.
    virtual bool onStationChosen(ItemData* item, double station) = 0;
    virtual bool onTrackingStarted(ItemData* item) = 0;
    // The two ends of the line across the cross-section at the station, in
    // the cross-section's frame (x across the road).
    virtual bool getStationExtents(ItemData* item, const Vec2d& point, double station, Vec3f& first,
                                   Vec3f& second) = 0;
    // Corrects the station for a local plan point and gives the transform
    // from the cross-section's frame to local coordinates, the scale and
    // offset folded in; false when the point has no place on the road.
    virtual bool getStationTransformAtPoint(ItemData* item, const Vec2d& point, Mat4f& transform, double& station,
                                            Vec3f scale, Vec3f offset) = 0;
};

} // namespace kvon
