#include "ITunnelModel.h"

#include <Oriv_Platform/Math/GeometryBuffer.h>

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

bool ITunnelModel::stationAt(const Vec3d& point, double& station) const
{
    const std::shared_ptr<IRoadModel> road = hostRoadModel();
    const auto line = road ? road->getStationRangeGeometry(startStation(), endStation(), 0) : nullptr;
    if (!line)
        return false;
    std::vector<Vec3d> points;
    for (size_t i = 0; i < line->point_count(); ++i)
        points.push_back(line->GetPoint(i));
    return StationAlongLine(points, startStation(), point, station);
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

Dom IStructureComponentPart::definition() const
{
    return Dom::Object();
}

bool IStructureComponentPart::setDefinitionValue(const std::string&, const Dom&)
{
    return false;
}

} // namespace kvon::ModelCore
