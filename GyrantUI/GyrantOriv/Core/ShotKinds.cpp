/*
 * Run-time type tests on a shot, done by dynamic_cast, so a null shot gives false and a class
 * derived from a tested one also matches; the casts need complete types, hence the concrete shot
 * headers.
 */
#include <GyrantUI/GyrantOriv/Core/ShotKinds.h>

#include <GyrantUI/GyrantOriv/Core/CraneShot.h>
#include <GyrantUI/GyrantOriv/Core/LookShot.h>
#include <GyrantUI/GyrantOriv/Core/OrbitShot.h>
#include <GyrantUI/GyrantOriv/Core/ProjectionTransitionShot.h>
#include <GyrantUI/GyrantOriv/Core/ViewAlignShot.h>

namespace Gyrant {

bool IsRotatingShot(const Shot* shot)
{
    return dynamic_cast<const CraneShot*>(shot) || dynamic_cast<const LookShot*>(shot)
        || dynamic_cast<const OrbitShot*>(shot);
}

bool IsViewAlignShot(const Shot* shot)
{
    return dynamic_cast<const ViewAlignShot*>(shot) != nullptr;
}

bool IsProjectionTransitionShot(const Shot* shot)
{
    return dynamic_cast<const ProjectionTransitionShot*>(shot) != nullptr;
}

} // namespace Gyrant
