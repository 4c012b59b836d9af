/*
 * Chooses the axes once, at construction, reading the raw pointer before the shared pointer moves
 * into its member; without a system the world's axes stay.
 */
#include "LocalCSTransforms.h"

#include "SRSCoordSys.h"

namespace kvon {

namespace {

LocalCS::Axes localCSTransformsAxes(const SRSCoordSys* cs, bool geocentricScene)
{
    return geocentricScene && cs && !cs->IsArbitrary() ? LocalCS::Axes::EastNorthUp : LocalCS::Axes::World;
}

} // namespace

LocalCSTransforms::LocalCSTransforms(std::shared_ptr<SRSCoordSys> coordinateSystem, bool geocentricScene)
    : LocalCS(localCSTransformsAxes(coordinateSystem.get(), geocentricScene))
    , m_coordinateSystem(std::move(coordinateSystem))
{
}

} // namespace kvon
