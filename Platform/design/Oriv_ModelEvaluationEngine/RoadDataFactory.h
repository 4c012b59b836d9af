#pragma once

// Makes the road data of a design road of a model. The road's widths and
// lanes come from its style, which only the application knows: it sets the
// providers that give a road its width solver and its lanes.

#include <Oriv_Platform/ClassFeatureID.h>

#include <functional>
#include <memory>
#include <mutex>

namespace kvon {

class Database;
class RoadData;
class RoadWidthSolver;
struct RoadLanes;

namespace ModelCore {
class IRoadModel;
}

// Nothing set asks for more than the road's own data.
struct RoadDataOptions {
    int flags = 0;
};

class RoadDataFactory {
public:
    using WidthProvider =
        std::function<std::shared_ptr<RoadWidthSolver>(const std::shared_ptr<const ModelCore::IRoadModel>& road)>;

    // The lanes of the road (its constrained definition); false when its
    // cross section is not known.
    using LaneProvider = std::function<bool(const Database* db, const ClassFeatureID& definition,
                                            const std::shared_ptr<const ModelCore::IRoadModel>& road,
                                            RoadLanes& lanes)>;

    // What the road's lane zones add to each side by station, its added
    // lanes `laneWidth` wide; false for a road without lane zones.
    using LaneZoneProvider = std::function<bool(const Database& db, const ClassFeatureID& definition,
                                                double laneWidth,
                                                std::function<void(double station, double& left, double& right)>& extra)>;

    static RoadDataFactory* instance();

    // The data of the design road given by its constrained definition or one
    // of its road rows; null when the model has no such road. Without a
    // width provider the data has no widths.
    std::shared_ptr<RoadData> createRoadData(const Database* db, const ClassFeatureID& road,
                                             const RoadDataOptions& options = RoadDataOptions()) const;

    void setWidthProvider(WidthProvider provider);
    void setLaneProvider(LaneProvider provider);
    void setLaneZoneProvider(LaneZoneProvider provider);

private:
    RoadDataFactory() = default;

    mutable std::mutex m_mutex;
    WidthProvider m_widths;
    LaneProvider m_lanes;
    LaneZoneProvider m_laneZones;
};

} // namespace kvon
