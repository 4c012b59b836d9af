#include "CulvertModelData.h"

#include "RecordDom.h"

namespace solvane {

CulvertModelData::~CulvertModelData() = default;

double CulvertModelData::slope() const
{
    return Length > 0.0 ? (InletInvert - OutletInvert) / Length : 0.0;
}

void CulvertModelData::toDom(kvon::Dom& target) const
{
    target["DataUnit"] = DataUnit;
    target["Shape"] = Shape;
    target["Material"] = Material;
    target["EntranceType"] = EntranceType;
    target["BarrelCount"] = BarrelCount;
    target["Rise"] = Rise;
    target["Span"] = Span;
    target["Length"] = Length;
    target["InletInvert"] = InletInvert;
    target["OutletInvert"] = OutletInvert;
    target["ManningN"] = ManningN;
    target["RoadCrestHeight"] = RoadCrestHeight;
}

bool CulvertModelData::fromDom(const kvon::Dom& source)
{
    return readInt(source, "DataUnit", DataUnit) && readInt(source, "Shape", Shape)
        && readInt(source, "Material", Material) && readInt(source, "EntranceType", EntranceType)
        && readInt(source, "BarrelCount", BarrelCount) && readDouble(source, "Rise", Rise)
        && readDouble(source, "Span", Span) && readDouble(source, "Length", Length)
        && readDouble(source, "InletInvert", InletInvert) && readDouble(source, "OutletInvert", OutletInvert)
        && readDouble(source, "ManningN", ManningN) && readDouble(source, "RoadCrestHeight", RoadCrestHeight);
}

} // namespace solvane
