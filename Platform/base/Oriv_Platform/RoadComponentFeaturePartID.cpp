#include "RoadComponentFeaturePartID.h"

namespace kvon {

namespace {
constexpr int64_t kRcfpValueMask = (int64_t(1) << 48) - 1;
constexpr int kRcfpRegionShift = 48;
constexpr int kRcfpKindShift = 56;
} // namespace

int64_t encodeRoadComponentFeaturePartID(int kind, int64_t value, int region)
{
    return RoadComponentFeaturePartFlag | (int64_t(kind & 0x3F) << kRcfpKindShift)
           | (int64_t(region & 0xFF) << kRcfpRegionShift) | (value & kRcfpValueMask);
}

bool decodeRoadComponentFeaturePartID(int64_t partID, int& kind, int64_t& value, int& region)
{
    kind = 0;
    value = 0;
    region = 0;
    if (partID <= 0)
        return false;
    kind = int((partID >> kRcfpKindShift) & 0x3F);
    region = int((partID >> kRcfpRegionShift) & 0xFF);
    value = partID & kRcfpValueMask;
    return true;
}

int64_t removeFlagOnRoadComponentFeaturePartID(int64_t partID)
{
    if (partID <= 0)
        return partID;
    return partID & ~RoadComponentFeaturePartFlag;
}

} // namespace kvon
