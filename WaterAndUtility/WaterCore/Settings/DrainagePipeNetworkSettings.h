#pragma once

// The process's editable copy of the pavement-drainage defaults: network
// name, inlet and manhole families and sizes (content ids and display
// names), placement offsets, pipe values, the rainfall and the return
// period. Read from, and written back into, the cached rule record of the
// unit culture; nothing is kept on disk.

#include <WaterAndUtility/WaterCore/PavementDrainage/PavementDrainageRuleInfo.h>

#include <Oriv_Platform/Units/UnitTypes.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kvon {

class DrainageContentManager;
namespace api {
class CoreModel;
}

class DrainagePipeNetworkSettings {
public:
    using RuleInfo = WaterCore::PavementDrainageRuleInfo;

    // Made on the first call; never destroyed.
    static DrainagePipeNetworkSettings* Instance();

    DrainagePipeNetworkSettings(const DrainagePipeNetworkSettings&) = default;
    DrainagePipeNetworkSettings& operator=(const DrainagePipeNetworkSettings&) = default;

    // The cached rule record of the culture, made and loaded when none is
    // cached or the cached one is of another culture.
    std::shared_ptr<RuleInfo> getDrainageRuleInfo(UnitCulture culture);
    void loadClp(UnitCulture culture);

    void reload(api::CoreModel* model, UnitCulture culture, bool dropContentManager);
    void saveToRuleInfo(api::CoreModel* model, UnitCulture culture);

    // False (logged) when no family is shown as `familyName`.
    bool isPartFamilyInlet(const std::wstring& familyName, bool& isInlet) const;
    std::vector<std::pair<std::string, std::string>> getVailablePartSizes(const std::string& familyGuid) const;

    const std::wstring& getNetworkName() const { return networkName; }
    void setNetWorkName(const std::wstring& value) { networkName = value; }
    const std::wstring& getInletFamilyName() const { return inletFamilyName; }
    const std::wstring& getInletSizeName() const { return inletSizeName; }
    const std::string& getInletFamilyGuid() const { return inletFamilyGuid; }
    const std::string& getInletSizeGuid() const { return inletSizeGuid; }
    void setInletFamilyName(const std::wstring& displayName);
    void setInletSizeGuid(const std::string& sizeGuid);
    double getInletDefaultSumpDepth() const { return inletDefaultSumpDepth; }
    void setInletDefaultSumpDepth(double value) { inletDefaultSumpDepth = value; }
    void setInletMaximumSpacing(double value) { inletMaximumSpacing = value; }
    const std::wstring& getManholeFamilyName() const { return manholeFamilyName; }
    const std::wstring& getManholeSizeName() const { return manholeSizeName; }
    const std::string& getManholeFamilyGuid() const { return manholeFamilyGuid; }
    const std::string& getManholeSizeGuid() const { return manholeSizeGuid; }
    void setManholeFamilyName(const std::wstring& displayName);
    void setManholeSizeGuid(const std::string& sizeGuid);
    double getHorizontalPlaceOffset() const { return horizontalPlaceOffset; }
    void setHorizontalPlaceOffset(double value) { horizontalPlaceOffset = value; }
    double getLongitudinalPlaceOffset() const { return longitudinalPlaceOffset; }
    void setLongitudinalPlaceOffset(double value) { longitudinalPlaceOffset = value; }
    const std::wstring& getPipeStyle() const { return pipeStyle; }
    void setPipeStyle(const std::wstring& value) { pipeStyle = value; }
    const std::wstring& getPipeSize() const { return pipeSize; }
    void setPipeSize(const std::wstring& value) { pipeSize = value; }
    double getPipeMinimumCover() const { return pipeMinimumCover; }
    void setPipeMinimumCover(double value) { pipeMinimumCover = value; }
    double getPipeDropAcrossStructure() const { return pipeDropAcrossStructure; }
    void setPipeDropAcrossStructure(double value) { pipeDropAcrossStructure = value; }
    double getPipeMinimumSlope() const { return pipeMinimumSlope; }
    // The rule record's minimum slope for a pipe size.
    double getPipeMinimumSlope(double size) const;
    void setPipeMinimumSlope(double value) { pipeMinimumSlope = value; }
    const std::wstring& getPipeMaterial() const { return pipeMaterial; }
    void setPipeMaterial(const std::wstring& value) { pipeMaterial = value; }
    bool getHoldOutfallInvert() const { return holdOutfallInvert; }
    void setHoldOutfallInvert(bool value) { holdOutfallInvert = value; }
    const std::wstring& getRainfall() const { return rainfall; }
    void setRainfall(const std::wstring& value) { rainfall = value; }
    double getReturnPeriod() const { return returnPeriod; }
    void setReturnPeriod(double value) { returnPeriod = value; }

private:
    DrainagePipeNetworkSettings();
    ~DrainagePipeNetworkSettings();

    static std::shared_ptr<RuleInfo> getDrainageRuleInfoInstance(UnitCulture culture);
    void initialize(api::CoreModel* model, UnitCulture culture);
    void updateContentMgrInstance(api::CoreModel* model, UnitCulture culture);
    void setInletFamilyGuid(const std::string& value) { inletFamilyGuid = value; }
    void setInletSizeName(const std::wstring& value) { inletSizeName = value; }
    void setManholeFamilyGuid(const std::string& value) { manholeFamilyGuid = value; }
    void setManholeSizeName(const std::wstring& value) { manholeSizeName = value; }
    // The family, size and display names of one kind (inlet or manhole).
    void chooseFamily(const std::wstring& displayName, std::string& familyGuid, std::string& sizeGuid,
                      std::wstring& familyName, std::wstring& sizeName);
    void chooseSize(const std::string& newSizeGuid, const std::string& familyGuid, std::string& sizeGuid,
                    std::wstring& sizeName);
    void readPart(const std::wstring& globalSize, const std::wstring& globalFamily, std::string& familyGuid,
                  std::string& sizeGuid, std::wstring& familyName, std::wstring& sizeName);
    void writePart(const std::string& familyGuid, const std::string& sizeGuid, std::wstring& globalFamily,
                   std::wstring& globalSize) const;

    std::shared_ptr<DrainageContentManager> contentManager;
    std::shared_ptr<RuleInfo> ruleInfo;
    std::wstring networkName;
    std::wstring inletFamilyName;
    std::wstring inletSizeName;
    std::string inletFamilyGuid;
    std::string inletSizeGuid;
    double inletDefaultSumpDepth = 0.0;
    double inletMaximumSpacing = 0.0;
    std::wstring manholeFamilyName;
    std::wstring manholeSizeName;
    std::string manholeFamilyGuid;
    std::string manholeSizeGuid;
    double horizontalPlaceOffset = 0.0;
    double longitudinalPlaceOffset = 0.0;
    std::wstring pipeStyle;
    std::wstring pipeSize;
    double pipeMinimumCover = 0.0;
    double pipeDropAcrossStructure = 0.0;
    double pipeMinimumSlope = 0.0;
    std::wstring pipeMaterial;
    bool holdOutfallInvert = false;
    std::wstring rainfall;
    double returnPeriod = 0.0;
};

} // namespace kvon
