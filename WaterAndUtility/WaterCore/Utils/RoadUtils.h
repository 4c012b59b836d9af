#pragma once

// What the drainage analyses ask of a road: its zones with their curbs,
// its widths and where its profile has its high and low points. Stations
// and elevations are the road's model units.

#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Vec.h>

#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace kvon {
class Database;
class GeometryBuffer;
class LocalCSTransforms;
class RoadWidthSolver;
class StyleManager;
struct StreetStyle;
}

namespace kvon::api {
class CoreModel;
}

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

// Water reaches a sag from both sides or ends there.
inline bool IsSag(RoadLocationType type)
{
    return type == LowPoint || type == StartLowPoint || type == EndLowPoint;
}

enum RoadZoneType : int32_t {
    CurbZone = 0,   // the zone's style has a curb on at least one side
    NoCurbZone = 1, // on neither side
    BridgeZone = 2, // the stretch lies on a bridge of the road
};

// Curb bits of a zone: 1 the left side, 2 the right side.
enum RoadCurbSide : int { CurbLeft = 1, CurbRight = 2 };

// (start station, end station, type, curb bits).
using RoadZone = std::tuple<double, double, RoadZoneType, int>;

// The zones of the road's street style in station order (zones of 1 cm or
// less dropped), each curbed when its style has a "Curb" track on a side;
// the road's bridges are merged in as bridge zones. Empty without a road,
// its zone reader or a style manager.
std::vector<RoadZone> GetZoneInfo(const Database* db, const std::shared_ptr<const ModelCore::IRoadModel>& road,
                                  const StyleManager* styles, const std::wstring& roadStyleName);

// Cuts the zones at the bridges (start, end) and marks the stretches on
// them as bridge zones: a zone wholly on a bridge keeps its curb bits, a
// stretch cut from a zone has none. The zones stay in station order.
void AddBridgeZonesIntoZoneInfo(const std::vector<std::pair<double, double>>& bridges, std::vector<RoadZone>& zones);
// The same with the road's own bridges (nothing for no zones or no bridges).
void AddRoadBridgeZones(const ModelCore::IRoadModel& road, std::vector<RoadZone>& zones);

// The roadway's width each way from a street style: the width of the
// right side's last "Roadway" track that a curb track follows, times the
// backward and the forward lane counts. False, outputs untouched, for no
// style; false and zero widths for no such track.
bool getRoadWidth(const StreetStyle* style, double& backward, double& forward);

// The road's width solver (its style's widths) and its style name; false
// when the road or its widths are not known.
bool getRoadWidthSolver(const Database* db, const std::shared_ptr<const ModelCore::IRoadModel>& road,
                        std::shared_ptr<RoadWidthSolver>& solver, std::wstring& roadStyleName, bool useStyle = true);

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

// (model point with the profile's elevation as z, type, (station, elevation)).
using LocatedRoadLocation = std::tuple<Vec3d, RoadLocationType, Vec2d>;

// The high and low points of every design road whose rows meet `box`
// (model coordinates), over each whole road; with `clip` only those whose
// plan point lies in the box (edges count). Empty without a database or
// frame `cs` (the roads answer in model coordinates, so it converts
// nothing), for an inverted box or without a feature cache for the model.
std::vector<LocatedRoadLocation> getHighLowPtsFromRoadsInsideBBox(const Database* db, const LocalCSTransforms* cs,
                                                                  const BBox2d& box, bool clip);

// Whether the point (model coordinates) projects onto the road strictly
// inside one of its bridges. The road answers in model coordinates, so the
// frame `cs` changes nothing.
bool isPointInBridgeRegion(const Database* db, const Vec3d& point,
                           const std::shared_ptr<const ModelCore::IRoadModel>& road, const LocalCSTransforms* cs);

// Which way the surface of a component road falls across it at a station
// and offset (negative to the left): (1, cross slope) from the component
// there, (1, 0) at a joint where the components fall away from each other,
// on a component across the centre line, off the components, and on any
// other road.
Vec2d getCrossDirFromRoad(const std::shared_ptr<const ModelCore::IRoadModel>& road, double station, double offset);

// (valid, station, signed offset (negative to the left), direction
// counter-clockwise from east in degrees [0, 360), longitudinal slope, cross
// slope); all zero when not valid.
using SlopeInfo = std::tuple<bool, double, double, double, double, double>;

// The slopes under each point (model coordinates) on the road, appended to
// `slopes`; an invalid entry where a point does not project onto it or lies
// beside a component road, on none of its components. False
// without an alignment or points.
bool getRoadSlopeInfo(const std::shared_ptr<const ModelCore::IRoadModel>& road, const std::vector<Vec3d>& points,
                      std::vector<SlopeInfo>& slopes);

// The slopes under each point from the design road nearest it across, of
// those through the points' box grown by 100; empty without a database or
// without a road there. The roads answer in model coordinates, so the frame
// `cs` converts nothing.
std::vector<SlopeInfo> getSlopeInfosFromRoads(const Database* db, const LocalCSTransforms* cs,
                                              const std::vector<Vec3d>& points, bool unused = false);

// The border of the road between two stations together with its grading
// (model coordinates, a closed ring): the road's outline joined with the
// ground its earthwork changes, looked for in the road's box grown by its
// width x 1.1 + 50 (x 3 in imperial models) on every side. False without a
// road, a model with a database, an outline there or the model's terrain.
// `excludeBuildings` is kept for callers; every terrain operation counts.
bool getRoadBorderByRoadModel(const api::CoreModel* model, const std::shared_ptr<const ModelCore::IRoadModel>& road,
                              double start, double end, bool excludeBuildings, GeometryBuffer& border);
bool getRoadBorderByRoadModel(const api::CoreModel* model, const ModelCore::IRoadModel& road, double start,
                              double end, bool excludeBuildings, GeometryBuffer& border);
// The margin that border is looked for in, in model units.
double roadBorderMargin(double roadWidth, bool imperial);

} // namespace kvon::WaterCore::RoadUtils

namespace kvon {

// The outline of the largest area within `region` (a polygon, model
// coordinates) where the model's ground as graded differs from the ground
// as surveyed, sampled on the ground's own lattice; `also` (may be null) is
// taken in as changed. False when the model has no terrain there or nothing
// changed. `excludedTypes` is kept for callers: our terrain's operations all
// count.
bool computeBoundaryOfRoadWithGrading(const api::CoreModel* model, const GeometryBuffer& region,
                                      const std::set<int>& excludedTypes, GeometryBuffer& border,
                                      const GeometryBuffer* also = nullptr);

} // namespace kvon
