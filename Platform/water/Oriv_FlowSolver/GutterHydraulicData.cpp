#include "GutterHydraulicData.h"

#include "RecordDom.h"

namespace solvane {

GutterHydraulicData::~GutterHydraulicData() = default;

void GutterHydraulicData::toDom(kvon::Dom& target) const
{
    target["DesignFlow"] = DesignFlow;
    target["GutterSpread"] = GutterSpread;
    target["GutterDepth"] = GutterDepth;
    target["GutterVelocity"] = GutterVelocity;
    target["GutterArea"] = GutterArea;
    target["Eo"] = Eo;
}

bool GutterHydraulicData::fromDom(const kvon::Dom& source)
{
    return readDouble(source, "DesignFlow", DesignFlow)
        && readDouble(source, "GutterSpread", GutterSpread)
        && readDouble(source, "GutterDepth", GutterDepth)
        && readDouble(source, "GutterVelocity", GutterVelocity)
        && readDouble(source, "GutterArea", GutterArea)
        && readDouble(source, "Eo", Eo);
}

void GutterHydraulicData::setValues(double designFlow, double spread, double depth,
                                    double velocity, double flowArea, double eo)
{
    DesignFlow = designFlow;
    GutterSpread = spread;
    GutterDepth = depth;
    GutterVelocity = velocity;
    GutterArea = flowArea;
    Eo = eo;
}

} // namespace solvane
