#include "DesignGeometryEditGizmo.h"

#include <Framework/InteractionContext/InteractionContext.h>

namespace kvon {

DesignGeometryEditGizmo::~DesignGeometryEditGizmo()
{
    if (AppLayer::InteractionContext* context = AppLayer::InteractionContext::GetInteractionContext())
        context->stopFacetWaypointTracking();
}

bool DesignGeometryEditGizmo::hasStatusLine() const
{
    return false;
}

bool DesignGeometryEditGizmo::GetStatusLine(const Vec3d&, const Unit&, std::string&) const
{
    return false;
}

} // namespace kvon
