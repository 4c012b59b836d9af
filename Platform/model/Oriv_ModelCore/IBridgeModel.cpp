#include "IBridgeModel.h"

namespace kvon::ModelCore {

IBridgeModel::~IBridgeModel() = default;

FeatureType IBridgeModel::featureType() const
{
    return FeatureType_Bridge;
}

std::wstring IBridgeModel::structureIdentifier() const
{
    return {};
}

std::wstring IBridgeModel::streetStyle() const
{
    return {};
}

void IBridgeModel::setAutomatic(bool /*automatic*/) {}

void IBridgeModel::markEdited(bool /*piers*/, bool /*abutments*/) {}

void IBridgeModel::componentRemoved(const std::shared_ptr<IBridgeModelComponent>& /*part*/) {}

IBridgeModelComponent::~IBridgeModelComponent() = default;

std::shared_ptr<IBridgeModelComponent> IBridgeModelComponent::ownerComponent() const
{
    return nullptr;
}

void IBridgeModelComponent::componentRemoved(const std::shared_ptr<IBridgeModelComponent>& /*part*/) {}

} // namespace kvon::ModelCore
