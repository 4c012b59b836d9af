#pragma once

// The key positions of one flow zone of a road: at each high, low and
// on-grade station the inlets on each side (set in from the curb line by
// the inlet part's own inset) and the manhole that collects them (moved
// along by the standard's longitudinal offset, towards the water). Model
// coordinates, metres; the rule's lengths in metres.

#include "LocAndDirInfo.h"

#include "../../Utils/RoadUtils.h"
#include "../PavementDrainageRuleInfo.h"

#include <memory>
#include <vector>

namespace kvon {
class ComponentRoadDrainageHelper;
class DrainageContentManager;
class RoadWidthSolver;
class StyleManager;
namespace ModelCore {
class IRoadModel;
}
} // namespace kvon

namespace kvon::WaterModelAPI::DrainageDesignUtils::DrainageNetworkUtils {

struct KeyPosInfo {
    WaterCore::RoadUtils::RoadLocationType locationType = WaterCore::RoadUtils::OnGrade;
    LocAndDirInfo manholeLoc;
    std::vector<LocAndDirInfo> negativeSideInlets;
    std::vector<LocAndDirInfo> positiveSideInlets;
};

// The road's point, cross direction (unit, towards positive offsets),
// profile elevation, vertical-curve flag and grade (run, rise) at a station.
// False when the alignment has no point or projection there; a missing
// profile leaves z, the flag and the grade as they were.
bool locationAtStation(const ModelCore::IRoadModel& road, double station, Vec3d& point, Vec2d& crossDir,
                       bool& inVerticalCurve, Vec2d& grade);

// A styled road's cross slopes at a station, rise over run out from the
// centreline per side (left, right): the normal crown, each side falling
// 2 % to its edge, or what the road's superelevation makes of it there.
void styledRoadSideSlopes(const ModelCore::IRoadModel& road, double station, double (&slopes)[2]);
// How such a section falls across at an offset (negative to the left), as
// (run, rise towards negative offsets); level on a crown's ridge.
Vec2d styledRoadCrossDir(const double (&slopes)[2], double offset);

// One key position per station of `points` (sorted by station) that the
// road can place, appended to `keys`; one inlet a side. The two offsets end
// as the last station's inlet offsets. A station whose widths cannot be
// read takes the road's own widths there, else it is skipped (logged).
// A component road (`components` set) takes its curb lines from its
// sections' outermost gutter low points and its manhole rims from their
// surface; a station without a gutter is skipped (logged).
// False for no road or no points.
bool createKeyPositionsInfo(const WaterCore::PavementDrainageRuleInfo& rule,
                            std::shared_ptr<const ModelCore::IRoadModel> road,
                            const std::shared_ptr<DrainageContentManager>& content,
                            const RoadWidthSolver* widths, double& negativeOffset,
                            double& positiveOffset, bool afterBridge, bool beforeBridge,
                            const std::vector<WaterCore::RoadUtils::RoadLocation>& points,
                            std::vector<KeyPosInfo>& keys, StyleManager* styles,
                            const ComponentRoadDrainageHelper* components = nullptr);

} // namespace kvon::WaterModelAPI::DrainageDesignUtils::DrainageNetworkUtils
