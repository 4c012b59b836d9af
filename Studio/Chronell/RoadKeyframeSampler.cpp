#include "RoadKeyframeSampler.h"

#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kvon {

namespace {

std::wstring roadSamplerName(const ModelCore::IRoadModel& road)
{
    const ClassFeatureID id = road.id();
    if (const Database* db = ModelCore::CacheManager::DatabaseFromContext(road.context())) {
        DatabaseTable table(db, id.classID);
        if (table.isValid() && table.queryID(id.featureID) && !table.isNull(L"Name")) {
            const std::wstring name = table.get(L"Name").AsString();
            if (!name.empty())
                return name;
        }
    }
    return L"Road " + std::to_wstring(id.featureID);
}

} // namespace

bool RoadKeyframeSampler::sample(const ModelCore::IRoadModel& road, const std::wstring& /*resourceDataPath*/,
                                 const Callback& callback, std::wstring& name, const Parameters& parameters)
{
    const std::shared_ptr<const ModelCore::IHorizGeomInfo> horizontal = road.horizontalGeometry();
    if (!horizontal || !callback)
        return false;
    const double start = horizontal->getStartStation();
    const double length = horizontal->getLength();
    if (!std::isfinite(start) || !std::isfinite(length) || length <= 0.0)
        return false;
    name = roadSamplerName(road);
    const double end = start + length;
    const double spacing = parameters.keyframeDensity > 0.0 ? parameters.keyframeDensity : kDefaultSpacing;
    const double speed = parameters.speed > 0.0 ? parameters.speed : kAutomaticSpeed;
    const double direction = parameters.followInReverse ? -1.0 : 1.0;

    std::vector<double> stations;
    const size_t steps = size_t(std::ceil(length / spacing - 1e-9));
    for (size_t i = 0; i <= steps; ++i) {
        const double along = std::min(double(i) * spacing, length);
        stations.push_back(parameters.followInReverse ? end - along : start + along);
        if (parameters.mode == 1)
            break;
    }
    const Vec3d lift(0.0, 0.0, kEyeHeight);
    for (size_t i = 0; i < stations.size(); ++i) {
        const double station = stations[i];
        Vec3d here, ahead;
        if (!road.centrelinePoint(station, here))
            continue;
        // Past the road's end the direction of its last metre goes on.
        const double aheadStation = std::clamp(station + direction * kLookAhead, start, end);
        ViewPoint view;
        view.eye = here + lift;
        if (aheadStation != station && road.centrelinePoint(aheadStation, ahead)) {
            view.target = ahead + lift;
        } else {
            Vec3d back;
            const double backStation = std::clamp(station - direction, start, end);
            if (!road.centrelinePoint(backStation, back) || backStation == station)
                continue;
            view.target = here + (here - back).normalized() * kLookAhead + lift;
        }
        view.up = Vec3d(0.0, 0.0, 1.0);
        callback(station, std::abs(station - stations.front()) / speed, view);
    }
    return true;
}

} // namespace kvon
