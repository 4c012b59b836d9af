#include "CFTransitionValidator.h"

#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>

#include <cmath>
#include <vector>

namespace kvon {

CFTransitionValidator::CFTransitionValidator(double minSpacing) : m_minSpacing(minSpacing) {}

CFTransitionValidator::~CFTransitionValidator() = default;

bool CFTransitionValidator::validateStation(const std::shared_ptr<ModelCore::IRoadModel>& model,
                                            const Transitions::TransitionKey& key, double requested, double& station)
{
    station = requested;
    if (!model)
        return true;
    if (const auto horizontal = model->horizontalGeometry())
        if (requested < horizontal->getStartStation() || requested > horizontal->getEndStation())
            return false;
    const auto reader = model->zoneReader();
    if (!reader)
        return true;
    std::vector<Transitions::TransitionKey> near;
    if (!reader->transitionsNear(key.first, requested, m_minSpacing, near) || near.empty())
        return true;
    for (const Transitions::TransitionKey& other : near) {
        if (other == key)
            continue;
        double at = 0.0;
        if (!reader->transitionStation(other, at) || std::fabs(at - requested) > 1.0)
            return false;
        station = at;
    }
    return true;
}

bool CFTransitionValidator::validatePoint(const std::shared_ptr<ModelCore::IRoadModel>& model,
                                          const Transitions::TransitionKey& key, const Vec3d& point, Vec3d& corrected,
                                          double& station)
{
    const auto horizontal = model ? model->horizontalGeometry() : nullptr;
    if (!horizontal)
        return true;
    ModelCore::HorizLocation location;
    if (!horizontal->getGeomDataNearPoint(Vec3d(point.x, point.y, 0.0), location))
        return true;
    corrected = point;
    const bool result = validateStation(model, key, location.station, station);
    Vec3d at;
    if (result && station != location.station && horizontal->getPointAtStation(station, at)) {
        corrected.x = at.x;
        corrected.y = at.y;
    }
    return result;
}

} // namespace kvon
