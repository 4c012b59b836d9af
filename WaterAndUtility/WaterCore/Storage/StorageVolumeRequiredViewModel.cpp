#include "StorageVolumeRequiredViewModel.h"

#include "StorageUtils.h"

#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/ISiteModelInfo.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>

namespace kvon::storage::core {

const char* const StorageVolumeRequiredViewModel::RefSiteArea = "RefSiteArea";
const char* const StorageVolumeRequiredViewModel::RefAEP = "RefAEP";
const char* const StorageVolumeRequiredViewModel::RefIDFDataId = "RefIDFData";
const char* const StorageVolumeRequiredViewModel::RefIDFDataName = "RefIDFDataName";
const char* const StorageVolumeRequiredViewModel::RefPreDevelopmentRunoffCoeff = "RefPreDevelopmentRunoffCoeff";
const char* const StorageVolumeRequiredViewModel::RefPreDevelopmentToC = "RefPreDevelopmentToC";
const char* const StorageVolumeRequiredViewModel::RefPreDevelopmentFlow = "RefPreDevelopmentFlow";
const char* const StorageVolumeRequiredViewModel::RefPostDevelopmentRunoffCoeff = "RefPostDevelopmentRunoffCoeff";
const char* const StorageVolumeRequiredViewModel::RefPostDevelopmentToC = "RefPostDevelopmentToC";
const char* const StorageVolumeRequiredViewModel::RefPostDevelopmentFlow = "RefPostDevelopmentFlow";
const char* const StorageVolumeRequiredViewModel::RefRequiredStorage = "RefRequiredStorage";

StorageVolumeRequiredViewModel::StorageVolumeRequiredViewModel(int64_t context, const ClassFeatureID& site,
                                                               bool useChosenRainfall, double aep,
                                                               const std::string& rainfallId)
    : WaterAssetViewModelAbstract(context, {site}), m_context(context), m_site(site), m_rule(std::make_shared<SiteHydrologyRuleInfo>()),
      m_useChosenRainfall(useChosenRainfall), m_aep(aep), m_rainfallId(rainfallId)
{
    m_rule->loadClp(); // on failure the defaults stay
    init();
}

void StorageVolumeRequiredViewModel::init()
{
    using Platform::Properties::Property;
    const double area = siteArea();
    double pre = 0.0, post = 0.0, storage = 0.0;
    StorageUtils::CalculateRequiredStorage(pre, post, storage, m_rule->getPreDevelopmentRunoffCoefficient(),
                                           m_rule->getPreDevelopmentTimeOfConcentration(),
                                           m_rule->getPostDevelopmentRunoffCoefficient(),
                                           m_rule->getPostDevelopmentTimeOfConcentration(), area, m_aep,
                                           Utf8ToW(m_rainfallId), m_useChosenRainfall);
    KVON_LOG(Log::Debug, "initPreDevFlow is " << pre << ", initPostDevFlow is " << post << ", initPostDevToC is "
                                              << m_rule->getPostDevelopmentTimeOfConcentration());
    KVON_LOG(Log::Debug, "initRequiredStorage is " << storage);
    addProperty(RefSiteArea, Dom(area), Property::ReadWrite);
    addProperty(RefAEP, Dom(m_aep), Property::ReadWrite);
    addProperty(RefIDFDataId, Dom(m_rainfallId), Property::ReadWrite);
    addProperty(RefIDFDataName, Dom(rainfallName(Utf8ToW(m_rainfallId))), Property::Read);
    addProperty(RefPreDevelopmentRunoffCoeff, Dom(m_rule->getPreDevelopmentRunoffCoefficient()), Property::ReadWrite);
    addProperty(RefPreDevelopmentToC, Dom(m_rule->getPreDevelopmentTimeOfConcentration()), Property::ReadWrite);
    addProperty(RefPreDevelopmentFlow, Dom(pre), Property::ReadWrite);
    addProperty(RefPostDevelopmentRunoffCoeff, Dom(m_rule->getPostDevelopmentRunoffCoefficient()),
                Property::ReadWrite);
    addProperty(RefPostDevelopmentToC, Dom(m_rule->getPostDevelopmentTimeOfConcentration()), Property::ReadWrite);
    addProperty(RefPostDevelopmentFlow, Dom(post), Property::ReadWrite);
    addProperty(RefRequiredStorage, Dom(storage), Property::ReadWrite);
    for (const auto& entry : getProperties())
        entry.second->bindChanged(this, [this](const Property* property, const Dom&) { onPropertyChanged(property); });
}

std::string StorageVolumeRequiredViewModel::rainfallName(const std::wstring& id) const
{
    return StorageUtils::DesignRainfallName(m_useChosenRainfall ? id : std::wstring());
}

double StorageVolumeRequiredViewModel::siteArea() const
{
    const auto site =
        ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::ModelSite::ISiteModelInfo>(m_context, m_site);
    return site ? site->getArea() : 0.0;
}

std::vector<ClassFeatureID> StorageVolumeRequiredViewModel::getSites() const
{
    std::vector<ClassFeatureID> sites;
    std::vector<std::shared_ptr<ModelCore::IFeature>> features;
    ModelCore::CacheManager* cache = ModelCore::CacheManager::Instance();
    if (!cache || !cache->getFeatures(m_context, ModelCore::FeatureType_Site, nullptr, features))
        return sites;
    for (const auto& feature : features)
        if (feature)
            sites.push_back(feature->id());
    return sites;
}

void StorageVolumeRequiredViewModel::refresh()
{
    // The site may have been reshaped; what was typed stays.
    setPropertyValue(RefSiteArea, Dom(siteArea()));
    recalculateRequiredStorage();
}

void StorageVolumeRequiredViewModel::onPropertyChanged(const Platform::Properties::Property* property)
{
    if (m_recalculating)
        return;
    const std::string& name = property->getName();
    if (name == RefPreDevelopmentFlow || name == RefPostDevelopmentFlow || name == RefRequiredStorage)
        return;
    KVON_LOG(Log::Debug, "ViewModel is changed by property " << name);
    recalculateRequiredStorage();
}

void StorageVolumeRequiredViewModel::recalculateRequiredStorage()
{
    m_recalculating = true;
    const double area = getPropertyValue(RefSiteArea).asDouble(0.0);
    const double aep = getPropertyValue(RefAEP).asDouble(0.0);
    const std::wstring id = Utf8ToW(getPropertyValue(RefIDFDataId).asString());
    setPropertyValueIgnoreReadOnly(RefIDFDataName, Dom(rainfallName(id)));
    const double preC = getPropertyValue(RefPreDevelopmentRunoffCoeff).asDouble(0.0);
    const int preToC = static_cast<int>(getPropertyValue(RefPreDevelopmentToC).asInt(0));
    const double postC = getPropertyValue(RefPostDevelopmentRunoffCoeff).asDouble(0.0);
    const int postToC = static_cast<int>(getPropertyValue(RefPostDevelopmentToC).asInt(0));
    KVON_LOG(Log::Debug, "Update required Storage based on:"
                             << "\narea " << area << "ac\nari " << aep << "yrs\nrainfallId " << id
                             << "\npreDevRunoffCoeff " << preC << "\npreDevToC " << preToC << "min\npostDevRunoffCoeff "
                             << postC << "\npostDevToC " << postToC << "min");
    double pre = 0.0, post = 0.0, storage = 0.0;
    if (StorageUtils::CalculateRequiredStorage(pre, post, storage, preC, preToC, postC, postToC, area, aep, id,
                                               m_useChosenRainfall)) {
        setPropertyValue(RefPreDevelopmentFlow, Dom(pre));
        setPropertyValue(RefPostDevelopmentFlow, Dom(post));
        setPropertyValue(RefRequiredStorage, Dom(storage));
        valuesChanged.emit(true);
    }
    m_recalculating = false;
}

} // namespace kvon::storage::core
