#include "CanvasGizmoManager.h"

#include <Oriv_Platform/Log.h>
#include <Oriv_VisAPI/Gizmo.h>

#include <algorithm>

namespace kvon {

CanvasGizmoManager::CanvasGizmoManager() = default;

CanvasGizmoManager::~CanvasGizmoManager()
{
    deleteDoneGizmos();
}

void CanvasGizmoManager::Animate(double time)
{
    // A gizmo's update may add or remove gizmos: walk a copy, and skip the
    // ones that left meanwhile.
    const std::vector<Gizmo*> targets = m_gizmos;
    for (Gizmo* gizmo : targets) {
        if (!Contains(gizmo))
            continue;
        if (!gizmo->onGizmoUpdate(m_mouseX, m_mouseY, time)) {
            Remove(gizmo);
            delete gizmo;
        }
    }
}

void CanvasGizmoManager::Add(Gizmo* gizmo)
{
    deleteDoneGizmos();
    if (gizmo && !Contains(gizmo))
        m_gizmos.push_back(gizmo);
}

void CanvasGizmoManager::Remove(Gizmo* gizmo)
{
    const auto it = std::find(m_gizmos.begin(), m_gizmos.end(), gizmo);
    if (it == m_gizmos.end()) {
        KVON_LOG(Log::Warning, "gizmo not contained in gizmo list");
        return;
    }
    m_gizmos.erase(it);
}

bool CanvasGizmoManager::Contains(const Gizmo* gizmo) const
{
    return std::find(m_gizmos.begin(), m_gizmos.end(), gizmo) != m_gizmos.end();
}

void CanvasGizmoManager::setMousePosition(float x, float y)
{
    m_mouseX = x;
    m_mouseY = y;
}

void CanvasGizmoManager::deleteDoneGizmos()
{
    std::vector<Gizmo*> done;
    for (Gizmo* gizmo : m_gizmos)
        if (gizmo->IsDone())
            done.push_back(gizmo);
    for (Gizmo* gizmo : done) {
        m_gizmos.erase(std::find(m_gizmos.begin(), m_gizmos.end(), gizmo));
        delete gizmo;
    }
}

} // namespace kvon
