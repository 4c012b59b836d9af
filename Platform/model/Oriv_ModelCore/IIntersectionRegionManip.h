#pragma once

// Changes the regions (curb-return corners) of an intersection model. The
// changes are made to the model's working state; the model's update
// (`IIntersectionModel::applyUpdate`) stores them. Sides: incoming true is
// the region's arm before it counter-clockwise, false the arm after it.

#include <Oriv_ModelCore/IntersectionRegion.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/Vec.h>

#include <memory>

namespace kvon::ModelCore {

class IIntersectionRegionManip {
public:
    virtual ~IIntersectionRegionManip();

    virtual int regionCount() const = 0;
    // The region's row in the intersection-region table; invalid for none.
    virtual ClassFeatureID regionId(int region) const = 0;
    // The region a caller designated (by selection); -1 when none.
    virtual int designatedRegion() const = 0;
    virtual std::shared_ptr<const IntersectionRegion> region(int region) const = 0;

    // The radius whose curb arc passes through the model point; false when
    // no positive radius does.
    virtual bool radiusThroughPoint(int region, const Vec3d& point, double& radius) const = 0;
    virtual bool setRadius(int region, double radius) = 0;
    // The largest radius the arms leave room for (and the design vehicle
    // allows); false for a region without a curb return.
    virtual bool maxRadius(int region, double& radius) const = 0;

    virtual ClassFeatureID armFeatureId(int region, bool incoming) const = 0;
    // True when the stations of the side's arm grow away from the junction
    // for this side's edits (see the grips' direction rule).
    virtual bool armDirectionFlag(int region, bool incoming) const = 0;

    virtual bool hasWidening(int region, bool incoming) const = 0;
    virtual bool setWideningLengths(int region, bool incoming, double widening, double transition) = 0;
    virtual bool addWidening(int region, bool incoming, int lanes, double widening, double transition) = 0;
    virtual bool setTransitionLength(int region, bool incoming, double transition) = 0;
    virtual bool setWideningLaneCount(int region, bool incoming, int lanes) = 0;
    virtual bool setYieldLineOffset(int region, bool incoming, double offset) = 0;

    virtual bool resetTurningZone(int region, bool keepWidenings, bool force) = 0;
    virtual bool resetWidening(int region, bool incoming, bool force) = 0;
};

} // namespace kvon::ModelCore
