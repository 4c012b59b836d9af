#pragma once

// Changes the arms of an intersection model: their centre-turn lanes and
// lane markings. As with the regions, the model's update stores the change.

#include <Oriv_ModelCore/JunctionArmID.h>

namespace kvon::ModelCore {

class IIntersectionArmManip {
public:
    virtual ~IIntersectionArmManip();

    virtual bool setCenterTurnLanes(const JunctionArmID& arm, int count, double widening, double transition) = 0;
    virtual bool setCenterTurnTransitionLength(const JunctionArmID& arm, double transition) = 0;
    virtual bool setCenterTurnLaneCount(const JunctionArmID& arm, int count) = 0;
    virtual int centerTurnLaneCount(const JunctionArmID& arm) const = 0;
    virtual bool resetLaneMarkings(const JunctionArmID& arm, bool a, bool b, bool c) = 0;
    virtual bool resetCenterTurnLane(const JunctionArmID& arm) = 0;
};

} // namespace kvon::ModelCore
