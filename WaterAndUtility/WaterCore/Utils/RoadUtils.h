#pragma once

// What the drainage analyses ask of a road: where its profile has its high
// and low points. Stations and elevations are the road's model units.

#include <Oriv_Platform/Math/Vec.h>

#include <memory>
#include <utility>
#include <vector>

namespace kvon::ModelCore {
class IRoadModel;
struct VerticalCurveProperties;
}

namespace kvon::WaterCore::RoadUtils {

enum RoadLocationType : int32_t {
    HighPoint = 1,
    LowPoint = 2,
    OnGrade = 3,       // placed by the inlet code; the queries here never give it
    StartLowPoint = 4, // a low point first in its list
    EndLowPoint = 5,   // a low point last in its list
};

// (type, (station, elevation)).
using RoadLocation = std::pair<RoadLocationType, Vec2d>;

// The high and low points of the road's profile between the stations (minus
// and plus infinity for the whole road), in station order, appended to
// `locations`. Within a stretch its ends count as points too. Each point is
// low when the next one is at least as high, else high (the last by the one
// before it). True when the list is not empty afterwards.
bool getHighAndLowPointsFromConstrainedRoad(double fromStation, double toStation,
                                            const std::shared_ptr<const ModelCore::IRoadModel>& road,
                                            std::vector<RoadLocation>& locations);

// The same from the profile's vertical-curve records, one per PVI in order.
void getHighLowPointsFromVerticalCurveData(double fromStation, double toStation,
                                           const std::shared_ptr<const ModelCore::IRoadModel>& road,
                                           const std::vector<ModelCore::VerticalCurveProperties>& records,
                                           std::vector<RoadLocation>& locations);

} // namespace kvon::WaterCore::RoadUtils
