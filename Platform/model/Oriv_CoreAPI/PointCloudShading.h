#pragma once

// A point-cloud theme: colours points by elevation, intensity, both, their
// classification code (0-255) or one colour; true colour and normal shading
// take no range and no buckets.

#include <Oriv_CoreAPI/TerrainShading.h>

#include <utility>

namespace kvon::api {

class PointCloudShading : public TerrainShading {
public:
    // Numbered as the terrain's analyses go on.
    enum PointAnalysisType : uint32_t {
        Point_Elevation = 0,
        Point_TrueColor = 3,
        Point_SingleColor = 4,
        Point_Normal = 5,
        Point_Classification = 6,
        Point_Intensity = 7,
        Point_ElevationIntensity = 8
    };

    explicit PointCloudShading(const Database* db);
    ~PointCloudShading() override;

    void configure(const ThemingConfig& config) override;
    std::wstring validateCurrentConfig() const override;
    UnitType unitType() const override;
    bool refresh() override;

    // The standard classification codes of laser points and their names.
    static const std::vector<std::pair<int, std::wstring>>& getLidarPointClassifications();
};

} // namespace kvon::api
