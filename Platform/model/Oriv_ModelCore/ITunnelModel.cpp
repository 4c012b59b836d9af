#include "ITunnelModel.h"

namespace kvon::ModelCore {

ITunnelModel::~ITunnelModel() = default;

FeatureType ITunnelModel::featureType() const
{
    return FeatureType_Tunnel;
}

std::wstring ITunnelModel::name() const
{
    return {};
}

void ITunnelModel::componentRemoved(const std::shared_ptr<IFeature>& /*part*/) {}

std::vector<std::shared_ptr<IStructureComponentPart>> ITunnelModel::segments() const
{
    return {};
}

IStructureComponentPart::~IStructureComponentPart() = default;

double IStructureComponentPart::startStation() const
{
    return 0.0;
}

double IStructureComponentPart::endStation() const
{
    return 0.0;
}

} // namespace kvon::ModelCore
