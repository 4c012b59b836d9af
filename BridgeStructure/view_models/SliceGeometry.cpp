/*
 * Works out where slices lie along a deck or girder and how the supports there are skewed.
 * slicedPartLength picks the reference length by the part's kind, and sliceDistanceFromStart turns
 * a slice's offset into a distance along it. A girder without a stored length is measured between
 * two points that calculateScreenPoint places on the road at the ends of its span, each with the
 * skew of the support there. A length of 0 stands for "none to be had".
 */
#include "SliceGeometry.h"

#include <Oriv_ModelCore/BridgeSlices.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Math/Mat.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kvon {
namespace BridgeViewModels {

namespace mc = ModelCore;

namespace {

constexpr double kSliceDegreesToRadians = 0.017453292519943295;

// The definition keeps the skew in degrees, the callers work in radians: 30 becomes about 0.524. A
// missing or non-finite skew counts as square.
double sliceSkewOf(const mc::IBridgeModelComponent& support)
{
    const double degrees = support.definition()["skew"].asDouble(0.0);
    return std::isfinite(degrees) ? degrees * kSliceDegreesToRadians : 0.0;
}

// The offsets from the bridge's start of the supports of a girder's span:
// the bridge's ends and its piers between, in order.
bool sliceSpanOf(const mc::IBridgeGirder& girder, const mc::IBridgeModel& bridge, double& start, double& end)
{
    const auto group = girder.girderGroup();
    if (!group)
        return false;
    // The start is left out of the sort and the length is added after it, so the bridge's ends
    // stay first and last whatever the pier offsets are. Piers at 60 and 30 on a bridge of 90 give
    // 0, 30, 60, 90, and span 1 runs from 30 to 60.
    std::vector<double> supports{0.0};
    for (const auto& pier : bridge.piers())
        supports.push_back(pier->offset());
    std::sort(supports.begin() + 1, supports.end());
    supports.push_back(bridge.length());
    const int span = group->spanIndex();
    // A span needs a support at both ends, so n piers allow span indexes 0 to n.
    if (span < 0 || span + 1 >= int(supports.size()))
        return false;
    start = supports[size_t(span)];
    end = supports[size_t(span) + 1];
    return true;
}

} // namespace

// Finds the world point at `offset` from the road's centre line, measured square to the road but
// reached along the skewed cross line. `point` is written only on success.
bool calculateScreenPoint(const mc::IRoadModel& road, double station, double offset, double skewRadians,
                          Vec3d& point)
{
    // Near 90 degrees the skewed line runs along the road and never reaches the offset, so the
    // division by the cosine below is ruled out.
    const double cosine = std::cos(skewRadians);
    if (!std::isfinite(offset) || !std::isfinite(skewRadians) || std::abs(cosine) < 1e-9)
        return false;
    Mat4d toWorld, toLocal;
    double left = 0.0, right = 0.0;
    if (!road.getLocalTransforms(station, toWorld, toLocal) || !road.getRoadWidths(station, station, left, right))
        return false;
    const Vec3d centre = toWorld.transformPoint(Vec3d(0.0, 0.0, 0.0));
    // The cross line from the right edge through the centre, turned about
    // the vertical there.
    const Vec3d start = (Mat4d::rotation(Vec3d(0.0, 0.0, 1.0), skewRadians) * Mat4d::translation(Vec3d(0.0, -right, 0.0)))
                            .transformPoint(Vec3d(0.0, 0.0, 0.0));
    // The distance from the centre to the right edge. At zero width the two points coincide and
    // give the line no direction.
    const double u = std::hypot(start.x, start.y);
    if (!(u > 0.0))
        return false;
    const Vec3d p0 = toWorld.transformPoint(start);
    // Extends the line from the right edge past the centre by offset / cosine. With a right width
    // of 5, an offset of 3 and a skew of 60 degrees, the way is 6 and k is 2.2, so the point lies
    // 6 beyond the centre. A negative offset falls on the right edge's side.
    const double k = offset / cosine / u + 1.0;
    point = Vec3d(centre.x * k + p0.x * (1.0 - k), centre.y * k + p0.y * (1.0 - k), centre.z * k + p0.z * (1.0 - k));
    return true;
}

double getSliceSkewRadians(const mc::IBridgeGirder& girder, double distance)
{
    const auto bridge = girder.bridgeModel();
    if (!bridge)
        return 0.0;
    // The distance only selects an end of the span: 0 or a non-finite value means its start, any
    // other value its end.
    const bool startEnd = !std::isfinite(distance) || distance == 0.0;
    // The abutment's skew is the fallback, kept when the span's end is no pier or the span cannot
    // be found.
    double skew = 0.0;
    for (const auto& abutment : bridge->abutments())
        if (abutment->isStartAbutment() == startEnd) {
            skew = sliceSkewOf(*abutment);
            break;
        }
    double spanStart = 0.0, spanEnd = 0.0;
    if (!sliceSpanOf(girder, *bridge, spanStart, spanEnd))
        return skew;
    const double end = startEnd ? spanStart : spanEnd;
    for (const auto& pier : bridge->piers()) {
        // The squared test accepts a pier within 0.1 on either side. With piers at 30 and 60 on a
        // bridge of 90, the last span starts with the skew of the pier at 60 and ends with the end
        // abutment's.
        const double d = pier->offset() - end;
        if (d * d <= 0.1 * 0.1)
            return sliceSkewOf(*pier);
    }
    return skew;
}

double getStartingSkewRadians(const mc::IBridgeGirder& girder)
{
    return getSliceSkewRadians(girder, 0.0);
}

// Continues the line beyond `through` by a distance measured in plan, with the height following
// the slope: from (0, 0, 0) through (3, 4, 1) by 5 gives (6, 8, 2). A negative distance steps
// back, and points one above the other have no direction in plan.
bool getPointOnLineWithDist(const Vec3d& from, const Vec3d& through, double distance, Vec3d& point)
{
    const double run = std::hypot(through.x - from.x, through.y - from.y);
    if (run == 0.0)
        return false;
    const double k = 1.0 + distance / run;
    point = Vec3d(from.x + (through.x - from.x) * k, from.y + (through.y - from.y) * k,
                  from.z + (through.z - from.z) * k);
    return true;
}

double girderParentLength(const mc::IBridgeGirder& girder)
{
    const auto bridge = girder.bridgeModel();
    if (!bridge || bridge->girderType() != mc::BridgeModel::GirderParametric)
        return 0.0;
    double stored = 0.0;
    mc::BridgeModel::GirderDesignType designType = mc::BridgeModel::GirderDesignNone;
    const bool hasData = girder.girderData(stored, designType);
    // A steel plate girder (its data says steel composite) keeps its slices
    // where its plates end, not along a length.
    if (hasData && designType == mc::BridgeModel::SC_BEAM)
        return 0.0;
    // A usable stored length wins over measuring.
    if (hasData && std::isfinite(stored) && stored > 0.0)
        return stored;
    const auto road = bridge->hostRoadModel();
    const std::vector<mc::BridgeGirderSegment> segments = girder.segments();
    double s0 = 0.0, s1 = 0.0;
    if (!road || segments.empty() || !sliceSpanOf(girder, *bridge, s0, s1))
        return 0.0;
    // Span offsets count from the bridge's start while the road expects stations, hence the added
    // start station. The last segment's offset belongs to the far end, the first one's to the near
    // end.
    const double b0 = bridge->startStation();
    Vec3d pStart, pEnd;
    if (!calculateScreenPoint(*road, s1 + b0, segments.back().offset, getSliceSkewRadians(girder, s1 - s0), pEnd)
        || !calculateScreenPoint(*road, s0 + b0, segments.front().offset, getSliceSkewRadians(girder, 0.0), pStart))
        return 0.0; // an unplaced support point measures nothing
    // The straight distance in space, height difference included, not the length along the road.
    return std::sqrt(std::pow(pEnd.x - pStart.x, 2) + std::pow(pEnd.y - pStart.y, 2)
                     + std::pow(pEnd.z - pStart.z, 2));
}

double slicedPartLength(const mc::IBridgeModelComponent& part)
{
    if (mc::StructureFeatureType(part.classType()) == mc::FeatureType_Deck) {
        const auto bridge = part.bridgeModel();
        return bridge ? bridge->length() : 0.0;
    }
    const auto* girder = dynamic_cast<const mc::IBridgeGirder*>(&part);
    return girder ? girderParentLength(*girder) : 0.0;
}

// For a part of 40, a relative offset of 25 gives 10, an offset of 5 from the end gives 35, and
// NaN stands for the part's end. The NaN test comes first because the arithmetic below would pass
// NaN on.
double sliceDistanceFromStart(const mc::BridgeSlice& slice, double partLength)
{
    if (std::isnan(slice.offset))
        return partLength;
    if (mc::BridgeSliceKindIsRelative(slice.kind))
        return slice.offset * partLength / 100.0;
    return mc::BridgeSliceKindIsFromEnd(slice.kind) ? partLength - slice.offset : slice.offset;
}

} // namespace BridgeViewModels
} // namespace kvon
