#pragma once

// Where a road is cut back to the junctions it meets: the stretches of its
// centreline (plan metres from its first point) that a junction's own
// surface covers, read from the junction records ("JunctionData", class
// type 214) whose extent meets the road. The junction models write, for
// each arm on a road, the key below; whoever draws the road leaves these
// stretches out. Any thread (reads through its own table).

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/BBox.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kvon {

class Database;

class JunctionCutBacks {
public:
    // The member of an arm of a junction record: [from, to], stations along
    // the arm's road.
    static const char* ArmKey();

    // The stretches of `road` that its junctions cover, sorted and merged;
    // `roadExtent` limits the junctions read, `kind` (0 intersection, 1
    // roundabout) their kind where it is not -1.
    static std::vector<std::pair<double, double>> ForRoad(const Database* db, const ClassFeatureID& road,
                                                          const BBox2d& roadExtent, int kind = -1);
    // The roads whose arms a junction record (its "JunctionData" text) names.
    static std::vector<ClassFeatureID> RoadsOf(const std::wstring& record);
    // The same for a stored junction row; empty when it is gone.
    static std::vector<ClassFeatureID> RoadsOf(const Database* db, const ClassFeatureID& junction);
    // Adds the extent of each road that still exists under its class: a
    // road is drawn by the tile holding its middle, so a changed cut-back
    // needs the whole road drawn again, not only the junction's area.
    static void AddRoadRegions(const Database* db, const std::vector<ClassFeatureID>& roads,
                               std::map<short, std::vector<BBox2d>>& regions);
};

} // namespace kvon
