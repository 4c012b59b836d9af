#pragma once

// The property list behind the panel of selected drainage pipes: their
// style, shape, size in the display unit, material, network, length, slope
// and inverts. A circular pipe takes one of the content's standard sizes;
// a change from the panel is written to every selected pipe.

#include "WaterAssetViewModelBase.h"

#include <Oriv_ModelCore/ModelWater/IDrainagePipelineModelInfo.h>
#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Platform/Units/UnitTypes.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kvon {

class PipelineViewModel : public WaterAssetViewModelBase {
public:
    PipelineViewModel(int64_t context, std::vector<ClassFeatureID> ids, std::string assetType,
                      UnitCulture unitCulture);
    ~PipelineViewModel() override;

    // A feature read as a pipeline of a drainage network.
    static bool IsDrainageType(int64_t context, const ClassFeatureID& id);
    // The pipe materials offered, sorted.
    static Dom CreateMaterialList();
    // A circular pipe's larger extent, else "w x h", in the culture's display
    // unit with its abbreviation.
    static std::string CreateSizeString(PipelineType type, const Vec2d& size, UnitCulture unitCulture);

protected:
    void getPropertiesFromAsset(ModelCore::IFeature* feature) override;
    bool setPropertyToAsset(ModelCore::IFeature* feature, const std::string& name, const Dom& value,
                            bool& needsRefresh) override;

private:
    // Keys ordered by the number they start with; one key per number.
    struct SizeKeyLess {
        bool operator()(const std::string& a, const std::string& b) const;
    };

    void initCircularSizeMap();
    Dom circularVailableSizes() const;
    Dom convertSizeToDom(const Vec2d& size, PipelineType type) const;

    UnitCulture m_unitCulture;
    std::map<std::string, Vec2d, SizeKeyLess> m_circularSizes;
};

} // namespace kvon
