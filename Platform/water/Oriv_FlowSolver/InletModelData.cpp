#include "InletModelData.h"

#include "GutterModelData.h"
#include "RecordDom.h"

namespace solvane {

InletModelData::InletModelData()
    : GutterModel(std::make_shared<GutterModelData>())
{
}

InletModelData::~InletModelData() = default;

void InletModelData::toDom(kvon::Dom& target) const
{
    GutterModel->toDom(target["GutterModelData"]);
    target["InletLocation"] = InletLocation;
    target["InletType"] = InletType;
    target["GrateType"] = GrateType;
    target["GrateWidth"] = GrateWidth;
    target["GrateLength"] = GrateLength;
    target["GrateOpeningArea"] = GrateOpeningArea;
    target["CurbOpeningLength"] = CurbOpeningLength;
    target["CurbThroatHeight"] = CurbThroatHeight;
    target["LocalDepression"] = LocalDepression;
}

bool InletModelData::fromDom(const kvon::Dom& source)
{
    if (!source.has("GutterModelData") || !GutterModel->fromDom(source["GutterModelData"]))
        return false;
    // The reading order differs from the writing order on purpose: the
    // opening area comes after the curb values here.
    return readInt(source, "InletLocation", InletLocation)
        && readInt(source, "InletType", InletType)
        && readInt(source, "GrateType", GrateType)
        && readDouble(source, "GrateWidth", GrateWidth)
        && readDouble(source, "GrateLength", GrateLength)
        && readDouble(source, "CurbOpeningLength", CurbOpeningLength)
        && readDouble(source, "CurbThroatHeight", CurbThroatHeight)
        && readDouble(source, "GrateOpeningArea", GrateOpeningArea)
        && readDouble(source, "LocalDepression", LocalDepression);
}

} // namespace solvane
