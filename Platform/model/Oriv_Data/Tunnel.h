#pragma once

// A tunnel feature (ClassType_Tunnel) and the class of its parts.

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/StructureDefinition.h>
#include <Oriv_FeatureStore/ColumnDef.h>

#include <memory>
#include <vector>

namespace kvon {

class Dom;

class Tunnel : public CityFeature {
public:
    using CityFeature::CityFeature;

    static constexpr ClassType ClassTypeNumber = ClassType_Tunnel;
    static constexpr ClassType ComponentClassTypeNumber = ClassType_TunnelComponent;

    // True for the tunnel part class type and, unless `partsOnly`, for
    // tunnels themselves.
    static bool IsComponentClassType(ClassType type, bool partsOnly);
    // The definition of the current row (its record GUID); null when there
    // is no current row or the class keeps no record GUID.
    std::unique_ptr<TunnelDefinition> getTunnelDefinition() const
    {
        return StructureDefinition::Of<TunnelDefinition>(*this);
    }
    // How far a portal's headwall reaches past the tube's walls on either
    // side, metres: the ground is opened that far at the portal as well.
    static constexpr double PortalWing = 1.0;
    // Where in a segment's definition the tube's section is kept, the one
    // it is drawn, shown and typed with: its size's "parametricValues" once
    // they give an outside width and height, else the "section" it was laid
    // out with; "" where the definition keeps neither.
    static const char* SegmentSectionKey(const Dom& definition);
    // Where a segment's definition keeps its portals' wing walls: each the
    // points of its face ([x, y, top] in the model) out from a headwall.
    static constexpr const char* WingWallsKey = "wingWalls";

    // A segment's tube in the road's frame (u across, v up from the road at
    // its centreline): a box of outside "Width" and "Height" with walls
    // "WallTh", the road on its floor, or a round lining "WallTh" thick
    // inside which a circle of "Radius" has its centre "CenterOffset" over
    // the road, the road on a deck as thick as the lining.
    struct Tube {
        bool circular = false;
        double width = 0.0, height = 0.0; // a box's outside size
        double wall = 0.0;
        double radius = 0.0, centerOffset = 0.0; // a circle's
        // Read from a section's values; false where they make no tube
        // (walls of half a box or more; a circle too small for its deck).
        static bool From(const Dom& values, Tube& tube);
        // The outside size, and its underside and top above the road.
        double outsideWidth() const;
        double outsideHeight() const;
        double bottom() const;
        double top() const;
        // Half the width inside the lining at height v (0 off the circle).
        double insideHalfWidth(double v) const;
        // The concrete across the tube: lining and deck (box: its walls).
        double concreteArea() const;
    };
    // A tunnel row's own columns beside the base columns.
    static std::vector<fdo::ColumnDef> Columns();
};

} // namespace kvon
