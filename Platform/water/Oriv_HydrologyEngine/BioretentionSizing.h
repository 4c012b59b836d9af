#pragma once

// Sizing a bioretention cell by storage volume, SI units (m², mm, m, m³):
//  - water-quality volume WQv = A · P / 1000 · C, the runoff of the
//    water-quality storm P (mm) from the site A (m²) at runoff coefficient C;
//  - required surface area Af = WQv / (dp + nf · df + ng · dg): the volume
//    held in the ponding depth dp and the voids of the filter (depth df,
//    porosity nf) and gravel (dg, ng) layers over the cell's footprint.

#include <optional>

namespace kvon::ModelCore::ModelWater {

struct BioretentionLayers {
    double pondingDepthM = 0.0;
    double filterDepthM = 0.0;
    double filterPorosity = 0.0;
    double gravelDepthM = 0.0;
    double gravelPorosity = 0.0;
    // dp + nf · df + ng · dg, m.
    double storageDepthM() const;
};

double waterQualityVolumeM3(double siteAreaM2, double waterQualityStormMm, double runoffCoefficient);
// Empty when the layers hold no depth (storage depth not above 0).
std::optional<double> bioretentionAreaRequiredM2(double waterQualityVolumeM3, const BioretentionLayers& layers);

} // namespace kvon::ModelCore::ModelWater
