#include "DrawToolBase.h"

namespace kvon {

DrawToolBase::DrawToolBase(QObject* parent)
    : NavToolBase(parent)
{
}

DrawToolBase::~DrawToolBase() = default;

EditGizmoBase* DrawToolBase::FindEditGizmo()
{
    return nullptr;
}

} // namespace kvon
