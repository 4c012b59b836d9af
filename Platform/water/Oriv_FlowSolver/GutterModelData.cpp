#include "GutterModelData.h"

#include "RecordDom.h"

namespace solvane {

GutterModelData::~GutterModelData() = default;

void GutterModelData::toDom(kvon::Dom& target) const
{
    target["LongitudinalSlope"] = LongitudinalSlope;
    target["CrossSlopeX"] = CrossSlopeX;
    target["CrossSlopeW"] = CrossSlopeW;
    target["GutterWidth"] = GutterWidth;
    target["ManningCoefficient"] = ManningCoefficient;
}

bool GutterModelData::fromDom(const kvon::Dom& source)
{
    return readDouble(source, "LongitudinalSlope", LongitudinalSlope)
        && readDouble(source, "CrossSlopeX", CrossSlopeX)
        && readDouble(source, "CrossSlopeW", CrossSlopeW)
        && readDouble(source, "GutterWidth", GutterWidth)
        && readDouble(source, "ManningCoefficient", ManningCoefficient);
}

} // namespace solvane
