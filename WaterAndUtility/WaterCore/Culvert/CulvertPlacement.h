#pragma once

// Culverts where a road crosses waterpaths (2-D stream and water-area
// lines): placed at each crossing (closer than 0.5 m: one), their ends
// where the waterpath leaves the road's border on either side; a changed
// road moves its culverts with it or deletes those it no longer crosses.
// A new culvert is named "Culvert N", N the next number free in the model.
// Runs on the main thread inside the caller's model change, so what it
// writes is undone with that change. Model coordinates throughout.

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_FlowSolver/CulvertTypes.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Vec.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kvon {
class Database;
namespace ModelCore {
class IRoadModel;
}
} // namespace kvon

namespace kvon::WaterModelAPI::DrainageDesignUtils::CulvertOpsUtils {

// A place where a waterpath crosses the road's alignment.
struct WaterpathCrossing {
    Vec3d point;      // on the waterpath, plan position
    double station = 0.0;
    ClassType waterpathType = ClassType_Stream;
    ClassFeatureID waterpath;
    std::vector<Vec3d> line; // the waterpath's polyline
    size_t segment = 0;      // of `line`, where the crossing lies
};

// Keeps, in order, each crossing at least `tolerance` in plan from every
// one already kept.
void filterDuplicateCrossings(double tolerance, const std::vector<WaterpathCrossing>& crossings,
                              std::vector<WaterpathCrossing>& kept);

// Plan crossings of polyline `a` with polyline `b`: (point, segment of b).
std::vector<std::pair<Vec3d, size_t>> planCrossings(const std::vector<Vec3d>& a, const std::vector<Vec3d>& b);

// The point `distance` along `line` from `from` (on segment `segment`),
// downstream (forward) or upstream; the line's end when it is shorter.
Vec3d walkAlong(const std::vector<Vec3d>& line, size_t segment, const Vec3d& from, double distance, bool forward);

// Plan distance from `p` to the segment a-b.
double planDistanceToSegment(const Vec3d& p, const Vec3d& a, const Vec3d& b);

// What one placement found, so the user can be told why none was placed.
struct CulvertPlacementOutcome {
    bool noAlignment = false;
    bool noCulvertTable = false;
    int crossings = 0;       // waterpath crossings along the road
    int underBridge = 0;     // of them, where a bridge carries the road
    int alreadyServed = 0;   // of them, with a culvert already
    int noEnds = 0;          // of them, whose waterpath does not leave the road's border
    int notStored = 0;       // culverts the model refused to store
    int placed = 0;
};

// The text the user is shown for an "Add Culverts": "3 culverts placed", or
// why none was.
std::string placementMessage(const CulvertPlacementOutcome& outcome);

// Runs one operation on one road; `changedExtents` gains the plan extent of
// every culvert made, moved or deleted, `count` one for each. True when
// `count` is above 0 afterwards.
bool placeCulvertsOnRoad(Database* db, solvane::CulvertOp op, const std::shared_ptr<ModelCore::IRoadModel>& road,
                         std::map<short, std::vector<BBox2d>>& changedExtents, int& count,
                         CulvertPlacementOutcome* outcome = nullptr);

} // namespace kvon::WaterModelAPI::DrainageDesignUtils::CulvertOpsUtils
