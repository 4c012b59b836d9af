#pragma once

// The road topology brought up to date after roads were drawn, moved,
// reshaped or deleted outside the Tessaly-mode paths: the junctions of the
// given roads are rebuilt by the registered topology engine (see
// ITopologyUpdater), inside the caller's undo step. What it touched is
// added to the caller's changed classes and regions, so the caller signals
// and generates it with its own change. Main thread.

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_TransportationModel/RoadTopology.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace kvon {

class Database;

class RoadTopologyRefresh {
public:
    // `roads`: road rows or design-road definitions (any other feature is
    // passed over); `extent`: the roads' old and new extents, model
    // coordinates. `regions` (model coordinates) gains the extent of every
    // touched feature that still exists and `extent` under each touched
    // class. The touched features; empty when no engine runs.
    static std::set<ClassFeatureID> Run(Database* db, const std::vector<ClassFeatureID>& roads, const BBox2d& extent,
                                        std::set<short>& classes, std::map<short, std::vector<BBox2d>>& regions);
    // The edit tool's move, rotation or scaling of roads: `roads` the moved
    // roads, railways or design-road definitions, `extent` their old and new
    // extents (model coordinates). Runs the engine as Run does, flushes the
    // model primitives and appends every touched feature not yet listed to
    // `moved`, so the class handlers and the commit see the junctions too.
    // The touched features.
    static std::set<ClassFeatureID> MovedRoads(Database* db, const std::vector<ClassFeatureID>& roads,
                                               const BBox2d& extent, std::set<short>& classes,
                                               std::map<short, std::vector<BBox2d>>& regions,
                                               std::vector<ClassFeatureID>& moved);
    // Whether a change of `column` of a feature of `type` moves where a road
    // or railway meets the features at its ends (its style, lanes, tracks,
    // heights at its ends): its junctions must be rebuilt.
    static bool IsTopologyColumn(ClassType type, const std::wstring& column);
    // The crossings a topology update left without a junction, told to the
    // user in the warning tip at the foot of the main window: why, in the
    // junction checks' words. The application's presenter of RoadTopology.
    static void TellRefusals(const std::vector<RoadTopology::Refusal>& refusals);
    // What Run adds for features a topology update touched.
    static void Collect(const Database* db, const std::set<ClassFeatureID>& touched, const BBox2d& extent,
                        std::set<short>& classes, std::map<short, std::vector<BBox2d>>& regions);
};

} // namespace kvon
