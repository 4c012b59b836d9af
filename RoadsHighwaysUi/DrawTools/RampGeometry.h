#pragma once

// The plan and profile arithmetic of the ramp draw tool, kept apart from the
// view: which side of its centreline an assembly has lanes on, where a
// road's lanes end in its cross section, where a ramp end ties in to the
// road's centreline, and the ramp's station-elevation map.

#include "RoadEdgeSnap.h"

#include <Oriv_Json/Dom.h>

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace vrex::api::ComponentModel {
struct AssemblyCrossSection;
}

namespace kvon {

class RampGeometry {
public:
    // Lanes of an assembly's references (a definition containing "Lane"):
    // 0 none, 1 only on the left, 2 only on the right, 3 on both sides.
    static int classifyRampAssembly(const Dom& references);

    // The outer edge of the outermost lane on one side of a cross section:
    // its offset (positive to the right) and the top's height there. False
    // when that side has no lane.
    static bool laneEdge(const vrex::api::ComponentModel::AssemblyCrossSection& section, bool leftSide,
                         double& offset, double& height);
    // The centreline point moved by the offset along the right-hand normal of
    // the direction, raised by the height.
    static Vec3d offsetPoint(const Vec3d& centreline, const Vec2d& direction, double offset, double height);

    // Inclusive at both ends.
    static bool isStationBlocked(double station, const std::vector<std::pair<double, double>>& ranges);

    // The road's point and unit direction at a station; false where it has none.
    using Evaluate = std::function<bool(double station, Vec2d& point, Vec2d& direction)>;
    // The first station 10, 20, ... 90 from `station` (within the road) whose
    // centreline point sees the edge point at under 45 degrees from the road's
    // direction; searched forwards when the edge's side of the road, as
    // driven, differs from `sideFlag`, else backwards.
    static std::optional<double> tieInStation(const Evaluate& evaluate, double station, const Vec2d& edgePoint,
                                              double roadStart, double roadEnd, bool rightHandDriving,
                                              bool sideFlag);

    // Station -> elevation of a ramp of length `total` whose start runs
    // `startLength` from its tie-in to the road edge and whose end runs
    // `endLength` back to its tie-in; a free end (length 0 or elevations
    // unknown) takes the terrain's height, left out when that is not known.
    // Empty when the two extensions take the whole ramp.
    static std::map<double, double> stationElevationMap(double startLength, double endLength, double total,
                                                        const RoadEdgeSnap& start, const RoadEdgeSnap& end,
                                                        double terrainAtStart, double terrainAtEnd);
};

} // namespace kvon
