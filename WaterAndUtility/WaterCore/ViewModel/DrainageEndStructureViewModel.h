#pragma once

// The property list behind the panel of selected drainage end structures:
// their network, part family, connection size in the display unit and the
// invert elevation, the one value that can be edited.

#include "WaterAssetViewModelBase.h"

#include <Oriv_Platform/Units/UnitTypes.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kvon {

namespace ModelCore::ModelWater {
class IDrainageEndStructureModelInfo;
class IDrainageEndStructureModelManip;
} // namespace ModelCore::ModelWater

class DrainageEndStructureViewModel : public WaterAssetViewModelBase {
public:
    static const char* const NetworkName;
    static const char* const FamilyName;
    static const char* const ConnectionSize;
    static const char* const InvertElevation;

    DrainageEndStructureViewModel(int64_t context, std::vector<ClassFeatureID> ids, std::string assetType,
                                  UnitCulture unitCulture);
    ~DrainageEndStructureViewModel() override;

    // A feature read as a drainage end structure.
    static bool IsEndStructure(int64_t context, const ClassFeatureID& id);

    void setUnitCulture(UnitCulture unitCulture);

protected:
    void getPropertiesFromAsset(ModelCore::IFeature* feature) override;
    bool setPropertyToAsset(ModelCore::IFeature* feature, const std::string& name, const Dom& value,
                            bool& needsRefresh) override;

private:
    Dom createSizeString(double metres) const;
    double getInvertElevation(const ModelCore::ModelWater::IDrainageEndStructureModelInfo* info) const;
    void setInvertElevation(ModelCore::ModelWater::IDrainageEndStructureModelManip* manip, double elevation);

    UnitCulture m_unitCulture;
};

} // namespace kvon
