#include "GizmoLocks.h"

namespace kvon {

namespace {
// Built with the library, before any code of it runs.
std::mutex gizmoLocksMarkupStyle;
std::mutex gizmoLocksPolyline;
} // namespace

std::mutex& DesignGeometryMarkupStyleLock()
{
    return gizmoLocksMarkupStyle;
}

std::mutex& PolylineGizmoLock()
{
    return gizmoLocksPolyline;
}

} // namespace kvon
