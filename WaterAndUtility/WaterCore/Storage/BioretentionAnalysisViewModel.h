#pragma once

// The properties behind a site's bioretention panel: the seven design
// inputs of BioretentionRuleInfo (editable), the site's area, and the
// water-quality volume (m³) and required area (m², empty when the layers
// hold no depth), recomputed on every input edit. Shown for a bioretention
// area (`cell`), the inputs are the area's own: read from it, and each edit
// stored on it (assetsChanged), so a refresh keeps them.

#include <WaterAndUtility/WaterCore/Storage/BioretentionRuleInfo.h>
#include <WaterAndUtility/WaterCore/ViewModel/WaterAssetViewModelBase.h>

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Properties/PropertyList.h>

#include <signals.h>

#include <memory>
#include <vector>

namespace kvon {
class GeometryBuffer;
}

namespace kvon::storage::core {

class BioretentionAnalysisViewModel : public WaterAssetViewModelAbstract {
public:
    static const char* const WaterQualityStormRef;
    static const char* const SiteAreaRef;
    static const char* const RunoffCoefficientRef;
    static const char* const PondingDepthRef;
    static const char* const FilterDepthRef;
    static const char* const FilterPorosityRef;
    static const char* const GravelDepthRef;
    static const char* const GravelPorosityRef;
    static const char* const WaterQualityVolumeRef;
    static const char* const AreaRequiredRef;

    BioretentionAnalysisViewModel(int64_t context, const ClassFeatureID& site,
                                  const ClassFeatureID& cell = ClassFeatureID());

    // Reads the rule again and shows another site; edits are dropped.
    void refresh(const ClassFeatureID& site);
    // The area's inputs and the site's area again.
    void refresh() override;
    // Every site of the model, in the cache's order; empty when none is read.
    std::vector<ClassFeatureID> getSiblings() const;
    ClassFeatureID getSiteCfid() const { return m_site; }
    std::shared_ptr<GeometryBuffer> getSiteGeometry() const;

    signals::signal<void()> valuesChanged;

protected:
    void getPropertiesFromAsset(ModelCore::IFeature*) override {}
    bool setPropertyToAsset(ModelCore::IFeature*, const std::string&, const Dom&, bool&) override { return false; }

private:
    void init();
    // The inputs the area keeps over the rule's; false when it keeps none.
    bool readCellInputs();
    bool storeCellInputs();
    void onPropertyChanged(const Platform::Properties::Property* property, const Dom& value);
    void showAll();
    double getSiteArea() const;
    double getWaterQualityVolume() const;
    Dom getAreaRequired() const;

    BioretentionRuleInfo m_rule;
    int64_t m_context;
    ClassFeatureID m_site;
    ClassFeatureID m_cell;
    double m_values[7] = {};
};

} // namespace kvon::storage::core
