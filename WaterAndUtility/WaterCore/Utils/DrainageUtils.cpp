#include "DrainageUtils.h"

#include <WaterAndUtility/WaterCore/Watershed/CurveNumberTable.h>

#include <Oriv_HydrologyEngine/HydrologyMethodFactory.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/IWatershedModel.h>
#include <Oriv_Platform/Log.h>

namespace kvon::ModelCore::ModelWater {

namespace {

double drainageMinuteToSecond(double minutes)
{
    return minutes * 60.0;
}

} // namespace

double DrainageUtils::calculateInMinute(std::shared_ptr<solvane::Rainfall> rainfall, double frequency,
                                        double durationMin)
{
    return rainfall ? rainfall->intensityAt(frequency, drainageMinuteToSecond(durationMin)) : 0.0;
}

double DrainageUtils::calculateInMinute(std::shared_ptr<solvane::Rainfall> rainfall, double frequency,
                                        double durationMin, solvane::RainfallUnit unit)
{
    return rainfall ? rainfall->calculate(frequency, drainageMinuteToSecond(durationMin), unit) : 0.0;
}

std::shared_ptr<IHydrologyMethod> DrainageUtils::GetHydrologyMethod(const std::shared_ptr<IWatershedModel>& watershed)
{
    if (!watershed)
        return nullptr;
    return HydrologyMethodFactory::createHydrologyMethod(watershed->getHydrologyMethodType(),
                                                         watershed->getHydrologyParameters());
}

bool DrainageUtils::IsUserDefinedHydrology(const std::shared_ptr<IWatershedModel>& watershed)
{
    const auto method = GetHydrologyMethod(watershed);
    if (!method) {
        KVON_LOG(Log::Error, "Hydrology method is null.");
        return true;
    }
    return method->getMethodType() == IHydrologyMethod::MethodType_UserDefined;
}

bool DrainageUtils::CopyHydrology(const std::shared_ptr<IWatershedModel>& source,
                                  std::shared_ptr<IWatershedModel>& target)
{
    if (!source || !target || source->getIdentifier().classFeatureID == target->getIdentifier().classFeatureID)
        return false;
    const auto method = GetHydrologyMethod(source);
    if (!method || method->getMethodType() == IHydrologyMethod::MethodType_UserDefined)
        return false;
    const auto copy = HydrologyMethodFactory::createHydrologyMethod(method->getMethodType());
    if (!copy || !copy->setParameters(source->getHydrologyParameters()))
        return false;
    const int previousType = target->getHydrologyMethodType();
    const HydrologyParameters previousParameters = target->getHydrologyParameters();
    target->setHydrologyParameters(copy->getParameters());
    target->setHydrologyMethodType(copy->getMethodType());
    if (target->save())
        return true;
    KVON_LOG(Log::Error, "The hydrology of watershed " << target->getIdentifier().classFeatureID.featureID
                                                       << " could not be saved; it keeps its own.");
    target->setHydrologyMethodType(previousType);
    target->setHydrologyParameters(previousParameters);
    return false;
}

int DrainageUtils::GetCurveNumber(const kvon::api::CoreModel* model, int landUseCode, char soilCode)
{
    const auto table = kvon::CurveNumberTable::Open(model);
    return table ? table->curveNumber(landUseCode, static_cast<signed char>(soilCode)) : -1;
}

bool DrainageUtils::SaveDomToJsonFile(const std::wstring& path, const kvon::Dom& document)
{
    return !path.empty() && kvon::DomWriterJson::ToFilename(path, document, "\t", "\r\n");
}

} // namespace kvon::ModelCore::ModelWater
