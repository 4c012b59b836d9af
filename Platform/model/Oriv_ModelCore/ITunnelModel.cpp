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

IStructureComponentPart::~IStructureComponentPart() = default;

} // namespace kvon::ModelCore
