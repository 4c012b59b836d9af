#include "VisOptions.h"

namespace kvon {

bool VisOptions::operator==(const VisOptions& other) const
{
    return lodQuality == other.lodQuality && shadows == other.shadows
           && ambientOcclusion == other.ambientOcclusion && realisticWater == other.realisticWater
           && waterReflections == other.waterReflections && msaaCount == other.msaaCount
           && showBackFaces == other.showBackFaces && deepColor == other.deepColor;
}

} // namespace kvon
