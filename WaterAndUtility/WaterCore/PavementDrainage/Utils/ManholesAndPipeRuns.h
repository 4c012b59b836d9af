#pragma once

// One flow zone's key positions turned into inlet and manhole records and
// the pipes between them: manholes pulled inside the road's buffer
// boundary, a manhole that stands on an inlet's flow line replaced by that
// inlet, a manhole run that crosses the boundary split in the middle, each
// inlet connected to its neighbour or to the manhole. Model coordinates,
// metres; the rule's lengths in metres.

#include "KeyPositions.h"
#include "LocAndDirInfo.h"

#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace kvon::WaterModelAPI::DrainageDesignUtils {

// An inlet or a manhole to be made.
struct ConnectorBaseInfo {
    WaterCore::RoadUtils::RoadLocationType locationType = WaterCore::RoadUtils::OnGrade;
    LocAndDirInfo locAndDir;
    std::wstring id; // a new GUID
    std::string partSizeId;
    double structureDepth = 2.5;

    ConnectorBaseInfo() = default;
    ConnectorBaseInfo(WaterCore::RoadUtils::RoadLocationType type, const LocAndDirInfo& location, double depth,
                      std::string sizeId = std::string());
    bool operator==(const ConnectorBaseInfo& o) const
    {
        return id == o.id && locationType == o.locationType && locAndDir == o.locAndDir
               && partSizeId == o.partSizeId && structureDepth == o.structureDepth;
    }
};

namespace PipesUtils {
// A pipe in flow direction.
struct PipeInfo {
    Vec3d start, end;
    PipeInfo(const Vec3d& start, const Vec3d& end) : start(start), end(end) {}
};
} // namespace PipesUtils

namespace DrainageNetworkUtils {

// The records of one flow zone, appended. `widths` may be null; the
// boundaries are the negative-side and positive-side lines of the road's
// design buffer (either may be empty).
void createDrainageComponentsInfo(const WaterCore::PavementDrainageRuleInfo& rule,
                                  std::shared_ptr<const ModelCore::IRoadModel> road, double alignmentEnd,
                                  const RoadWidthSolver* widths, const GeometryBuffer& firstBoundary,
                                  const GeometryBuffer& secondBoundary, double negativeOffset, double positiveOffset,
                                  bool afterBridge, bool beforeBridge, const std::vector<KeyPosInfo>& keys,
                                  std::vector<ConnectorBaseInfo>& inlets, std::vector<ConnectorBaseInfo>& manholes,
                                  std::vector<PipesUtils::PipeInfo>& pipes);

void AddManholesInfo(const WaterCore::PavementDrainageRuleInfo& rule,
                     std::shared_ptr<const ModelCore::IRoadModel> road, const GeometryBuffer& firstBoundary,
                     const GeometryBuffer& secondBoundary, bool handleRoadEdge, const LocAndDirInfo& location,
                     WaterCore::RoadUtils::RoadLocationType type, bool connectToPrevious, int previousManhole,
                     std::vector<ConnectorBaseInfo>& manholes, std::vector<PipesUtils::PipeInfo>& pipes,
                     bool forceSplit, bool atRoadEnd);

// The location pulled 1.0 inside the boundary on its side (offsets of 1.5
// and more only), and its new offset.
std::tuple<LocAndDirInfo, double> HandleOutsideRoadEdge(double offset,
                                                        std::shared_ptr<const ModelCore::IRoadModel> road,
                                                        const GeometryBuffer& positiveBoundary,
                                                        const GeometryBuffer& negativeBoundary,
                                                        const LocAndDirInfo& location, bool atRoadEnd);

// (location, negative-side conflict, positive-side conflict, their
// indexes): a manhole within 1.0 of an inlet's flow line takes its point.
std::tuple<LocAndDirInfo, bool, bool, int, int>
GetManholeLocationIfConflictWithFlowLine(const LocAndDirInfo& manhole, const std::vector<LocAndDirInfo>& negativeInlets,
                                         const std::vector<LocAndDirInfo>& positiveInlets);

} // namespace DrainageNetworkUtils
} // namespace kvon::WaterModelAPI::DrainageDesignUtils
