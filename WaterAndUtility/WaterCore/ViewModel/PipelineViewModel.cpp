#include "PipelineViewModel.h"

#include <WaterAndUtility/WaterCore/PipeAnalysis/PipeSizeHelper.h>

#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_ModelCore/ModelWater/IDrainagePipelineModelManip.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_Platform/Units/UnitConverter.h>

#include <QString>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kvon {

using ModelCore::ModelWater::IDrainagePipelineModelInfo;
using ModelCore::ModelWater::IDrainagePipelineModelManip;

namespace {

const char* const kPipelineKeys[] = {"manualStyle", "pipeType", "isForDrainage", "availableSizes",
                                     "size",        "material", "networkName",   "length",
                                     "slope",       "startInvert", "endInvert"};

std::string pipelineUtf8(const std::wstring& text) { return QString::fromStdWString(text).toStdString(); }

std::wstring pipelineWide(const Dom& value)
{
    return value.isString() ? QString::fromStdString(value.asString()).toStdWString() : std::wstring();
}

// The display unit's abbreviation after a blank; empty without one.
std::string pipelineUnitSuffix(Unit unit)
{
    const auto services = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    const std::wstring name = services ? services->unitString(unit, true) : std::wstring();
    return name.empty() ? std::string() : " " + pipelineUtf8(name);
}

} // namespace

PipelineViewModel::PipelineViewModel(int64_t context, std::vector<ClassFeatureID> ids, std::string assetType,
                                     UnitCulture unitCulture)
    : WaterAssetViewModelBase(context, std::move(ids), std::move(assetType)), m_unitCulture(unitCulture)
{
    for (const char* key : kPipelineKeys)
        addProperty(key, Platform::Properties::Property::ReadWrite);
    initCircularSizeMap();
    WaterAssetViewModelAbstract::refresh();
    bindAllPropertyChanged();
    // Fixed: never cleared by a refresh, never written.
    addProperty("availableMaterials", CreateMaterialList(), Platform::Properties::Property::Read);
    markFixed("availableMaterials");
}

PipelineViewModel::~PipelineViewModel() { m_circularSizes.clear(); }

bool PipelineViewModel::SizeKeyLess::operator()(const std::string& a, const std::string& b) const
{
    return StringUtils::String2Double(a, 0.0) < StringUtils::String2Double(b, 0.0);
}

bool PipelineViewModel::IsDrainageType(int64_t context, const ClassFeatureID& id)
{
    const auto pipe = ModelCore::CacheManager::Instance()->getFeatureAs<IDrainagePipelineModelInfo>(context, id);
    return pipe && pipe->getForDrainage() == 1;
}

Dom PipelineViewModel::CreateMaterialList()
{
    static const std::pair<const char*, const char*> materials[] = {
        {"Concrete", "Concrete"},
        {"Corrugated Metal", "Corrugated Metal"},
        {"HDPE", "High Density Polyethylene"},
        {"Corrugated HDPE", "Corrugated High Density Polyethylene"},
        {"Ductile Iron", "Ductile Iron"},
        {"PVC", "Polyvinyl Chloride"},
    };
    std::vector<std::string> names;
    for (const auto& material : materials)
        names.emplace_back(material.first);
    std::sort(names.begin(), names.end());
    Dom list = Dom::Array();
    for (const std::string& name : names)
        list.append(Dom(name));
    return list;
}

std::string PipelineViewModel::CreateSizeString(PipelineType type, const Vec2d& size, UnitCulture unitCulture)
{
    const Unit unit = unitCulture == UC_Imperial ? UOM_Inch : UOM_Millimeter;
    const std::string suffix = pipelineUnitSuffix(unit);
    const auto shown = [&](double metres) {
        return pipelineUtf8(StringUtils::Double2String(UnitConverter::MetersToUnit(unit, metres), 0)) + suffix;
    };
    if (type == PipelineType_Circular)
        return shown(std::max(size.x, size.y));
    return shown(size.x) + " x " + shown(size.y);
}

void PipelineViewModel::initCircularSizeMap()
{
    m_circularSizes.clear();
    const auto services = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    const std::wstring folder = services ? services->localLibraryDataPath() : std::wstring();
    PipeSizeHelper helper;
    std::vector<Vec2d> sizes;
    if (!helper.init(folder, m_unitCulture, solvane::PipeShape_Circular) || !helper.getPipeSizeList(sizes))
        return;
    for (const Vec2d& size : sizes) {
        const double d = std::max(size.x, size.y);
        // A later size of the same shown number replaces the earlier one.
        m_circularSizes[CreateSizeString(PipelineType_Circular, {d, d}, m_unitCulture)] = size;
    }
}

Dom PipelineViewModel::circularVailableSizes() const
{
    Dom list = Dom::Array();
    for (const auto& entry : m_circularSizes)
        list.append(Dom(entry.first));
    return list;
}

Dom PipelineViewModel::convertSizeToDom(const Vec2d& size, PipelineType type) const
{
    return Dom(CreateSizeString(type, size, m_unitCulture));
}

void PipelineViewModel::getPropertiesFromAsset(ModelCore::IFeature* feature)
{
    WaterAssetViewModelBase::getPropertiesFromAsset(feature);
    const auto* pipe = dynamic_cast<const IDrainagePipelineModelInfo*>(feature);
    if (!pipe)
        return;
    const bool drainage = pipe->getForDrainage() == 1;
    addPropertyValue("isForDrainage", Dom(drainage));
    if (!drainage)
        return;
    const PipelineType type = pipe->getPipeType();
    addPropertyValue("manualStyle", Dom(pipelineUtf8(pipe->getStyleName())));
    addPropertyValue("pipeType", Dom(static_cast<int>(type)));
    addPropertyValue("availableSizes", type == PipelineType_Circular ? circularVailableSizes() : Dom::Array());
    addPropertyValue("size", convertSizeToDom(pipe->getSize(), type));
    addPropertyValue("material", Dom(pipelineUtf8(pipe->getMaterial())));
    addPropertyValue("networkName", Dom(pipelineUtf8(pipe->getNetworkName())));
    addPropertyValue("length", Dom(pipe->getLength()));
    addPropertyValue("slope", Dom(pipe->getSlope()));
    addPropertyValue("startInvert", Dom(pipe->getStartInvert()));
    addPropertyValue("endInvert", Dom(pipe->getEndInvert()));
}

bool PipelineViewModel::setPropertyToAsset(ModelCore::IFeature* feature, const std::string& name, const Dom& value,
                                           bool& needsRefresh)
{
    auto* pipe = dynamic_cast<IDrainagePipelineModelManip*>(feature);
    if (!pipe)
        return false;
    needsRefresh = true;
    double number = 0.0;
    if (name == "manualStyle") {
        pipe->setStyleName(pipelineWide(value));
        return true;
    }
    if (name == "material") {
        pipe->setMaterial(pipelineWide(value));
        return true;
    }
    if (name == "size" && pipe->getPipeType() == PipelineType_Circular) {
        const std::string text = value.isString() ? value.asString() : std::string();
        // The number counts, so a size typed without its unit is found too.
        const auto found = text.empty() ? m_circularSizes.end() : m_circularSizes.find(text);
        if (found == m_circularSizes.end()) {
            KVON_LOG(Log::Warning, "Can not find corresponding size for the key: " << text.c_str());
            return false;
        }
        pipe->setSize(found->second);
        return true;
    }
    if ((name == "startInvert" || name == "endInvert") && ReadNumber(value, number)) {
        if (name == "startInvert")
            pipe->setStartInvert(number);
        else
            pipe->setEndInvert(number);
        return true;
    }
    if (WaterAssetViewModelBase::setPropertyToAsset(feature, name, value, needsRefresh))
        return true;
    KVON_LOG(Log::Warning, "Property '" << name << "' is not writable");
    return false;
}

} // namespace kvon
