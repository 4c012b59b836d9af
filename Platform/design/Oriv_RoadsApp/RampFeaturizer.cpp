#include "RampFeaturizer.h"

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_Platform/Log.h>

#include <vector>

namespace kvon {

RampFeaturizer::RampFeaturizer(Database* db) : RoadAlignmentFeaturizer(db) {}

RampFeaturizer::~RampFeaturizer() = default;

double RampFeaturizer::getTotalLength() const
{
    return designGeometry() ? designGeometry()->getConstraintManager()->horizontal().length() : 0.0;
}

void RampFeaturizer::prepareGeometry(DesignGeometryDef& geometry)
{
    if (m_stationElevations.size() < 2)
        return;
    const auto manager = geometry.getConstraintManager();
    const double start = manager->horizontal().startStation();
    const double reference = geometry.getReferencePoint().z;
    std::vector<DesignGeom::PVI> pvis;
    for (const auto& [station, elevation] : m_stationElevations)
        pvis.push_back({start + station, reference + elevation, 0.0});
    const DesignGeom::VProfile profile(pvis);
    if (profile.isEmpty()) {
        KVON_LOG(Log::Warning, L"The ramp's station elevations give no profile");
        return;
    }
    manager->vertical() = profile;
}

} // namespace kvon
