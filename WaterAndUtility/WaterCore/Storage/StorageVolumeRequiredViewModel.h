#pragma once

// The properties behind a site's required-storage panel: the site's area
// (m²), the design storm (AEP in years, rainfall id), the runoff
// coefficients and times of concentration before and after development
// (SiteHydrologyRuleInfo), and the two peak flows (m³/s) and the detention
// storage (m³) the modified rational method gives, recomputed on every
// input edit. Editing an output changes nothing until the next recomputation.
// Nothing is stored: a refresh reads the site's area again and keeps the
// inputs typed.

#include <WaterAndUtility/WaterCore/Storage/SiteHydrologyRuleInfo.h>
#include <WaterAndUtility/WaterCore/ViewModel/WaterAssetViewModelBase.h>

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Properties/PropertyList.h>

#include <signals.h>

#include <memory>
#include <string>

namespace kvon::storage::core {

class StorageVolumeRequiredViewModel : public WaterAssetViewModelAbstract {
public:
    static const char* const RefSiteArea;
    static const char* const RefAEP;
    static const char* const RefIDFDataId;
    // The name of the storm the rainfall id stands for (read only).
    static const char* const RefIDFDataName;
    static const char* const RefPreDevelopmentRunoffCoeff;
    static const char* const RefPreDevelopmentToC;
    static const char* const RefPreDevelopmentFlow;
    static const char* const RefPostDevelopmentRunoffCoeff;
    static const char* const RefPostDevelopmentToC;
    static const char* const RefPostDevelopmentFlow;
    static const char* const RefRequiredStorage;

    StorageVolumeRequiredViewModel(int64_t context, const ClassFeatureID& site, bool useChosenRainfall, double aep,
                                   const std::string& rainfallId);

    void recalculateRequiredStorage();
    void refresh() override;
    ClassFeatureID getSiteCfid() const { return m_site; }
    // Every project site of the model, in the order the feature cache gives
    // them; empty when it cannot be asked.
    std::vector<ClassFeatureID> getSites() const;

    // After each successful recalculation.
    signals::signal<void()> valuesChanged;

protected:
    void getPropertiesFromAsset(ModelCore::IFeature*) override {}
    bool setPropertyToAsset(ModelCore::IFeature*, const std::string&, const Dom&, bool&) override { return false; }

private:
    void init();
    // The storm's name as the calculation takes it.
    std::string rainfallName(const std::wstring& id) const;
    double siteArea() const;
    void onPropertyChanged(const Platform::Properties::Property* property);

    int64_t m_context;
    ClassFeatureID m_site;
    bool m_recalculating = false;
    std::shared_ptr<SiteHydrologyRuleInfo> m_rule;
    bool m_useChosenRainfall;
    double m_aep;
    std::string m_rainfallId;
};

} // namespace kvon::storage::core
