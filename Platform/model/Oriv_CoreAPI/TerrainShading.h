#pragma once

// A terrain theme: shades the ground by an analysis of its surface
// (elevation, slope or aspect), bucket by bucket between the configured
// smallest and largest value. The canvas draws it from the colour table
// (`colorTable`), a strip of colours from the smallest value to the largest.

#include <Oriv_CoreAPI/ATheme.h>

namespace kvon::api {

class TerrainShading : public ATheme {
public:
    enum AnalysisType : uint32_t { Analysis_Elevation = 0, Analysis_Aspect = 1, Analysis_Slope = 2 };

    explicit TerrainShading(const Database* db);
    ~TerrainShading() override;

    void configure(const ThemingConfig& config) override;
    // Empty when the configuration can be shaded; else why not.
    virtual std::wstring validateCurrentConfig() const;
    uint32_t getAnalysisType() const;
    UnitType unitType() const override;
    bool isValid() const override;
    bool refresh() override;

    // `size` colours, texel i standing for min + (i + 0.5) * (max - min) / size;
    // empty without buckets.
    std::vector<Color> colorTable(int size) const;
};

} // namespace kvon::api
