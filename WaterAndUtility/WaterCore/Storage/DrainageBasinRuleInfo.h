#pragma once

// The design values of a detention basin: freeboard, depth, berm (m),
// slopes, and the styles of the basin and its inside and outside gradings.
// Built with our defaults; `loadClp` replaces them from the model's
// culture's set ("DrainageBasin_Metric" or "DrainageBasin_Imperial"), all
// or nothing.

#include <Oriv_ModelCore/ModelStorage/IDrainageBasinModelInfo.h>
#include <Styles/GradingStyle.h>
#include <Styles/WaterAreaStyle.h>

namespace kvon::storage::core {

class DrainageBasinRuleInfo {
public:
    static constexpr double FreeboardHeightDefaultValueFeet = 1.0;
    static constexpr double MaxDepthDefaultValueFeet = 5.0;
    static constexpr double BermWithDefaultValueFeet = 10.0;
    static constexpr double BermHeightDefaultValueFeet = 3.0;
    static constexpr double SlopeDefaultValue = 0.02;
    static constexpr double GradingRunDefaultValue = 3.0;
    static constexpr double GradingRiseDefaultValue = 1.0;
    static const wchar_t* const WaterMaterialDefaultValue;
    static const wchar_t* const MaterialGravelDefaultValue;
    static const wchar_t* const MaterialGrassDefaultValue;
    static const wchar_t* const MaterialStoneDefaultValue;
    static const wchar_t* const DesignStandards_Metric;
    static const wchar_t* const DesignStandards_Imperial;

    DrainageBasinRuleInfo() { init(); }

    // A grading style as a basin keeps it.
    static ModelCore::ModelStorage::BasinGrading ToBasinGrading(const GradingStyle& style);

    double getFreeboardHeight() const { return freeboardHeight; }
    double getMaxDepth() const { return maxDepth; }
    double getBermHeight() const { return bermHeight; }
    double getBermWidth() const { return bermWidth; }
    double getBermSlope() const { return bermSlope; }
    double getBottomSlope() const { return bottomSlope; }
    const DrainageBasinStyle& getDrainageBasinStyle() const { return drainageBasinStyle; }
    const GradingStyle& getInsideGrading() const { return insideGrading; }
    const GradingStyle& getOutsideGrading() const { return outsideGrading; }

    // Top = ground + berm height; bottom = top − freeboard − maximum depth.
    void getElevations(double groundElevation, double& topElevation, double& bottomElevation) const;

    // True when every value was read; otherwise nothing changes.
    bool loadClp();

protected:
    void init();

private:
    double freeboardHeight;
    double maxDepth;
    double bermHeight;
    double bermWidth;
    double bermSlope;
    double bottomSlope;
    DrainageBasinStyle drainageBasinStyle;
    GradingStyle insideGrading;
    GradingStyle outsideGrading;
};

} // namespace kvon::storage::core
