#include <GyrantUI/GyrantOriv/Core/ShotKinds.h>

#include <GyrantUI/GyrantOriv/Core/ProjectionTransitionShot.h>

namespace Gyrant {

bool IsRotatingShot(const Shot*)
{
    return false;
}

bool IsViewAlignShot(const Shot*)
{
    return false;
}

bool IsProjectionTransitionShot(const Shot* shot)
{
    return dynamic_cast<const ProjectionTransitionShot*>(shot) != nullptr;
}

} // namespace Gyrant
