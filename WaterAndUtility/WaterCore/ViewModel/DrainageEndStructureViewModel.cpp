#include "DrainageEndStructureViewModel.h"

#include "PipelineViewModel.h"

#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/ModelWater/IDrainageEndStructureModelManip.h>
#include <Oriv_Platform/Log.h>

#include <QString>

#include <cmath>
#include <utility>

namespace kvon {

using ModelCore::ModelWater::IDrainageEndStructureModelInfo;
using ModelCore::ModelWater::IDrainageEndStructureModelManip;

const char* const DrainageEndStructureViewModel::NetworkName = "networkName";
const char* const DrainageEndStructureViewModel::FamilyName = "familyName";
const char* const DrainageEndStructureViewModel::ConnectionSize = "connectionSize";
const char* const DrainageEndStructureViewModel::InvertElevation = "invertElevation";

DrainageEndStructureViewModel::DrainageEndStructureViewModel(int64_t context, std::vector<ClassFeatureID> ids,
                                                             std::string assetType, UnitCulture unitCulture)
    : WaterAssetViewModelBase(context, std::move(ids), std::move(assetType)), m_unitCulture(unitCulture)
{
    for (const char* key : {NetworkName, FamilyName, ConnectionSize, InvertElevation})
        addProperty(key, Platform::Properties::Property::ReadWrite);
    refresh();
    bindAllPropertyChanged();
}

DrainageEndStructureViewModel::~DrainageEndStructureViewModel() = default;

bool DrainageEndStructureViewModel::IsEndStructure(int64_t context, const ClassFeatureID& id)
{
    return static_cast<bool>(
        ModelCore::CacheManager::Instance()->getFeatureAs<IDrainageEndStructureModelInfo>(context, id));
}

void DrainageEndStructureViewModel::setUnitCulture(UnitCulture unitCulture)
{
    if (unitCulture == m_unitCulture)
        return;
    m_unitCulture = unitCulture;
    refresh();
}

Dom DrainageEndStructureViewModel::createSizeString(double metres) const
{
    return Dom(PipelineViewModel::CreateSizeString(PipelineType_Circular, {metres, metres}, m_unitCulture));
}

// The model's frame is the local one at any point up to a plan shift, so a
// height reads and writes as the point's own z.
double DrainageEndStructureViewModel::getInvertElevation(const IDrainageEndStructureModelInfo* info) const
{
    return info ? info->getInsertionPoint().z : 0.0;
}

void DrainageEndStructureViewModel::setInvertElevation(IDrainageEndStructureModelManip* manip, double elevation)
{
    if (!manip)
        return;
    Vec3d point = manip->getInsertionPoint();
    point.z = elevation;
    manip->setInsertionPoint(point);
}

void DrainageEndStructureViewModel::getPropertiesFromAsset(ModelCore::IFeature* feature)
{
    WaterAssetViewModelBase::getPropertiesFromAsset(feature);
    const auto* info = dynamic_cast<const IDrainageEndStructureModelInfo*>(feature);
    if (!info)
        return;
    addPropertyValue(NetworkName, Dom(QString::fromStdWString(info->getNetworkName()).toStdString()));
    addPropertyValue(FamilyName, Dom(QString::fromStdWString(info->getPartFamilyName()).toStdString()));
    addPropertyValue(ConnectionSize, createSizeString(info->getConnectionSize()));
    addPropertyValue(InvertElevation, Dom(getInvertElevation(info)));
}

bool DrainageEndStructureViewModel::setPropertyToAsset(ModelCore::IFeature* feature, const std::string& name,
                                                       const Dom& value, bool& needsRefresh)
{
    auto* manip = dynamic_cast<IDrainageEndStructureModelManip*>(feature);
    if (!manip)
        return false;
    if (name == InvertElevation) {
        double elevation = 0.0;
        if (!ReadNumber(value, elevation)) {
            KVON_LOG(Log::Warning, "Invert elevation '" << value.asString() << "' is no number");
            return false;
        }
        setInvertElevation(manip, elevation);
        needsRefresh = true;
        return true;
    }
    if (WaterAssetViewModelBase::setPropertyToAsset(feature, name, value, needsRefresh))
        return true;
    KVON_LOG(Log::Warning, "Property '" << name << "' is not writable");
    return false;
}

} // namespace kvon
