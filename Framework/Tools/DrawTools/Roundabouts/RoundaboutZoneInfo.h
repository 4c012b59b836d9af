#pragma once

// The identity of one zone of a roundabout: the roundel (arm -1) or an arm,
// the edit gizmo that owns it and the highlight colour of each display
// state, as the intersection zones have them.

#include <Framework/Tools/DrawTools/Intersections/IntersectionZoneInfo.h>

#include <Oriv_Platform/Math/Vec.h>

#include <map>
#include <memory>

namespace kvon {

class GeometryBuffer;
class RoundaboutEditGizmo;

namespace ModelCore {
class IRoundaboutModel;
}

enum RoundaboutZoneType {
    RoundaboutZone_Roundel = 0,
    RoundaboutZone_Arm = 1,
};

struct RoundaboutZoneInfo {
    using Rgba = IntersectionZoneInfo::Rgba;

    int zoneType = -1;
    int armIndex = -1;
    RoundaboutEditGizmo* owner = nullptr;
    bool showOutline = true;
    std::map<int, Rgba> zoneColors = IntersectionZoneInfo::DefaultColors();

    RoundaboutZoneInfo() = default;
    RoundaboutZoneInfo(int type, int arm, RoundaboutEditGizmo* ownerGizmo)
        : zoneType(type), armIndex(arm), owner(ownerGizmo)
    {
    }

    // The zone's polygon in local edit coordinates; null without one.
    std::shared_ptr<GeometryBuffer> outline() const;
    // What the highlight fills: an arm's outline without its stretch of the roundel's circle.
    std::shared_ptr<GeometryBuffer> highlightOutline() const;
    bool colorFor(int key, Rgba& colour) const;
    std::shared_ptr<ModelCore::IRoundaboutModel> roundaboutModel() const;

    // The cut of `highlightOutline` on a plan outline around a circle.
    static std::shared_ptr<GeometryBuffer> CutAlongCircle(const GeometryBuffer& outline, const Vec3d& centre,
                                                          double radius);
};

} // namespace kvon
