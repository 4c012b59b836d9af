#pragma once

// A local Cartesian frame anchored at a world point. Tools and gizmos work in
// it with small numbers (single precision is enough there) instead of the
// large world coordinates of the scene.
//
// The world coordinates of a model placed on the earth are earth-centred
// (WGS 84, metres). There the frame's axes are east, north and up (the
// ellipsoid normal) at its origin: local x and y span the ground plane and
// local z is height above it. A model without a place on the earth is shown
// in its own coordinates; its frame keeps the world's axes and only moves the
// origin (Axes::World).
//
// Until initialised the frame is the world itself: conversions return their
// input. Plain value; no Qt.

#include <Oriv_Platform/Math/Vec.h>

namespace kvon {

class LocalCS {
public:
    enum class Axes { EastNorthUp, World };

    explicit LocalCS(Axes axes = Axes::EastNorthUp);

    bool isInitialized() const { return m_initialized; }
    // The world point becomes the origin; with east-north-up axes they are
    // taken at that point. A frame may be initialised again at a new point.
    void initialize(const Vec3d& worldOrigin);
    // Back to the world itself, without an origin, until initialised again.
    void uninitialize();
    // The world point the frame is anchored at; the world's origin until
    // initialised.
    const Vec3d& worldOrigin() const { return m_origin; }

    Vec3d world2LocalPoint(const Vec3d& world) const;
    // The inverse of world2LocalPoint.
    Vec3d local2WorldPoint(const Vec3d& local) const;
    // Directions: only the axes turn them; the origin does not move them.
    Vec3d world2LocalVec(const Vec3d& world) const;
    Vec3d local2WorldVec(const Vec3d& local) const;

private:
    Axes m_axes;
    bool m_initialized = false;
    Vec3d m_origin;
    // The local axes in world coordinates (rows of the world-to-local rotation).
    Vec3d m_xAxis{1.0, 0.0, 0.0};
    Vec3d m_yAxis{0.0, 1.0, 0.0};
    Vec3d m_zAxis{0.0, 0.0, 1.0};
};

} // namespace kvon
