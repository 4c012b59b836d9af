#include "IWaterUtilityServices.h"

namespace kvon::ModelCore {

IWaterUtilityServices::~IWaterUtilityServices() = default;

bool IWaterUtilityServices::recordUndoStep(const std::wstring&, const std::function<bool()>&)
{
    return false;
}

bool IWaterUtilityServices::selectFeature(const ClassFeatureID&)
{
    return false;
}

signals::connection IWaterUtilityServices::connectUnitsChanged(std::function<void()>)
{
    return {};
}

} // namespace kvon::ModelCore
