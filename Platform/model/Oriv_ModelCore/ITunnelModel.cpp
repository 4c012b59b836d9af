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

double ITunnelModel::startStation() const
{
    return 0.0;
}

double ITunnelModel::endStation() const
{
    return 0.0;
}

LocalCS ITunnelModel::localCS() const
{
    const std::shared_ptr<IRoadModel> road = hostRoadModel();
    return road ? road->localCSAt(startStation()) : LocalCS(LocalCS::Axes::World);
}

bool ITunnelModel::update(bool /*regenerate*/)
{
    return true;
}

bool ITunnelModel::setName(const std::wstring& /*name*/)
{
    return false;
}

void ITunnelModel::addAffectedClassIDs(std::set<short>& classes) const
{
    classes.insert(static_cast<short>(id().classID));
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

std::map<std::wstring, double> IStructureComponentPart::parameters() const
{
    return {};
}

bool IStructureComponentPart::setParameter(const std::wstring&, double)
{
    return false;
}

} // namespace kvon::ModelCore
