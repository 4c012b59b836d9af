#include "DesignGeometryEditGizmo.h"

#include <Framework/InteractionContext/InteractionContext.h>

namespace kvon {

DesignGeometryEditGizmo::DesignGeometryEditGizmo(DrawToolBase* tool, const LocalCS* localCS)
    : EditGizmoBase(tool, localCS)
    , m_tool(tool)
{
}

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

bool DesignGeometryEditGizmo::SplitFeature(float, float, bool) { return false; }
bool DesignGeometryEditGizmo::AddVertex(float, float, bool) { return false; }
bool DesignGeometryEditGizmo::AppendVertex(float, float, bool) { return false; }
bool DesignGeometryEditGizmo::RemoveVertex(float, float, bool) { return false; }
void DesignGeometryEditGizmo::GeometryChanged() {}
bool DesignGeometryEditGizmo::ShowContextMenu(QMouseEvent*) { return false; }
unsigned DesignGeometryEditGizmo::GetGripGizmosSize() const { return 0; }
bool DesignGeometryEditGizmo::GetGripPt(unsigned, Vec3d&) const { return false; }
std::shared_ptr<GripGizmo> DesignGeometryEditGizmo::GetGripNode(const ObjectInfo&) { return nullptr; }

} // namespace kvon
