#pragma once

// The properties behind the panel of one drainage (detention) basin: its
// name, area, elevations (m), slopes (percent, or run per rise), berm and
// materials, its volume (m³), depth and freeboard, and the detention volume
// the project site enclosing it needs, or else the watershed draining to it.
// Editing writes the basin and its current storage record and commits them
// (assetsChanged); the elevations and the berm width are checked on every
// edit, a marker 4 naming a value that fails. Showing or refreshing the
// panel computes the required volume for display and writes nothing; its
// status says where the volume comes from (or that nothing drains to the
// basin) and warns of a bottom the berm cannot reach and of an outline
// drawn over buildings or roads.

#include <WaterAndUtility/WaterCore/Storage/DrainageBasinRuleInfo.h>
#include <WaterAndUtility/WaterCore/ViewModel/WaterAssetViewModelBase.h>

#include <Oriv_ModelCore/ModelStorage/DrainageBasinAnalysisData.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kvon::ModelCore::ModelStorage {
class IDrainageBasinModelInfo;
class IDrainageBasinModelManip;
} // namespace kvon::ModelCore::ModelStorage

namespace kvon::storage::core {

class DrainageBasinViewModel : public WaterAssetViewModelAbstract {
public:
    using NameProvider = std::function<std::string()>;

    static const char* const Name;
    static const char* const Area;
    static const char* const BottomElevation;
    static const char* const BermElevation;
    static const char* const BottomMaterial;
    static const char* const GradingMaterial;
    static const char* const BottomSlope;
    static const char* const InsideSlope;
    static const char* const BermMaterial;
    static const char* const BermWidth;
    static const char* const BermSlope;
    static const char* const OutsideCutSlope;
    static const char* const OutsideFillSlope;
    static const char* const Volume;
    static const char* const RequiredVolume;
    static const char* const MaxDepth;
    static const char* const FreeboardHeight;
    static const char* const BottomElevationMarker;
    static const char* const BermElevationMarker;
    static const char* const BermWidthMarker;
    // Where the required volume comes from, and what is wrong with the
    // basin's depth or where it lies, in words.
    static const char* const Status;

    // Null when the feature is no drainage basin.
    static std::shared_ptr<DrainageBasinViewModel> CreateInstance(int64_t context, const ClassFeatureID& basin,
                                                                  bool useRainfall, NameProvider names = {});
    DrainageBasinViewModel(int64_t context, const ClassFeatureID& basin, bool useRainfall, NameProvider names = {});

    void refresh() override;
    // Sets the markers; false when a value fails.
    bool validate();
    // Every drainage basin of the context, this one included.
    std::vector<ClassFeatureID> getSiblings() const;

protected:
    void getPropertiesFromAsset(ModelCore::IFeature*) override {}
    bool setPropertyToAsset(ModelCore::IFeature*, const std::string&, const Dom&, bool&) override { return false; }

private:
    std::shared_ptr<ModelCore::ModelStorage::IDrainageBasinModelInfo> fetch() const;
    void showValues(bool add);
    void onPropertyChanged(const Platform::Properties::Property* property, const Dom& value);
    // The record with the required volume for what drains to the basin now:
    // the project site enclosing it, else its watershed. `source` says which
    // (empty when nothing drains to it). False when it is as stored (or
    // cannot be found).
    bool currentRecord(ModelCore::ModelStorage::DrainageBasinAnalysisData& record, std::string& source) const;
    bool watershedRecord(const ClassFeatureID& watershed,
                         ModelCore::ModelStorage::DrainageBasinAnalysisData& record, std::string& source) const;
    // The depth the berm and inside slopes allow, and what the outline lies over.
    std::vector<std::string> warnings() const;
    void refreshRequiredVolume();
    bool save(ModelCore::ModelStorage::IDrainageBasinModelManip& basin, bool needsRefresh);

    ClassFeatureID m_id;
    std::shared_ptr<ModelCore::ModelStorage::IDrainageBasinModelInfo> m_basin;
    DrainageBasinRuleInfo m_rule;
    bool m_useRainfall;
    NameProvider m_names;
};

} // namespace kvon::storage::core
