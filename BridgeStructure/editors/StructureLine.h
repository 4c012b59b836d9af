#pragma once

// The line a bridge or a tunnel lies on, as its grips walk it: a bridge's
// alignment, a tunnel's road centreline, both between the structure's
// start and end stations.

#include <Oriv_Platform/Math/Vec.h>

#include <functional>
#include <memory>

namespace kvon {

namespace ModelCore {
class IBridgeModel;
class IFeature;
class IRoadModel;
class ITunnelModel;
} // namespace ModelCore

class StructureLine {
public:
    // Empty for a feature that is no bridge or tunnel.
    explicit StructureLine(std::shared_ptr<ModelCore::IFeature> structure);

    bool isValid() const;
    std::shared_ptr<ModelCore::IRoadModel> road() const;
    double startStation() const;
    double length() const;
    // The point `offset` metres from the structure's start.
    bool pointAt(double offset, Vec3d& point) const;
    // The offset from the structure's start nearest a model point, kept
    // within the structure.
    bool offsetAt(const Vec3d& point, double& offset) const;
    // The unit plan direction to the line's left at `offset` (z 0), from a
    // step on along it (back at its far end); false where it has none.
    bool leftAt(double offset, Vec3d& left) const;

    // The offset whose point shows nearest the pixel; `toScreen` gives a model
    // point's pixel, false behind the camera.
    bool offsetNearestOnScreen(const std::function<bool(const Vec3d&, Vec2d&)>& toScreen, const Vec2d& pixel,
                               double& offset) const;

private:
    // One of them at most.
    std::shared_ptr<ModelCore::IBridgeModel> m_bridge;
    std::shared_ptr<ModelCore::ITunnelModel> m_tunnel;
};

// The parameter in [lo, hi] whose pixel (`screenAt`, false where the point
// lies behind the camera or has none) is nearest `pixel`. A grip that walks a
// line follows the pointer this way in every camera direction: the ground
// under the pointer may lie far behind a deck, and its place along the line
// can run against the pointer's.
bool NearestOnScreen(double lo, double hi, const std::function<bool(double, Vec2d&)>& screenAt, const Vec2d& pixel,
                     double& best);

} // namespace kvon
