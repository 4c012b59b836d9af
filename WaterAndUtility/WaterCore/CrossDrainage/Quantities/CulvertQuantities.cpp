#include "CulvertQuantities.h"

#include <WaterAndUtility/WaterCore/Culvert/AdditionalCulvertAnalysisUtils.h>
#include <WaterAndUtility/WaterCore/Quantities/QuantitiesUtils.h>
#include <WaterAndUtility/WaterCore/ViewModel/CulvertViewModel.h>

#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_ModelCore/ModelWater/ICulvertModelInfo.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

namespace kvon {

using ModelCore::CacheManager;

const char* const CulvertQuantities::CulvertTitle = "Culverts";
QuantitiesData::MetaData CulvertQuantities::MetaList;
CountPropMeta<CulvertQuantities> CulvertQuantities::METACount(CulvertQuantities::MetaList, "Count");
LengthPropMeta<CulvertQuantities> CulvertQuantities::METALength(CulvertQuantities::MetaList, "Length");

CulvertQuantities::CulvertQuantities(const std::wstring& name) : QuantitiesData(name) { resetValues(); }

std::shared_ptr<CulvertQuantities> CulvertQuantities::CreateInstance()
{
    const char* context = "kvon::CulvertQuantities";
    std::shared_ptr<CulvertQuantities> record(new CulvertQuantities(translateText(context, CulvertTitle)));
    record->setPropDisplayName("Count", translateText(context, "Count"));
    record->setPropDisplayName("Length", WaterModelAPI::lengthDisplayName(context));
    return record;
}

bool CulvertQuantities::Query(Database*, const std::vector<ClassFeatureID>& ids)
{
    const auto core = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    if (!core)
        return false;
    const int64_t ctx = core->modelContext();
    const UnitCulture culture = core->unitCulture();
    const AdditionalCulvertAnalysisUtils names;
    for (const ClassFeatureID& id : ids) {
        const auto culvert = CacheManager::Instance()->getFeatureAs<ModelCore::ModelWater::ICulvertModelInfo>(ctx, id);
        if (!culvert)
            continue;
        const auto shape = static_cast<solvane::CulvertShapeType>(culvert->getShape());
        const auto material = static_cast<solvane::CulvertMaterialType>(culvert->getMaterial());
        const Vec3d a = culvert->getEntrance(), b = culvert->getExit();
        addCulvert(culvert->getShape(), names.getDisplayShapeName(shape, true), names.getDisplayMaterialName(material, true),
                   Utf8ToW(CulvertViewModel::BarrelSizeName(culvert.get(), culture)), (a - b).length());
    }
    return true;
}

void CulvertQuantities::addCulvert(int shape, const std::wstring& shapeName, const std::wstring& materialName,
                                   const std::wstring& sizeName, double length)
{
    WaterModelAPI::toDisplayDistance(length, false, false);
    auto& shapeItem = addItem(std::to_wstring(shape), shapeName);
    onCulvertAdded(length);
    const std::wstring text = sizeName + L" " + materialName;
    auto* byShape = dynamic_cast<CulvertQuantities*>(shapeItem.get());
    if (!byShape)
        return;
    auto& sizeItem = byShape->addItem(text, text);
    byShape->onCulvertAdded(length);
    if (auto* bySize = dynamic_cast<CulvertQuantities*>(sizeItem.get()))
        bySize->onCulvertAdded(length);
}

void CulvertQuantities::onCulvertAdded(double length)
{
    ++m_count;
    m_length += length;
}

std::string CulvertQuantities::getPropValueDisplayString(const std::string& key) const
{
    return key == "Length" ? WaterModelAPI::formatDistance(m_length, false, false)
                           : QuantitiesData::getPropValueDisplayString(key);
}

} // namespace kvon
