#include "CFEditGizmoBase.h"

namespace kvon {

CFEditGizmoBase::CFEditGizmoBase(DrawToolBase* tool, const LocalCS* localCS)
    : EditGizmoBase(tool, localCS)
    , m_tool(tool)
{
}

CFEditGizmoBase::~CFEditGizmoBase() = default;

bool CFEditGizmoBase::GetStatusLine(const Vec3d&, const Unit&, std::string&)
{
    return false;
}

bool CFEditGizmoBase::SplitFeature(float, float, bool) { return false; }
bool CFEditGizmoBase::AddVertex(float, float, bool) { return false; }
bool CFEditGizmoBase::AppendVertex(float, float, bool) { return false; }
bool CFEditGizmoBase::RemoveVertex(float, float, bool) { return false; }
void CFEditGizmoBase::GeometryChanged() {}
bool CFEditGizmoBase::ShowContextMenu(QMouseEvent*) { return false; }
unsigned CFEditGizmoBase::GetGripGizmosSize() const { return 0; }
bool CFEditGizmoBase::GetGripPt(unsigned, Vec3d&) const { return false; }
std::shared_ptr<GripGizmo> CFEditGizmoBase::GetGripNode(const ObjectInfo&) { return nullptr; }

} // namespace kvon
