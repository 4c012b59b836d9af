#include "CulvertHydrologyData.h"

#include "RecordDom.h"

namespace solvane {

CulvertHydrologyData::~CulvertHydrologyData() = default;

void CulvertHydrologyData::clearResults()
{
    const CulvertHydrologyData cleared;
    BarrelFlow = cleared.BarrelFlow;
    CriticalDepth = cleared.CriticalDepth;
    NormalDepth = cleared.NormalDepth;
    Tailwater = cleared.Tailwater;
    FullVelocity = cleared.FullVelocity;
    HeadLoss = cleared.HeadLoss;
    OutletHydraulicDepth = cleared.OutletHydraulicDepth;
    InletFlowType = cleared.InletFlowType;
    InletHeadwater = cleared.InletHeadwater;
    OutletHeadwater = cleared.OutletHeadwater;
    Headwater = cleared.Headwater;
    HeadwaterElevation = cleared.HeadwaterElevation;
    ControlType = cleared.ControlType;
    OutletVelocity = cleared.OutletVelocity;
    NormalDepthVelocity = cleared.NormalDepthVelocity;
}

void CulvertHydrologyData::toDom(kvon::Dom& target) const
{
    target["DesignFlow"] = DesignFlow;
    target["TailwaterType"] = TailwaterType;
    target["TailwaterElevation"] = TailwaterElevation;
    target["TailwaterDepth"] = TailwaterDepth;
    target["BarrelFlow"] = BarrelFlow;
    target["CriticalDepth"] = CriticalDepth;
    target["NormalDepth"] = NormalDepth;
    target["Tailwater"] = Tailwater;
    target["FullVelocity"] = FullVelocity;
    target["HeadLoss"] = HeadLoss;
    target["OutletHydraulicDepth"] = OutletHydraulicDepth;
    target["InletFlowType"] = InletFlowType;
    target["InletHeadwater"] = InletHeadwater;
    target["OutletHeadwater"] = OutletHeadwater;
    target["Headwater"] = Headwater;
    target["HeadwaterElevation"] = HeadwaterElevation;
    target["ControlType"] = ControlType;
    target["OutletVelocity"] = OutletVelocity;
    target["NormalDepthVelocity"] = NormalDepthVelocity;
}

bool CulvertHydrologyData::fromDom(const kvon::Dom& source)
{
    // The inputs must be there; results missing read as not analysed.
    if (!(readDouble(source, "DesignFlow", DesignFlow) && readInt(source, "TailwaterType", TailwaterType)))
        return false;
    readDouble(source, "TailwaterElevation", TailwaterElevation);
    readDouble(source, "TailwaterDepth", TailwaterDepth);
    clearResults();
    readDouble(source, "BarrelFlow", BarrelFlow);
    readDouble(source, "CriticalDepth", CriticalDepth);
    readDouble(source, "NormalDepth", NormalDepth);
    readDouble(source, "Tailwater", Tailwater);
    readDouble(source, "FullVelocity", FullVelocity);
    readDouble(source, "HeadLoss", HeadLoss);
    readDouble(source, "OutletHydraulicDepth", OutletHydraulicDepth);
    readInt(source, "InletFlowType", InletFlowType);
    readDouble(source, "InletHeadwater", InletHeadwater);
    readDouble(source, "OutletHeadwater", OutletHeadwater);
    readDouble(source, "Headwater", Headwater);
    readDouble(source, "HeadwaterElevation", HeadwaterElevation);
    readInt(source, "ControlType", ControlType);
    readDouble(source, "OutletVelocity", OutletVelocity);
    readDouble(source, "NormalDepthVelocity", NormalDepthVelocity);
    return true;
}

} // namespace solvane
