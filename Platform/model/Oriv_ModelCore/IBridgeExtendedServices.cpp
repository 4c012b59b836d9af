#include "IBridgeExtendedServices.h"

namespace kvon::ModelCore {

IBridgeExtendedServices::~IBridgeExtendedServices() = default;

bool IBridgeExtendedServices::regenerateVolumes(int64_t, const ClassFeatureID&)
{
    return false;
}

bool IBridgeExtendedServices::dimensionsUpdatePending(int64_t, const FeatureIdentifier&) const
{
    return false;
}

bool IBridgeExtendedServices::updateDimensions(int64_t, const FeatureIdentifier&)
{
    return false;
}

bool IBridgeExtendedServices::updateGeometry(int64_t, const FeatureIdentifier&)
{
    return false;
}

double IBridgeExtendedServices::clearanceValue() const
{
    return 5.0;
}

bool IBridgeExtendedServices::partParameters(int64_t, const ClassFeatureID&, std::map<std::wstring, Dom>&) const
{
    return false;
}

} // namespace kvon::ModelCore
