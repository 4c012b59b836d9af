#include "RoadUtils.h"

#include <Oriv_ModelCore/IProfileGeomManip.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/VerticalCurveProperties.h>

#include <cmath>

namespace kvon::WaterCore::RoadUtils {

namespace {

// The kinds of a record: a crest with its high point, a crest without one,
// a sag with its low point, a sag without one.
enum RoadCurveKind { CrestHigh = 0, CrestOnly = 1, SagLow = 2, SagOnly = 3 };

struct RoadKeyPoint {
    RoadCurveKind kind;
    Vec2d point; // station, elevation
};

// A PVI without a curve turns where its grades change sign; an end of the
// road turns where the grade leaves it (water runs off a high end, gathers
// at a low one).
RoadCurveKind roadBareKind(double gradeIn, double gradeOut, bool first, bool last)
{
    if (first)
        return gradeOut < 0.0 ? CrestHigh : SagLow;
    if (last)
        return gradeIn > 0.0 ? CrestHigh : SagLow;
    const bool turns = std::abs(gradeIn - gradeOut) > 1e-3 && !(gradeIn > 0.0 && gradeOut > 0.0)
                       && !(gradeIn < 0.0 && gradeOut < 0.0);
    const bool crest = gradeOut < gradeIn;
    if (!turns)
        return crest ? CrestOnly : SagOnly;
    return crest ? CrestHigh : SagLow;
}

std::vector<RoadKeyPoint> roadKeyPoints(const std::vector<ModelCore::VerticalCurveProperties>& records)
{
    std::vector<RoadKeyPoint> points;
    for (size_t i = 0; i < records.size(); ++i) {
        const ModelCore::VerticalCurveProperties& r = records[i];
        if (r.length > 0.0) {
            if (r.hasHighLowPoint)
                points.push_back({r.crest ? CrestHigh : SagLow, Vec2d(r.highLowStation, r.highLowElevation)});
            else
                points.push_back({r.crest ? CrestOnly : SagOnly, Vec2d(r.pviStation, r.pviElevation)});
        } else {
            points.push_back({roadBareKind(r.gradeIn, r.gradeOut, i == 0, i + 1 == records.size()),
                              Vec2d(r.pviStation, r.pviElevation)});
        }
    }
    return points;
}

// Every point is decided by the one after it, the last by the one before.
void roadRelabel(std::vector<RoadLocation>& list, size_t first)
{
    if (list.size() - first >= 2)
        for (size_t i = first; i + 1 < list.size(); ++i) {
            RoadLocation& e = list[i];
            RoadLocation& n = list[i + 1];
            e.first = n.second.y >= e.second.y ? LowPoint : HighPoint;
            if (e.first == LowPoint && i == first)
                e.first = StartLowPoint;
            n.first = e.second.y >= n.second.y ? LowPoint : HighPoint;
        }
    if (list.size() > first && list.back().first == LowPoint)
        list.back().first = EndLowPoint;
}

} // namespace

void getHighLowPointsFromVerticalCurveData(double fromStation, double toStation,
                                           const std::shared_ptr<const ModelCore::IRoadModel>& road,
                                           const std::vector<ModelCore::VerticalCurveProperties>& records,
                                           std::vector<RoadLocation>& locations)
{
    if (records.empty())
        return;
    const std::vector<RoadKeyPoint> keys = roadKeyPoints(records);
    const bool whole = std::isinf(fromStation) && fromStation < 0.0 && std::isinf(toStation) && toStation > 0.0;
    const size_t first = locations.size();
    if (whole) {
        for (size_t i = 0; i < keys.size(); ++i) {
            const RoadKeyPoint& k = keys[i];
            if (k.kind == CrestHigh)
                locations.emplace_back(HighPoint, k.point);
            else if (k.kind == SagLow)
                locations.emplace_back(
                    locations.size() == first ? StartLowPoint : (i + 1 == keys.size() ? EndLowPoint : LowPoint),
                    k.point);
        }
        roadRelabel(locations, first);
        return;
    }

    // A stretch: its turning points, with the stretch's ends where the road
    // reaches them.
    const double roadStart = keys.front().point.x, roadEnd = keys.back().point.x;
    const double from = std::max(fromStation, roadStart), to = std::min(toStation, roadEnd);
    if (!(from <= to))
        return;
    const std::shared_ptr<ModelCore::IProfileGeomManip> profile = road ? road->getProfileManip() : nullptr;
    const auto elevationAt = [&](double station) {
        double z = 0.0;
        if (profile && profile->getElevationAtStationEx(station, z))
            return z;
        // Between the PVIs, linearly, when the profile does not answer.
        for (size_t i = 0; i + 1 < records.size(); ++i) {
            const double s0 = records[i].pviStation, s1 = records[i + 1].pviStation;
            if (station >= s0 && station <= s1 && s1 > s0)
                return records[i].pviElevation
                       + (records[i + 1].pviElevation - records[i].pviElevation) * (station - s0) / (s1 - s0);
        }
        return station <= roadStart ? records.front().pviElevation : records.back().pviElevation;
    };
    locations.emplace_back(LowPoint, Vec2d(from, elevationAt(from)));
    for (const RoadKeyPoint& k : keys)
        if ((k.kind == CrestHigh || k.kind == SagLow) && k.point.x > from + 1e-3 && k.point.x < to - 1e-3)
            locations.emplace_back(k.kind == CrestHigh ? HighPoint : LowPoint, k.point);
    if (to > from + 1e-3)
        locations.emplace_back(LowPoint, Vec2d(to, elevationAt(to)));
    roadRelabel(locations, first);
}

bool getHighAndLowPointsFromConstrainedRoad(double fromStation, double toStation,
                                            const std::shared_ptr<const ModelCore::IRoadModel>& road,
                                            std::vector<RoadLocation>& locations)
{
    if (!road)
        return false;
    const std::shared_ptr<ModelCore::IProfileGeomManip> profile = road->getProfileManip();
    if (profile && profile->hasProfile()) {
        std::vector<ModelCore::VerticalCurveProperties> records(profile->getPVICount());
        bool filled = !records.empty();
        for (unsigned i = 0; filled && i < records.size(); ++i)
            filled = profile->getPVIProperties(static_cast<int>(i), records[i], false);
        if (filled)
            getHighLowPointsFromVerticalCurveData(fromStation, toStation, road, records, locations);
    }
    return !locations.empty();
}

} // namespace kvon::WaterCore::RoadUtils
