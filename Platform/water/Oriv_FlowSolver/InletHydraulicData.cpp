#include "InletHydraulicData.h"

#include "GutterHydraulicData.h"
#include "RecordDom.h"

namespace solvane {

InletHydraulicData::InletHydraulicData()
    : GutterHydraulicIn(std::make_shared<GutterHydraulicData>())
    , GutterHydraulicOut(std::make_shared<GutterHydraulicData>())
{
}

InletHydraulicData::~InletHydraulicData() = default;

void InletHydraulicData::toDom(kvon::Dom& target) const
{
    GutterHydraulicIn->toDom(target["GutterHydraulicIn"]);
    GutterHydraulicOut->toDom(target["GutterHydraulicOut"]);
    target["EoEx"] = EoEx;
    target["InterceptedFlow"] = InterceptedFlow;
    target["BypassFlow"] = BypassFlow;
    target["ApproachVelocity"] = ApproachVelocity;
    target["SplashoverVelocity"] = SplashoverVelocity;
    target["Efficiency"] = Efficiency;
    target["InletDepth"] = InletDepth;
    target["InletSpread"] = InletSpread;
    target["IsInletWeirControl"] = IsInletWeirControl;
}

bool InletHydraulicData::fromDom(const kvon::Dom& source)
{
    if (!source.has("GutterHydraulicIn") || !GutterHydraulicIn->fromDom(source["GutterHydraulicIn"]))
        return false;
    if (!source.has("GutterHydraulicOut") || !GutterHydraulicOut->fromDom(source["GutterHydraulicOut"]))
        return false;
    return readDouble(source, "EoEx", EoEx)
        && readDouble(source, "InterceptedFlow", InterceptedFlow)
        && readDouble(source, "BypassFlow", BypassFlow)
        && readDouble(source, "ApproachVelocity", ApproachVelocity)
        && readDouble(source, "SplashoverVelocity", SplashoverVelocity)
        && readDouble(source, "Efficiency", Efficiency)
        && readDouble(source, "InletDepth", InletDepth)
        && readDouble(source, "InletSpread", InletSpread)
        && readBool(source, "IsInletWeirControl", IsInletWeirControl);
}

void InletHydraulicData::setValues(double eoEx, double interceptedFlow, double bypassFlow,
                                   double approachVelocity, double splashoverVelocity,
                                   double efficiency, double inletDepth, double inletSpread,
                                   bool isInletWeirControl)
{
    EoEx = eoEx;
    InterceptedFlow = interceptedFlow;
    BypassFlow = bypassFlow;
    ApproachVelocity = approachVelocity;
    SplashoverVelocity = splashoverVelocity;
    Efficiency = efficiency;
    InletDepth = inletDepth;
    InletSpread = inletSpread;
    IsInletWeirControl = isInletWeirControl;
}

} // namespace solvane
