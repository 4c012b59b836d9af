#pragma once

// The drainage design standards of one named set: "<name>.clp.metadata"
// ("domain-sub-type": "Drainage") and "<name>.clp" in the "Standards" folder
// of the resource data folder, read like the road sets. The rule file is our
// JSON: "unit-culture" (0 metric, 1 imperial) and one object per section
// ("PavementDrainage", "Drainage") holding the values by name:
//   numbers  "MinPipeCover", "DefaultInletSumpDepth", "PipeDrop",
//            "HorizontalOffset", "LongitudinalOffset", "MaxInletSpacing"
//   texts    "DefaultInletStyle", "DefaultManholeStyle", "DefaultPipelineStyle"
//            (style names without their folder), "DefaultNetworkName",
//            "DefaultPipelineMaterial", "Default{Inlet,Manhole,EndStructure}
//            Global{Family,Size}Name", "Default{Pipeline,Inlet,Manhole}NamePrefix"
//   table    "PipeSizeSlopes": [{"pipe-size", "min-slope"}] ascending by size
//   boolean  "AutoInsertDrainageNetwork"
// Lengths are in the set's unit (metres or feet), slopes as fractions.
//
// Each evaluator writes its output only when the section defines the value
// with the right kind, and says whether it did.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

class Dom;

struct PipeSlopeValues {
    double pipeSize = 0.0;
    double minSlope = 0.0;
};

class DrainageDesignStandards {
public:
    // `ok` tells whether the set's files were read and hold `section`.
    // A name that is not a plain file name is not read.
    DrainageDesignStandards(const std::wstring& designStandard, const std::wstring& resourceDataFolder,
                            const std::string& section, bool& ok);
    ~DrainageDesignStandards();

    bool evalMinPipeCover(double& value) const;
    bool evalDefaultInletStyle(std::wstring& value) const;
    bool evalDefaultManholeStyle(std::wstring& value) const;
    bool evalDefaultPipelineStyle(std::wstring& value) const;
    bool evalDefaultInletSumpDepth(double& value) const;
    bool evalPipeDrop(double& value) const;
    bool evalHorizontalOffset(double& value) const;
    bool evalLongitudinalOffset(double& value) const;
    bool evalDefaultNetworkName(std::wstring& value) const;
    bool evalDefaultInletGlobalFamilyName(std::wstring& value) const;
    bool evalDefaultInletGlobalSizeName(std::wstring& value) const;
    bool evalDefaultManholeGlobalFamilyName(std::wstring& value) const;
    bool evalDefaultManholeGlobalSizeName(std::wstring& value) const;
    bool evalDefaultEndStructureGlobalFamilyName(std::wstring& value) const;
    bool evalDefaultEndStructureGlobalSizeName(std::wstring& value) const;
    bool evalMaxInletSpacing(double& value) const;
    bool evalDefaultPipelineMaterial(std::wstring& value) const;
    bool evalDefaultPipelineNamePrefix(std::wstring& value) const;
    bool evalDefaultInletNamePrefix(std::wstring& value) const;
    bool evalDefaultManholeNamePrefix(std::wstring& value) const;
    bool evalAutoInsertDrainageNetwork(bool& value) const;
    // Empty when the section has no table or any row of it is malformed.
    std::vector<PipeSlopeValues> getPipeSizeSlopeValues() const;

    // The culvert ("Culvert") section: "AutoInsertCulvert",
    // "AutoUpdateCulvert" (booleans), "DefaultCulvertStyle" (a text),
    // "LocateWatershedTolerance", "Freeboard", "MinCover", "MaxCover",
    // "MinVelocity", "MaxVelocity" (numbers, lengths in metres or feet,
    // velocities in m/s or ft/s), "ManningsCoefficients" {category:
    // [default, min, max]} and "Configurations" [{"name", "style", "family",
    // "shape", "barrels", "category", "entrance", "size", "flow"}].
    struct CulvertDefaults {
        std::wstring styleName;
        std::string familyId;
        // shape, barrel count, material category, entrance type, size (the
        // diameter or width in mm or in).
        int32_t values[5] = {0, 1, 0, 0, 0};
        double flow = 0.0; // m³/s or ft³/s
    };
    bool evalAutoInsertCulvert(bool& value) const;
    bool evalAutoUpdateCulvert(bool& value) const;
    bool evalDefaultCulvertStyle(std::wstring& value) const;
    bool evalLocateWaterShedTol(double& value) const;
    bool evalFreeboardForCulvert(double& value) const;
    bool evalMinCulvertCover(double& value) const;
    bool evalMaxCulvertCover(double& value) const;
    bool evalMinCulvertVelocity(double& value) const;
    bool evalMaxCulvertVelocity(double& value) const;
    // The first configuration of the shape with that barrel count.
    bool getCulvertConfigSettings(int barrels, int shape, CulvertDefaults& settings) const;
    bool getCulvertConfigSettings(const std::wstring& name, CulvertDefaults& settings) const;
    bool getContentBasedCulvertConfigSettings(const std::string& familyId, CulvertDefaults& settings) const;
    bool getManningsSettings(int category, double& defaultValue, double& minValue, double& maxValue) const;
    // The set's "unit-culture": 0 metric, 1 imperial.
    int unitCulture() const { return m_unitCulture; }

    DrainageDesignStandards(const DrainageDesignStandards&) = delete;
    DrainageDesignStandards& operator=(const DrainageDesignStandards&) = delete;

private:
    bool number(const char* key, double& value) const;
    bool text(const char* key, std::wstring& value) const;
    bool boolean(const char* key, bool& value) const;
    bool culvertConfig(const std::function<bool(const Dom&)>& accept, CulvertDefaults& settings) const;

    std::unique_ptr<Dom> m_section; // null when not read
    int m_unitCulture = 0;
};

} // namespace kvon
