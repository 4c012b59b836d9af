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

double IBridgeModel::startStation() const
{
    return 0.0;
}

double IBridgeModel::endStation() const
{
    return 0.0;
}

bool IBridgeModel::alignmentPoint(double station, Vec3d& point) const
{
    const std::shared_ptr<IRoadModel> road = hostRoadModel();
    return road && road->centrelinePoint(station, point);
}

std::wstring IBridgeModel::streetStyle() const
{
    return {};
}

void IBridgeModel::setAutomatic(bool /*automatic*/) {}

void IBridgeModel::setStructureIdentifier(const std::wstring& /*identifier*/) {}

void IBridgeModel::setStreetStyle(const std::wstring& /*streetStyle*/, double /*start*/, double /*end*/) {}

bool IBridgeModel::isReadyForExtension(int64_t /*options*/) const
{
    return false;
}

bool IBridgeModel::hasValidGeometry() const
{
    return false;
}

void IBridgeModel::postEditRefresh() {}

void IBridgeModel::markEdited(bool /*piers*/, bool /*abutments*/) {}

void IBridgeModel::componentRemoved(const std::shared_ptr<IBridgeModelComponent>& /*part*/) {}

IBridgeModelComponent::~IBridgeModelComponent() = default;

std::shared_ptr<IBridgeModelComponent> IBridgeModelComponent::ownerComponent() const
{
    return nullptr;
}

void IBridgeModelComponent::componentRemoved(const std::shared_ptr<IBridgeModelComponent>& /*part*/) {}

} // namespace kvon::ModelCore
