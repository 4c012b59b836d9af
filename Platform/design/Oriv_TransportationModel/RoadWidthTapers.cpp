#include "RoadWidthTapers.h"

#include "ConstraintUtils.h"
#include "DesignRoadModel.h"
#include "RoadLaneWidths.h"
#include "RoadSideGradings.h"

#include <Oriv_Data/Bridge.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/TransportationBase.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace kvon {

namespace {

// An end within this of another road's end runs on into it.
constexpr double kRwtTouchDistance = 0.5;
constexpr double kRwtSame = 1e-6;

struct RwtTaper {
    double station, left, right, length;
    int direction;
};

// How wide `road` is across at an end, as it is drawn without tapers.
double rwtWidthAtEnd(const Database& db, const ClassFeatureID& road, bool atStart)
{
    double left = 0.0, right = 0.0;
    if (RoadWidthTapers::IsDesignRoad(db, road))
        DesignRoadModel::SideWidthsAlong(db, road, atStart ? 0.0 : HUGE_VAL, left, right);
    else
        RoadSideGradings::SideWidthsOf(db, road, left, right);
    return left + right;
}

} // namespace

bool RoadWidthTapers::IsDesignRoad(const Database& db, const ClassFeatureID& feature)
{
    CityFeature row(&db, feature.classID);
    if (!row.isValid() || !row.queryID(feature.featureID))
        return false;
    const fdo::Value table = row.get(CityObject::_ParentTable());
    const bool design = !table.IsNull() && table.AsString() == ConstrainedDefinition::DbTableName();
    row.endQuery();
    return design;
}

static RoadWidthTapers::DefaultLengthProvider& rwtDefaultLength()
{
    static RoadWidthTapers::DefaultLengthProvider provider;
    return provider;
}

void RoadWidthTapers::SetDefaultLengthProvider(DefaultLengthProvider provider)
{
    rwtDefaultLength() = std::move(provider);
}

double RoadWidthTapers::LengthAt(const Database& db, const ClassFeatureID& road, bool atStart)
{
    double length = RoadLaneWidths::TransitionLength;
    if (rwtDefaultLength())
        if (const double style = rwtDefaultLength()(db, road); style >= 0.0 && std::isfinite(style))
            length = style;
    TransportationBase row(&db, road.classID);
    if (row.isValid() && row.queryID(road.featureID)) {
        if (row.hasTransitionLengths())
            length = (atStart ? row.getTransitionLengthAtStart() : row.getTransitionLengthAtEnd()).value_or(length);
        row.endQuery();
    }
    return length;
}

void RoadWidthTapers::Add(const Database& db, const ClassFeatureID& road, double start, double end, double left,
                          double right, RoadLaneWidths& lanes)
{
    // A road drawn from its cross section's components tapers its drawn
    // section instead (AddToDrawn): its graded sides follow its drawn edges.
    double drawnLeft = 0.0, drawnRight = 0.0;
    if (!road.isValid() || RoadSideGradings::ProvidedSideWidths(db, road, drawnLeft, drawnRight))
        return;
    DrawnWidths row;
    row.at = [left, right](double, double& l, double& r) {
        l = left;
        r = right;
    };
    row.over = [left, right](double, double, double& l, double& r) {
        l = left;
        r = right;
    };
    AddToDrawn(db, road, start, end, row, lanes);
}

void RoadWidthTapers::AddToDrawn(const Database& db, const ClassFeatureID& road, double start, double end,
                                 const DrawnWidths& drawn, RoadLaneWidths& lanes)
{
    if (!road.isValid() || !(end > start) || !drawn.at || !drawn.over)
        return;
    // Each side's width where the zones alone make it; the tapers are found
    // from those, then added together.
    const auto widths = [&](double station, double& l, double& r) {
        drawn.at(station, l, r);
        lanes.widen(station, l, r);
    };
    std::vector<RwtTaper> tapers;
    // A taper to `l` and `r` from `station`, unless the road is that wide there already.
    const auto taperTo = [&](double station, double l, double r, double length, int direction) {
        double ownLeft = 0.0, ownRight = 0.0;
        widths(station, ownLeft, ownRight);
        double baseLeft = 0.0, baseRight = 0.0;
        drawn.at(station, baseLeft, baseRight);
        if (std::abs(ownLeft - l) > kRwtSame || std::abs(ownRight - r) > kRwtSame)
            tapers.push_back({station, l - baseLeft, r - baseRight, length, direction});
    };

    // The ends it runs on into another road by.
    GeometryBuffer line;
    CityFeature row(&db, road.classID);
    if (row.isValid() && row.queryID(road.featureID)) {
        if (!row.getGeometryBuffer(line))
            line = GeometryBuffer();
        row.endQuery();
    }
    if (line.point_count() >= 2) {
        double lengths[2] = {LengthAt(db, road, true), LengthAt(db, road, false)};
        // Two tapers longer than the road share it.
        if (lengths[0] + lengths[1] > end - start) {
            const double share = (end - start) / (lengths[0] + lengths[1]);
            lengths[0] *= share;
            lengths[1] *= share;
        }
        for (int side = 0; side < 2; ++side) {
            const bool atStart = side == 0;
            const Vec3d point = line.GetPoint(atStart ? 0 : line.point_count() - 1);
            const auto other = TransportationBase::TouchingAt(&db, road, point, kRwtTouchDistance);
            if (!other)
                continue;
            const double theirs = rwtWidthAtEnd(db, other->id, other->startTouches);
            if (!(theirs > 0.0))
                continue;
            double l = 0.0, r = 0.0;
            widths(atStart ? start : end, l, r);
            const double mine = l + r;
            // A design road on the other side blends too, by its own length.
            double joint = theirs;
            if (IsDesignRoad(db, other->id)) {
                const double along = LengthAt(db, other->id, other->startTouches);
                if (along + lengths[side] > 0.0)
                    joint = theirs + (mine - theirs) * along / (along + lengths[side]);
            }
            taperTo(atStart ? start : end, joint / 2.0, joint / 2.0, lengths[side], atStart ? 1 : -1);
        }
    }

    // Its bridges' decks, each as wide as the road is over it: each side
    // tapers to its widest there.
    const std::vector<ClassFeatureID> hosts{road, ConstraintUtils::getConstrainedDefIDFromRoadID(&db, road)};
    for (auto [a, b] : Bridge::HostedRanges(&db, hosts)) {
        a = std::max(a, start);
        b = std::min(b, end);
        if (!(b > a))
            continue;
        double extraLeft = 0.0, extraRight = 0.0, left = 0.0, right = 0.0;
        lanes.extraOver(a, b, extraLeft, extraRight);
        drawn.over(a, b, left, right);
        const double l = std::max(0.0, left + extraLeft), r = std::max(0.0, right + extraRight);
        if (a > start + kRwtSame)
            taperTo(a, l, r, RoadLaneWidths::TransitionLength, -1);
        if (b < end - kRwtSame)
            taperTo(b, l, r, RoadLaneWidths::TransitionLength, 1);
    }
    for (const RwtTaper& t : tapers)
        lanes.taperTo(t.station, t.left, t.right, t.length, t.direction);
}

} // namespace kvon
