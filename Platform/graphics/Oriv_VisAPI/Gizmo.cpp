/*
 * Holds the state gizmos share: a size, a position and a done flag that turns the per-frame
 * update's answer false.
 */
#include "Gizmo.h"

namespace kvon {

Gizmo::Gizmo() = default;

Gizmo::~Gizmo() = default;

bool Gizmo::onGizmoUpdate(float, float, double)
{
    return !m_done;
}

void Gizmo::SetDone()
{
    m_done = true;
}

void Gizmo::SetSize(float x, float y, float z)
{
    m_size = Vec3f(x, y, z);
}

void Gizmo::SetPosition(const Vec3f& position)
{
    m_position = position;
}

} // namespace kvon
