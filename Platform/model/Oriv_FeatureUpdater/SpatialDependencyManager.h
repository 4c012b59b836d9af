#pragma once

// What a road's commit must bring up to date beyond the road and its own
// structures: the handlers post the regions whose terrain the edit regraded
// and the features they already laid anew; at the end of the commit the
// update manager runs the pass, which lays anew every other bridge standing
// in a posted region (its piers and footings stand on that terrain).
// Main thread, inside the caller's model change; one commit at a time.

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/BBox.h>

#include <map>
#include <vector>

namespace kvon {

class Database;
class GeometryBuffer;

namespace LogicLayer::UpdateManager {

class SpatialDependencyManager {
public:
    // The region of a regraded terrain. The two flags (regenerate the
    // terrain operations, include structures) are always both set here.
    static void PostGradingArea(const GeometryBuffer& area, bool regenerate, bool includeStructures);
    // A feature the pass leaves alone: it is up to date already.
    static void PostExcludeFeature(const ClassFeatureID& feature);

    // What was posted since the last Clear.
    static std::vector<BBox2d> postedAreas();
    static std::vector<ClassFeatureID> excludedFeatures();

    // The pass: every bridge of the model that is not excluded, not held
    // and meets a posted region is laid anew with its piers where they
    // stand; where it lay and lies now joins `regions` (may be null). The
    // bridges laid. The posts are cleared.
    static std::vector<ClassFeatureID> Process(Database* db, std::map<short, std::vector<BBox2d>>* regions);
    static void Clear();
};

} // namespace LogicLayer::UpdateManager
} // namespace kvon
