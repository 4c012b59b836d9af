#include "WatershedViewModel.h"

#include <WaterAndUtility/WaterCore/Rainfall/RainfallManager.h>
#include <WaterAndUtility/WaterCore/Utils/DrainageUtils.h>
#include <WaterAndUtility/WaterCore/Watershed/WatershedFeature.h>
#include <WaterAndUtility/WaterCore/Watershed/WatershedRegion.h>

#include <Oriv_HydrologyEngine/HydrologyMethodFactory.h>
#include <Oriv_HydrologyEngine/HydrologyMethods.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IWatershedModel.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_StormSeries/Rainfall.h>

#include <QString>

#include <cmath>

namespace kvon {

using ModelCore::ModelWater::CurveNumberHydrologyMethod;
using ModelCore::ModelWater::IHydrologyMethod;
using ModelCore::ModelWater::IWatershedModel;
using ModelCore::ModelWater::IWatershedModelInfo;
using ModelCore::ModelWater::RationalHydrologyMethod;

const char* const WatershedViewModel::ManualStyle = "manualStyle";
const char* const WatershedViewModel::Area = "area";
const char* const WatershedViewModel::MainChannelLength = "mainChannelLength";
const char* const WatershedViewModel::MainChannelSlope = "mainChannelSlope";
const char* const WatershedViewModel::ChannelHighElev = "channelHighElev";
const char* const WatershedViewModel::ChannelLowElev = "channelLowElev";
const char* const WatershedViewModel::CompositeCurveNumber = "compositeCurveNumber";
const char* const WatershedViewModel::HydrologyMethod = "hydrologyMethod";
const char* const WatershedViewModel::HydrologyResult = "hydrologyResult";

namespace {

constexpr double kSquareMetresPerAcre = 4046.8564224;
constexpr double kCubicMetresPerCubicFoot = 0.028316846592;
constexpr double kMillimetresPerInch = 25.4;

std::string watershedNumberText(double value, int decimals, const char* unit)
{
    return QString::number(value, 'f', decimals).toStdString() + " " + unit;
}

} // namespace

WatershedViewModel::WatershedViewModel(int64_t context, std::vector<ClassFeatureID> ids, std::string assetType,
                                       const api::CoreModel* model, UnitCulture unitCulture)
    : WaterAssetViewModelBase(context, std::move(ids), std::move(assetType))
    , m_model(model)
    , m_unitCulture(unitCulture)
{
    addProperty(ManualStyle, Platform::Properties::Property::ReadWrite);
    for (const char* key : {Area, MainChannelLength, MainChannelSlope, ChannelHighElev, ChannelLowElev,
                            CompositeCurveNumber, HydrologyMethod, HydrologyResult})
        addProperty(key, Platform::Properties::Property::Read);
    refresh();
    bindAllPropertyChanged();
}

WatershedViewModel::~WatershedViewModel() = default;

double WatershedViewModel::ChannelSlope(double high, double low, double length)
{
    return length > 0.0 ? (high - low) / length : 0.0;
}

void WatershedViewModel::getPropertiesFromAsset(ModelCore::IFeature* feature)
{
    WaterAssetViewModelBase::getPropertiesFromAsset(feature);
    auto* shed = dynamic_cast<IWatershedModel*>(feature);
    if (!shed)
        return;
    addPropertyValue(ManualStyle, Dom(kvon::ToUtf8(shed->getManualStyle())));
    addPropertyValue(Area, Dom(shed->getArea()));
    const double length = shed->getMainChannelLength();
    addPropertyValue(MainChannelLength, Dom(length));
    addPropertyValue(MainChannelSlope,
                     Dom(ChannelSlope(shed->getChannelHighElevation(), shed->getChannelLowElevation(), length)));
    addPropertyValue(ChannelHighElev, Dom(shed->getChannelHighElevation()));
    addPropertyValue(ChannelLowElev, Dom(shed->getChannelLowElevation()));
    int curveNumber = -1;
    if (m_model) {
        // Computing a watershed's curve number leaves its statistics beside the model.
        const auto region = WatershedRegion::Create(m_model, feature->id());
        curveNumber = region->compositeCurveNumber();
        if (curveNumber >= 0 && !region->OutputStatistics())
            KVON_LOG(Log::Warning, "The statistics of watershed " << feature->id().featureID << " were not written.");
    }
    // A text: the panel's fields show integers as no number.
    addPropertyValue(CompositeCurveNumber, Dom(curveNumber >= 0 ? std::to_string(curveNumber) : std::string()));
    const auto method = ModelCore::ModelWater::HydrologyMethodFactory::createHydrologyMethod(
        shed->getHydrologyMethodType(), shed->getHydrologyParameters());
    addPropertyValue(HydrologyMethod, Dom(method ? kvon::ToUtf8(method->getMethodName()) : std::string()));
    addPropertyValue(HydrologyResult, hydrologyResult(*shed, curveNumber));
}

Dom WatershedViewModel::hydrologyResult(const IWatershedModel& shed, int curveNumber) const
{
    const bool imperial = m_unitCulture == UC_Imperial;
    const auto method = ModelCore::ModelWater::HydrologyMethodFactory::createHydrologyMethod(
        shed.getHydrologyMethodType(), shed.getHydrologyParameters());
    if (const auto* nrcs = dynamic_cast<const CurveNumberHydrologyMethod*>(method.get())) {
        if (curveNumber < 0)
            return Dom(std::string());
        const double runoff = nrcs->runoffDepthMm(curveNumber);
        return Dom(imperial ? watershedNumberText(runoff / kMillimetresPerInch, 2, "in")
                            : watershedNumberText(runoff, 1, "mm"));
    }
    if (const auto* rational = dynamic_cast<const RationalHydrologyMethod*>(method.get())) {
        // The peak over the model's default rainfall, asked in in/h.
        const auto rainfall = RainfallManager::Instance().getRainfall(RainfallManager::Instance().getModelDefaultRainfall());
        const double intensity = ModelCore::ModelWater::DrainageUtils::calculateInMinute(
            rainfall, rational->returnPeriodYears(), rational->timeOfConcentrationMin(),
            solvane::RainfallUnit_InchPerHour);
        if (!(intensity > 0.0))
            return Dom(std::string());
        const double peak = rational->peakFlowCfs(intensity, shed.getArea() / kSquareMetresPerAcre);
        return Dom(imperial ? watershedNumberText(peak, 1, "ft\u00b3/s")
                            : watershedNumberText(peak * kCubicMetresPerCubicFoot, 2, "m\u00b3/s"));
    }
    return Dom(std::string());
}

bool WatershedViewModel::setPropertyToAsset(ModelCore::IFeature* feature, const std::string& name, const Dom& value,
                                            bool& needsRefresh)
{
    auto* shed = dynamic_cast<IWatershedModel*>(feature);
    if (!shed)
        return false;
    if (name == ManualStyle) {
        if (!shed->setManualStyle(kvon::Utf8ToW(value.asString(std::string()))))
            return false;
        m_wroteRow = true;
        needsRefresh = true;
        return true;
    }
    if (WaterAssetViewModelBase::setPropertyToAsset(feature, name, value, needsRefresh))
        return true;
    KVON_LOG(Log::Warning, "Property '" << name << "' is not writable");
    return false;
}

std::vector<std::pair<ClassFeatureID, std::wstring>> WatershedViewModel::getSiblings() const
{
    std::vector<std::pair<ClassFeatureID, std::wstring>> siblings;
    std::vector<std::shared_ptr<ModelCore::IFeature>> features;
    if (!ModelCore::CacheManager::Instance()->getFeatures(context(), ModelCore::FeatureType_Watershed, nullptr,
                                                          features))
        return siblings;
    for (const auto& feature : features) {
        const auto shed = std::dynamic_pointer_cast<ModelCore::ModelWater::WatershedFeature>(feature);
        if (feature)
            siblings.emplace_back(feature->id(), shed ? shed->getName() : std::wstring());
    }
    return siblings;
}

std::shared_ptr<IWatershedModel> WatershedViewModel::model() const
{
    if (ids().size() != 1)
        return nullptr;
    const auto found = feature(ids().front());
    m_watershed = std::dynamic_pointer_cast<IWatershedModel>(found);
    return m_watershed;
}

} // namespace kvon
