#pragma once

// The line a bridge or a tunnel lies on, as its grips walk it: a bridge's
// alignment, a tunnel's road centreline, both between the structure's
// start and end stations.

#include <Oriv_Platform/Math/Vec.h>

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

private:
    // One of them at most.
    std::shared_ptr<ModelCore::IBridgeModel> m_bridge;
    std::shared_ptr<ModelCore::ITunnelModel> m_tunnel;
};

} // namespace kvon
