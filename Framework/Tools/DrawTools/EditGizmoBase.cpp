#include "EditGizmoBase.h"

namespace kvon {

EditGizmoBase::EditGizmoBase(DrawToolBase* tool)
    : m_tool(tool)
{
}

EditGizmoBase::~EditGizmoBase() = default;

} // namespace kvon
