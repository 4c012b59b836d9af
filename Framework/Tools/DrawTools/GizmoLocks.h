#pragma once

// Process-wide locks of gizmos whose work must not interleave across
// instances. Each exists once in the framework library, unlocked from load to
// unload; neither is recursive, so a holder must not take it again.

#include <mutex>

namespace kvon {

// Held by DesignGeometryMarkupGizmo::initStyles for its whole run, so that no
// two markup gizmos set up their colours and markup styles at once.
std::mutex& DesignGeometryMarkupStyleLock();

// Held by PolylineGizmo::UpdateGeom and PolylineGizmo::onGizmoUpdate, so that
// replacing a polyline gizmo's geometry never interleaves with a rebuild of
// the same or any other polyline gizmo.
std::mutex& PolylineGizmoLock();

} // namespace kvon
