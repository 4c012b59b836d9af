#pragma once

// The property list behind the panel of selected watersheds: the general
// properties, area, main channel (length, end elevations, the slope between
// them) and manual style, the one value that can be edited; and, read only,
// the composite curve number over the land uses and soils covering each
// watershed, its hydrology method and that method's result.

#include "WaterAssetViewModelBase.h"

#include <Oriv_Platform/Units/UnitTypes.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kvon {

namespace api {
class CoreModel;
}
namespace ModelCore::ModelWater {
class IWatershedModel;
}

class WatershedViewModel : public WaterAssetViewModelBase {
public:
    static const char* const ManualStyle;
    static const char* const Area;
    static const char* const MainChannelLength;
    static const char* const MainChannelSlope;
    static const char* const ChannelHighElev;
    static const char* const ChannelLowElev;
    static const char* const CompositeCurveNumber;
    static const char* const HydrologyMethod;
    static const char* const HydrologyResult;

    // `model` gives the land uses, soils and curve-number table; without it
    // no curve number is shown.
    WatershedViewModel(int64_t context, std::vector<ClassFeatureID> ids, std::string assetType,
                       const api::CoreModel* model, UnitCulture unitCulture);
    ~WatershedViewModel() override;

    // A rise over a run; 0 for a run not above 0.
    static double ChannelSlope(double high, double low, double length);

    // Every watershed of the model, shown or not.
    std::vector<std::pair<ClassFeatureID, std::wstring>> getSiblings() const;
    // The one shown watershed's model; empty unless exactly one is shown.
    std::shared_ptr<ModelCore::ModelWater::IWatershedModel> model() const;

protected:
    void getPropertiesFromAsset(ModelCore::IFeature* feature) override;
    bool setPropertyToAsset(ModelCore::IFeature* feature, const std::string& name, const Dom& value,
                            bool& needsRefresh) override;

private:
    Dom hydrologyResult(const ModelCore::ModelWater::IWatershedModel& shed, int curveNumber) const;

    const api::CoreModel* m_model;
    UnitCulture m_unitCulture;
    mutable std::shared_ptr<ModelCore::ModelWater::IWatershedModel> m_watershed;
};

} // namespace kvon
