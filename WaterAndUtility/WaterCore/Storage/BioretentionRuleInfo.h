#pragma once

// The design values of a bioretention cell: water-quality storm (mm),
// runoff coefficient, ponding, filter and gravel layers (m, porosities), and
// the styles of its basin and gradings. Built with our defaults; `loadClp`
// replaces the values from "Bioretention_Imperial", all or nothing.

#include <Styles/GradingStyle.h>
#include <Styles/WaterAreaStyle.h>

namespace kvon::storage::core {

class BioretentionRuleInfo {
public:
    static constexpr double WaterQualityStormDefault = 1.5; // in
    static constexpr double RunoffCoefficientDefault = 0.9;
    static constexpr double PondingDepthDefault = 0.5; // ft
    static constexpr double FilterDepthDefault = 2.0;  // ft
    static constexpr double FilterPorosity = 0.25;
    static constexpr double GravelDepth = 2.0; // ft
    static constexpr double GravelPorosity = 0.4;
    static constexpr double GradingRunDefaultValue = 3.0;
    static constexpr double GradingRiseDefaultValue = 1.0;
    static const wchar_t* const WaterMaterialDefaultValue;
    static const wchar_t* const MaterialGravelDefaultValue;
    static const wchar_t* const MaterialGrassDefaultValue;
    static const wchar_t* const MaterialStoneDefaultValue;
    static const wchar_t* const DesignStandards_Metric;
    static const wchar_t* const DesignStandards_Imperial;

    BioretentionRuleInfo();

    double getwaterQualityStorm() const { return waterQualityStorm; }
    double getRunoffCoefficient() const { return runoffCoefficient; }
    double getPondingDepth() const { return pondingDepth; }
    double getFilterDepth() const { return filterDepth; }
    double getFilterPorosity() const { return filterPorosity; }
    double getGravelDepth() const { return gravelDepth; }
    double getGravelPorosity() const { return gravelPorosity; }
    const DrainageBasinStyle& getDrainageBasinStyle() const { return drainageBasinStyle; }
    const GradingStyle& getInsideGrading() const { return insideGrading; }
    const GradingStyle& getOutsideGrading() const { return outsideGrading; }

    // True when every value was read; otherwise nothing changes.
    bool loadClp();

    // The styles both storage kinds start with.
    static void setDefaultStyles(DrainageBasinStyle& basin, GradingStyle& inside, GradingStyle& outside);

private:
    double waterQualityStorm;
    double runoffCoefficient;
    double pondingDepth;
    double filterDepth;
    double filterPorosity;
    double gravelDepth;
    double gravelPorosity;
    DrainageBasinStyle drainageBasinStyle;
    GradingStyle insideGrading;
    GradingStyle outsideGrading;
};

} // namespace kvon::storage::core
