#pragma once

// The identity of one zone of an intersection: its type, its region and
// the edit gizmo that owns it, with the highlight colour of each display
// state (1 highlighted, 2 active; plus 16 with a warning). Normal (0) has
// no colour, so a zone at rest shows no highlight.

#include <array>
#include <map>
#include <memory>

namespace kvon {

class GeometryBuffer;
class IntersectionEditGizmo;

namespace ModelCore {
class IIntersectionModel;
}

enum IntersectionZoneType {
    IntersectionZone_Region = 0,
    IntersectionZone_IncomingWidening = 1,
    IntersectionZone_OutgoingWidening = 2,
    IntersectionZone_IncomingLaneGroup = 3,
    IntersectionZone_OutgoingLaneGroup = 4,
    IntersectionZone_IncomingCenterTurnLane = 5,
    IntersectionZone_OutgoingCenterTurnLane = 6,
    IntersectionZone_IntersectionBoundary = 8,
};

enum ZoneDisplayState {
    ZoneDisplay_Normal = 0,
    ZoneDisplay_Highlighted = 1,
    ZoneDisplay_Active = 2,
};

struct IntersectionZoneInfo {
    using Rgba = std::array<float, 4>;

    int zoneType = -1;
    int regionIndex = -1;
    IntersectionEditGizmo* owner = nullptr;
    bool showOutline = true;
    std::map<int, Rgba> zoneColors = DefaultColors();

    IntersectionZoneInfo() = default;
    IntersectionZoneInfo(int type, int region, IntersectionEditGizmo* ownerGizmo)
        : zoneType(type), regionIndex(region), owner(ownerGizmo)
    {
    }

    // The zone's polygon in local edit coordinates; null without one.
    std::shared_ptr<GeometryBuffer> outline() const;
    bool colorFor(int key, Rgba& colour) const;
    static bool defaultColorFor(int key, Rgba& colour);
    std::shared_ptr<ModelCore::IIntersectionModel> intersectionModel() const;
    static std::map<int, Rgba> DefaultColors();
};

} // namespace kvon
