#pragma once

// The hydraulic state of one inlet for one inflow: flows in ft³/s,
// velocities in ft/s, depth and spread in feet. A SplashoverVelocity above
// 0 before the analysis is taken as given; otherwise the engine computes it.

#include <memory>

namespace kvon {
class Dom;
}

namespace solvane {

class GutterHydraulicData;

class InletHydraulicData {
public:
    InletHydraulicData();
    virtual ~InletHydraulicData();
    virtual void toDom(kvon::Dom& target) const;
    virtual bool fromDom(const kvon::Dom& source);
    // Every number and the flag; the two gutters stay as they are.
    virtual void setValues(double eoEx, double interceptedFlow, double bypassFlow,
                           double approachVelocity, double splashoverVelocity, double efficiency,
                           double inletDepth, double inletSpread, bool isInletWeirControl);

    std::shared_ptr<GutterHydraulicData> GutterHydraulicIn;
    std::shared_ptr<GutterHydraulicData> GutterHydraulicOut;
    double EoEx = 0.0;
    double InterceptedFlow = 0.0;
    double BypassFlow = 0.0;
    double ApproachVelocity = 0.0;
    double SplashoverVelocity = 0.0;
    double Efficiency = 0.0;
    double InletDepth = 0.0;
    double InletSpread = 0.0;
    bool IsInletWeirControl = false;
};

} // namespace solvane
