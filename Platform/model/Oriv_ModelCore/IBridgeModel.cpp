#include "IBridgeModel.h"

namespace kvon::ModelCore {

IBridgeModel::~IBridgeModel() = default;

FeatureType IBridgeModel::featureType() const
{
    return FeatureType_Bridge;
}

IBridgeModelComponent::~IBridgeModelComponent() = default;

} // namespace kvon::ModelCore
