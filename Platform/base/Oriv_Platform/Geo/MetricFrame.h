#pragma once

// The frame in metres that a model stored in a geographic system (degrees)
// is worked in: a transverse Mercator projection on the stored system's own
// datum, centred on an origin near the model (scale 1 there, x east and y
// north from it). Conformal, so drawn right angles stay right, and within
// 1e-6 of true scale 4 km around the origin. What is stored stays in the
// geographic system; readers and writers convert at the store's boundary.
// Immutable; any thread.

#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Vec.h>

#include <memory>

namespace kvon {

class GeometryBuffer;
class SRSCoordSys;
class SRSTransform;

class MetricFrame {
public:
    // Null for a system that is not geographic (its own coordinates serve),
    // or when PROJ cannot make the frame (logged). `origin` is longitude
    // and latitude in `stored`; a latitude beyond +-89 degrees is clamped.
    static std::shared_ptr<const MetricFrame> Create(const std::shared_ptr<SRSCoordSys>& stored, const Vec2d& origin);

    const std::shared_ptr<SRSCoordSys>& StoredSystem() const { return m_stored; }
    // The projected system of the frame (no code; GetCode(true) is its WKT).
    const std::shared_ptr<SRSCoordSys>& FrameSystem() const { return m_frame; }
    Vec2d Origin() const { return m_origin; }

    // In place; heights are metres on both sides. False when a point fails
    // (it keeps its values).
    bool ToFrame(Vec3d& point) const;
    bool ToStored(Vec3d& point) const;
    bool ToFrame(GeometryBuffer& geometry) const;
    bool ToStored(GeometryBuffer& geometry) const;
    // The box around the converted box (its edges sampled).
    bool ToFrame(BBox2d& box) const;
    bool ToStored(BBox2d& box) const;

private:
    MetricFrame() = default;
    std::shared_ptr<SRSCoordSys> m_stored;
    std::shared_ptr<SRSCoordSys> m_frame;
    std::shared_ptr<SRSTransform> m_toFrame;
    std::shared_ptr<SRSTransform> m_toStored;
    Vec2d m_origin;
};

} // namespace kvon
