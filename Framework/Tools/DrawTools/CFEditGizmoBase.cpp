#include "CFEditGizmoBase.h"

namespace kvon {

CFEditGizmoBase::~CFEditGizmoBase() = default;

bool CFEditGizmoBase::GetStatusLine(const Vec3d&, const Unit&, std::string&)
{
    return false;
}

} // namespace kvon
