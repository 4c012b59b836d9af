#pragma once

// The flow through a culvert and what the analysis makes of it, in the
// units of the culvert's DataUnit (ft and ft³/s, or m and m³/s). Inputs:
// DesignFlow (all barrels), TailwaterType, TailwaterElevation (type 5) and
// TailwaterDepth above the outlet invert (type 4, the stream's normal depth,
// which the caller computes from the ground). The rest are results.

#include "CulvertTypes.h"

#include <cstdint>

namespace kvon {
class Dom;
}

namespace solvane {

class CulvertHydrologyData {
public:
    virtual ~CulvertHydrologyData();
    virtual void toDom(kvon::Dom& target) const;
    virtual bool fromDom(const kvon::Dom& source);
    void clearResults();

    double DesignFlow = 0.0;
    int32_t TailwaterType = CulvertTailwaterMeanCriticalAndRise;
    double TailwaterElevation = 0.0;
    double TailwaterDepth = 0.0;

    double BarrelFlow = 0.0;
    double CriticalDepth = 0.0;
    double NormalDepth = 0.0;
    double Tailwater = 0.0; // the depth the outlet control used
    double FullVelocity = 0.0;
    double HeadLoss = 0.0;
    double OutletHydraulicDepth = 0.0; // ho
    int32_t InletFlowType = CulvertInletFlowNone;
    double InletHeadwater = 0.0;
    double OutletHeadwater = 0.0;
    double Headwater = 0.0;
    double HeadwaterElevation = 0.0;
    int32_t ControlType = CulvertControlNone;
    double OutletVelocity = 0.0;
    double NormalDepthVelocity = 0.0;
};

} // namespace solvane
