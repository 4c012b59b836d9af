#include "GradingData.h"

#include <Oriv_Platform/RoadComponentFeaturePartID.h>

namespace kvon {

RoadSideGradingType GradingData::getTypeByFeaturePartID(const int64_t& partID)
{
    int kind = 0;
    int64_t value = 0;
    int region = 0;
    decodeRoadComponentFeaturePartID(partID, kind, value, region);
    switch (kind) {
    case 1:
        return RoadSideGrading_SideA;
    case 2:
        return RoadSideGrading_SideB;
    default:
        return RoadSideGrading_None;
    }
}

} // namespace kvon
