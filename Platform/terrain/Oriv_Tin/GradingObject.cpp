/*
 * Packs a face's level and index into one positive integer and unpacks it again, level in the high
 * 24 bits.
 */
#include <Oriv_Tin/GradingObject.h>

namespace kvon {

namespace {
constexpr int64_t kGradingObjectMask = (int64_t(1) << 24) - 1;
}

int64_t GradingObject::encodeFeaturePartID(int level, int index)
{
    // The index limit is strict because the stored value is index + 1, which must still fit in 24
    // bits.
    if (level < 0 || index < 0 || level > kGradingObjectMask || index >= kGradingObjectMask)
        return -1;
    // Plus one: index 0 of level 0 must not read as "no part".
    return (int64_t(level) << 24) | (int64_t(index) + 1);
}

bool GradingObject::decodeFeaturePartID(int64_t partID, int& level, int& index)
{
    level = index = -1;
    // Level 2, index 3 is stored as 33554436; low bits of zero were never encoded.
    if (partID <= 0 || (partID >> 48) != 0 || (partID & kGradingObjectMask) == 0)
        return false;
    level = int(partID >> 24);
    index = int((partID & kGradingObjectMask) - 1);
    return true;
}

} // namespace kvon
