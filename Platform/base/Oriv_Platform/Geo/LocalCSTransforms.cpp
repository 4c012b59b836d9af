#include "LocalCSTransforms.h"

#include "SRSCoordSys.h"

namespace kvon {

namespace {

LocalCS::Axes localCSTransformsAxes(const SRSCoordSys* cs)
{
    return cs && !cs->IsArbitrary() ? LocalCS::Axes::EastNorthUp : LocalCS::Axes::World;
}

} // namespace

LocalCSTransforms::LocalCSTransforms(std::shared_ptr<SRSCoordSys> coordinateSystem)
    : LocalCS(localCSTransformsAxes(coordinateSystem.get()))
    , m_coordinateSystem(std::move(coordinateSystem))
{
}

} // namespace kvon
