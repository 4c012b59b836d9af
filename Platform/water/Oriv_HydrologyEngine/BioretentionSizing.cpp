#include "BioretentionSizing.h"

namespace kvon::ModelCore::ModelWater {

double BioretentionLayers::storageDepthM() const
{
    return pondingDepthM + filterPorosity * filterDepthM + gravelPorosity * gravelDepthM;
}

double waterQualityVolumeM3(double siteAreaM2, double waterQualityStormMm, double runoffCoefficient)
{
    return siteAreaM2 * waterQualityStormMm / 1000.0 * runoffCoefficient;
}

std::optional<double> bioretentionAreaRequiredM2(double waterQualityVolumeM3, const BioretentionLayers& layers)
{
    const double depth = layers.storageDepthM();
    if (!(depth > 0.0))
        return std::nullopt;
    return waterQualityVolumeM3 / depth;
}

} // namespace kvon::ModelCore::ModelWater
