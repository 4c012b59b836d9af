#include "ITunnelModel.h"

namespace kvon::ModelCore {

ITunnelModel::~ITunnelModel() = default;

FeatureType ITunnelModel::featureType() const
{
    return FeatureType_Tunnel;
}

IStructureComponentPart::~IStructureComponentPart() = default;

} // namespace kvon::ModelCore
