/*
 * Turns the key positions of one flow zone into inlets, manholes and the pipes between them. Each
 * key position is taken in road order: its manhole is pulled inside the road edge if it lies
 * beyond the outer inlets, moved onto an inlet if it stands in the line of one, and linked to the
 * manhole before it. The key's inlets are then piped to a neighbouring inlet or to the manhole,
 * whichever is nearer across the road. A manhole that landed on an inlet stays in the list until
 * all keys are done, because later runs find their start by its index, and is removed at the end.
 */
#include "ManholesAndPipeRuns.h"

#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_TransportationModel/RoadWidthSolver.h>

#include <algorithm>
#include <cmath>

namespace kvon::WaterModelAPI::DrainageDesignUtils {

using namespace WaterCore::RoadUtils;
using PipesUtils::PipeInfo;

// A new GUID is drawn per construction, so two connectors built at the same location still have
// different ids.
ConnectorBaseInfo::ConnectorBaseInfo(RoadLocationType type, const LocAndDirInfo& location, double depth,
                                     std::string sizeId)
    : locationType(type), locAndDir(location), id(StringUtils::CreateGuid()), partSizeId(std::move(sizeId)),
      structureDepth(depth)
{
}

namespace DrainageNetworkUtils {

namespace {

// Height is ignored and no root is taken, so callers compare with squared tolerances: 1e-10 here
// means 1e-5 m in plan.
double mrPlanDistanceSquared(const Vec3d& a, const Vec3d& b)
{
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// Where segment ab crosses segment cd in plan, z from ab.
bool mrIntersect(const Vec3d& a, const Vec3d& b, const Vec3d& c, const Vec3d& d, Vec3d& at)
{
    // Solves a + t*r = c + u*s with cross products. For a (0,0,10), b (10,0,20), c (4,-5), d (4,5)
    // the denominator is 100, t is 0.4 and u is 0.5, which gives (4, 0, 14).
    const double rx = b.x - a.x, ry = b.y - a.y, sx = d.x - c.x, sy = d.y - c.y;
    const double denominator = rx * sy - ry * sx;
    // Parallel segments and segments of no length count as not crossing, even where they overlap;
    // this also keeps the divisions below from dividing by zero.
    if (std::abs(denominator) < 1e-12)
        return false;
    const double t = ((c.x - a.x) * sy - (c.y - a.y) * sx) / denominator;
    const double u = ((c.x - a.x) * ry - (c.y - a.y) * rx) / denominator;
    // Both ends are included, so a segment that just touches the boundary counts as crossing it.
    if (t < 0.0 || t > 1.0 || u < 0.0 || u > 1.0)
        return false;
    at = {a.x + t * rx, a.y + t * ry, a.z + t * (b.z - a.z)};
    return true;
}

// The first place segment ab crosses the boundary line.
bool mrCrossesBoundary(const Vec3d& a, const Vec3d& b, const GeometryBuffer& boundary, Vec3d& at)
{
    // The search follows the boundary's point order, so with several crossings the one returned
    // need not be the nearest to a. A boundary of fewer than two points has no segment and is
    // never crossed.
    for (size_t i = 1; i < boundary.point_count(); ++i)
        if (mrIntersect(a, b, boundary.GetPoint(i - 1), boundary.GetPoint(i), at))
            return true;
    return false;
}

// The inlets' station comes first because the manhole may have been shifted along the road by the
// longitudinal offset; its station is only used when the key has no inlets.
double mrKeyStation(const KeyPosInfo& key)
{
    if (!key.negativeSideInlets.empty())
        return key.negativeSideInlets.front().station;
    if (!key.positiveSideInlets.empty())
        return key.positiveSideInlets.front().station;
    return key.manholeLoc.station;
}

// Which side of a sag runs its inlets away from the manhole: the side
// whose outer inlet lies nearer its road edge.
bool mrChooseSide(const ModelCore::IRoadModel& road, const KeyPosInfo& key, bool byDefault)
{
    // At least one side must have an inlet, or front() and back() below would read an empty
    // vector; mrSideChoice checks this before calling. With one side empty, both ends of the
    // comparison come from the other side.
    const auto& negative = key.negativeSideInlets;
    const auto& positive = key.positiveSideInlets;
    const LocAndDirInfo& first = negative.empty() ? positive.front() : negative.front();
    const LocAndDirInfo& last = positive.empty() ? negative.back() : positive.back();
    double left = 0.0, right = 0.0;
    if (!road.getRoadWidths(first.station, first.station, left, right))
        return byDefault;
    // True means the negative side. With road widths of 6 and 6 and outer inlets at -5.5 and 5.0,
    // the gaps are 0.5 and 1.0, so the negative side is chosen; equal gaps fall back to the
    // default.
    const double d1 = std::abs(std::abs(left) - std::abs(first.offset));
    const double d2 = std::abs(std::abs(right) - std::abs(last.offset));
    return d1 < d2 ? true : d1 > d2 ? false : byDefault;
}

void mrSideChoice(const std::shared_ptr<const ModelCore::IRoadModel>& road, const KeyPosInfo& key,
                  bool negativeConflict, bool positiveConflict, int negativeIndex, int positiveIndex,
                  double longitudinal, double manholeOffset, bool& reverseNegative, bool& reversePositive)
{
    // Both flags stay false on each early return, which leaves every inlet draining towards the
    // manhole. When the end is reached exactly one of them is set.
    reverseNegative = reversePositive = false;
    if (!IsSag(key.locationType))
        return;
    const int nNeg = static_cast<int>(key.negativeSideInlets.size());
    const int nPos = static_cast<int>(key.positiveSideInlets.size());
    const bool hasInlets = nNeg + nPos > 0;
    bool f = false;
    if (negativeConflict || positiveConflict) {
        if (!road || !hasInlets)
            return;
        // An outermost inlet that takes the manhole's place needs no reversal. With three inlets,
        // all on one side, only index 1 counts as inner.
        const bool inner = negativeConflict
                               ? negativeIndex > 0 && negativeIndex < (nPos == 0 ? nNeg - 1 : nPos)
                               : positiveIndex >= (nNeg == 0 ? 1 : 0) && positiveIndex < nPos - 1;
        if (!inner)
            return;
        f = mrChooseSide(*road, key, negativeConflict);
    } else {
        // Without a conflict, a side is reversed only if the manhole stands practically at the
        // inlets' station, at most 0.1 m along the road.
        if (!hasInlets || longitudinal * longitudinal > 0.1 * 0.1 || !road)
            return;
        f = mrChooseSide(*road, key, manholeOffset < 0.0);
    }
    reverseNegative = f;
    reversePositive = !f;
}

void mrInletAndPipe(const LocAndDirInfo& inlet, const LocAndDirInfo& target, RoadLocationType type, bool reverse,
                    double depth, std::vector<ConnectorBaseInfo>& inlets, std::vector<PipeInfo>& pipes)
{
    // Works on a copy, since the key's own inlet keeps its directions for the other calculations.
    // A positive-side inlet is turned half round, and the rises of its grade and cross slope
    // change sign because they are now measured along the opposite direction.
    LocAndDirInfo placed = inlet;
    if (placed.positiveSide) {
        placed.crossDir = {-placed.crossDir.x, -placed.crossDir.y};
        placed.gradeDir.y = -placed.gradeDir.y;
        placed.crossSlopeDir.y = -placed.crossSlopeDir.y;
    }
    // The inlet and its pipe are appended together, so the caller can drop the pipe again by
    // popping the last one.
    inlets.emplace_back(type, placed, depth);
    if (reverse)
        pipes.emplace_back(target.point, inlet.point);
    else
        pipes.emplace_back(inlet.point, target.point);
}

} // namespace

std::tuple<LocAndDirInfo, double> HandleOutsideRoadEdge(double x, std::shared_ptr<const ModelCore::IRoadModel> road,
                                                        const GeometryBuffer& positiveBoundary,
                                                        const GeometryBuffer& negativeBoundary,
                                                        const LocAndDirInfo& location, bool atRoadEnd)
{
    // Returned wherever the road geometry cannot be read, so a failed lookup leaves the structure
    // where it was planned. Offsets under 1.5 m from the alignment are never treated as outside.
    const auto unchanged = std::make_tuple(location, x);
    const auto alignment = road ? road->horizontalGeometry() : nullptr;
    if (std::abs(x) < 1.5 || !alignment)
        return unchanged;
    // At either end of the road the line from the alignment may miss the end of the boundary, so
    // the reference point is taken 0.02 m inside the road. Elsewhere it is the alignment point
    // nearest to the location.
    bool probe = true;
    double probeStation = location.station;
    if (location.station == 0.0)
        probeStation += 0.02;
    else if (atRoadEnd)
        probeStation -= 0.02;
    else
        probe = false;
    Vec3d reference;
    if (!probe || !alignment->getPointAtStation(probeStation, reference)) {
        ModelCore::HorizLocation foot;
        if (!alignment->getGeomDataNearPoint(location.point, foot))
            return unchanged;
        reference = foot.point;
    }
    // The offset is at least 1.5 in size here, so this is in effect a test of its sign.
    const GeometryBuffer& boundary = x > 0.1 ? positiveBoundary : negativeBoundary;
    Vec3d crossing;
    if (!mrCrossesBoundary(reference, location.point, boundary, crossing)) {
        // Away from the road ends, no crossing means that the location is already within the
        // boundary, so only the curb height is added.
        if (!probe) {
            LocAndDirInfo raised = location;
            raised.point.z += location.curbHeight;
            return {raised, x};
        }
        if (boundary.point_count() == 0)
            return unchanged;
        // At a road end the boundary's own end point stands in for the missing crossing: the first
        // point at the start of the road, the last one at its end.
        crossing = probeStation <= 0.02 ? boundary.GetPoint(0) : boundary.GetPoint(boundary.point_count() - 1);
    }
    ModelCore::HorizLocation foot;
    if (!alignment->getGeomDataNearPoint(crossing, foot))
        return unchanged;
    Vec3d footPoint;
    Vec2d cross, grade;
    bool curve = false;
    if (!locationAtStation(*road, foot.station, footPoint, cross, curve, grade))
        return unchanged;
    const double d = std::sqrt(mrPlanDistanceSquared(crossing, footPoint));
    // The structure is set 1 m inside the edge, measured from the alignment. With the edge at 5.5
    // m, a planned offset of 7 becomes 4.5 and one of -7 becomes -4.5.
    const double moved = x > 0.0 ? d - 1.0 : -d + 1.0;
    LocAndDirInfo inside = location;
    inside.point = {footPoint.x + cross.x * moved, footPoint.y + cross.y * moved, footPoint.z + location.curbHeight};
    inside.offset = moved;
    return {inside, moved};
}

std::tuple<LocAndDirInfo, bool, bool, int, int>
GetManholeLocationIfConflictWithFlowLine(const LocAndDirInfo& manhole, const std::vector<LocAndDirInfo>& negativeInlets,
                                         const std::vector<LocAndDirInfo>& positiveInlets)
{
    // Measures the distance from the manhole to the endless line through the inlet along its cross
    // direction. With the inlet at (0,0), direction (1,0) and the manhole at (4, 0.6), it is 0.6,
    // which is a conflict. An inlet without a direction is compared by plain distance.
    const auto onFlowLine = [&manhole](const LocAndDirInfo& inlet) {
        const double dx = manhole.point.x - inlet.point.x, dy = manhole.point.y - inlet.point.y;
        const double length = std::hypot(inlet.crossDir.x, inlet.crossDir.y);
        const double distance = length > 0.0 ? std::abs(inlet.crossDir.x * dy - inlet.crossDir.y * dx) / length
                                              : std::hypot(dx, dy);
        return distance <= 1.0;
    };
    for (size_t i = 0; i < negativeInlets.size(); ++i)
        if (onFlowLine(negativeInlets[i])) {
            LocAndDirInfo moved = manhole;
            // Only the point moves to the inlet; station and offset stay the manhole's own, and
            // the caller goes on using that offset to tell the sides apart. Negative inlets are
            // tried first, and the first match wins.
            moved.point = negativeInlets[i].point;
            return {moved, true, false, static_cast<int>(i), -1};
        }
    for (size_t i = 0; i < positiveInlets.size(); ++i)
        if (onFlowLine(positiveInlets[i])) {
            LocAndDirInfo moved = manhole;
            moved.point = positiveInlets[i].point;
            return {moved, false, true, -1, static_cast<int>(i)};
        }
    return {manhole, false, false, -1, -1};
}

void AddManholesInfo(const WaterCore::PavementDrainageRuleInfo& rule,
                     std::shared_ptr<const ModelCore::IRoadModel> road, const GeometryBuffer& firstBoundary,
                     const GeometryBuffer& secondBoundary, bool handleRoadEdge, const LocAndDirInfo& location,
                     RoadLocationType type, bool connectToPrevious, int previousManhole,
                     std::vector<ConnectorBaseInfo>& manholes, std::vector<PipeInfo>& pipes, bool forceSplit,
                     bool atRoadEnd)
{
    LocAndDirInfo placed = location;
    // The second boundary belongs to the positive side and the first to the negative side, hence
    // their swapped order in this call.
    if (handleRoadEdge)
        placed = std::get<0>(
            HandleOutsideRoadEdge(location.offset, road, secondBoundary, firstBoundary, location, atRoadEnd));
    manholes.emplace_back(type, placed, rule.connectorValue);
    // The new manhole is already in the list, so a valid previous index must lie before the last
    // entry.
    if (!connectToPrevious || previousManhole < 0 || previousManhole >= static_cast<int>(manholes.size()) - 1)
        return;
    const LocAndDirInfo& previous = manholes[previousManhole].locAndDir;
    // Pipes are stored from upstream to downstream. Only backward flow turns the run round; a low
    // point, with flow from both sides, still runs from the previous manhole to this one.
    Vec3d start = previous.point, end = placed.point;
    if (placed.flowDirection == Backward)
        std::swap(start, end);
    for (const GeometryBuffer* boundary : {&firstBoundary, &secondBoundary}) {
        Vec3d crossing;
        if (boundary->point_count() < 2 || !mrCrossesBoundary(start, end, *boundary, crossing))
            continue;
        // A run that crosses the boundary is split if forced or if its manholes are more than 40 m
        // apart; otherwise the straight pipe is kept.
        if (!road || !(forceSplit || std::abs(placed.station - previous.station) > 40.0))
            break;
        const double middle = 0.5 * (placed.station + previous.station);
        Vec3d point;
        Vec2d cross, grade;
        bool curve = false;
        if (!locationAtStation(*road, middle, point, cross, curve, grade))
            break;
        const double offset = placed.offset;
        const LocAndDirInfo between(middle, offset,
                                    {point.x + cross.x * offset, point.y + cross.y * offset, point.z}, cross, grade,
                                    {1.0, 0.0}, curve, false, placed.curbHeight, placed.flowDirection);
        // The manhole just added is taken back so that the intermediate one comes before it in the
        // list. The reference to the previous manhole must not be used from here on, as the calls
        // below may reallocate the vector.
        manholes.pop_back();
        // Neither half is forced, so splitting goes on only while a half still crosses and is
        // longer than 40 m: 100 m gives halves of 50 m, and these can give 25 m, where it ends.
        AddManholesInfo(rule, road, firstBoundary, secondBoundary, true, between, OnGrade, true, previousManhole,
                        manholes, pipes, false, false);
        // The index is read after the first half is complete, so this half starts at the last
        // manhole that was added there.
        AddManholesInfo(rule, road, firstBoundary, secondBoundary, true, location, type, true,
                        static_cast<int>(manholes.size()) - 1, manholes, pipes, false, false);
        return;
    }
    if (mrPlanDistanceSquared(start, end) > 1e-10)
        pipes.emplace_back(start, end);
}

void createDrainageComponentsInfo(const WaterCore::PavementDrainageRuleInfo& rule,
                                  std::shared_ptr<const ModelCore::IRoadModel> road, double alignmentEnd,
                                  const RoadWidthSolver* widths, const GeometryBuffer& firstBoundary,
                                  const GeometryBuffer& secondBoundary, double negativeOffset, double positiveOffset,
                                  bool afterBridge, bool beforeBridge, const std::vector<KeyPosInfo>& keys,
                                  std::vector<ConnectorBaseInfo>& inlets, std::vector<ConnectorBaseInfo>& manholes,
                                  std::vector<PipeInfo>& pipes)
{
    bool connect = false;
    int previous = -1;
    std::vector<PipeInfo> runs, connections;
    std::vector<ConnectorBaseInfo> dropped;
    const size_t n = keys.size();
    const double m = rule.getHorizontalOffset(), depth = rule.connectorValue;
    for (size_t e = 0; e < n; ++e) {
        const KeyPosInfo& k = keys[e];
        const double station = mrKeyStation(k);
        // A high point separates two manhole runs.
        if (k.locationType == HighPoint && !(e + 1 == n && beforeBridge) && !(e == 0 && afterBridge)) {
            // Only the link is cut; the next key places a manhole without a pipe back to the run
            // before the high point.
            connect = false;
            continue;
        }
        // A key without inlets next to a high point gets no manhole. The link state is left alone,
        // so the next manhole may still connect to the one before this key.
        if (k.negativeSideInlets.empty() && k.positiveSideInlets.empty()) {
            size_t same = 0;
            while (same < n && mrKeyStation(keys[same]) != station)
                ++same;
            const bool highBefore = same > 0 && keys[same - 1].locationType == HighPoint;
            const bool highAfter = same + 1 < n && keys[same + 1].locationType == HighPoint;
            if (highBefore || highAfter)
                continue;
        }
        double w1 = 0.0, w2 = 0.0;
        // The offsets are kept between keys: a station whose widths cannot be read uses those of
        // the last station that had them.
        if (widths && widths->getRoadWidths(station, w1, w2)) {
            negativeOffset = -std::abs(w1);
            positiveOffset = std::abs(w2);
        }
        // Our styled roads' curbs carry no height of their own.
        const double curbNegative = 0.0, curbPositive = 0.0;
        const double h = k.negativeSideInlets.empty() ? negativeOffset : k.negativeSideInlets.front().offset;
        const double l = k.positiveSideInlets.empty() ? positiveOffset : k.positiveSideInlets.back().offset;
        // The manhole is outside when it lies beyond the outermost inlet of its side, for example
        // at -6 with that inlet at -4.5.
        const bool outsideNegative = m < 0.0 && std::abs(m) > std::abs(h);
        const bool outsidePositive = m > 0.0 && m > l;
        LocAndDirInfo location = k.manholeLoc;
        if ((outsideNegative && !k.negativeSideInlets.empty()) || (outsidePositive && !k.positiveSideInlets.empty()))
            location.curbHeight = outsideNegative ? curbNegative : curbPositive;
        const auto atEnd = [&](double s) {
            // The squared tolerance means within 0.01 m of the alignment's end.
            return e + 1 == n && (s - alignmentEnd) * (s - alignmentEnd) <= 1e-4;
        };
        if (outsideNegative || outsidePositive)
            location = std::get<0>(
                HandleOutsideRoadEdge(m, road, secondBoundary, firstBoundary, location, atEnd(station)));
        const auto [moved, negativeConflict, positiveConflict, negativeIndex, positiveIndex] =
            GetManholeLocationIfConflictWithFlowLine(location, k.negativeSideInlets, k.positiveSideInlets);
        // The road edge has been dealt with above, so it is not handled again for this manhole.
        // Whether or not the run is split, this key's manhole ends up last in the list, which the
        // lines below rely on.
        AddManholesInfo(rule, road, firstBoundary, secondBoundary, false, moved, k.locationType, connect, previous,
                        manholes, runs, true, atEnd(moved.station));
        connect = true;
        previous = static_cast<int>(manholes.size()) - 1;
        if (negativeConflict || positiveConflict)
            dropped.push_back(manholes.back());
        bool reverseNegative = false, reversePositive = false;
        mrSideChoice(road, k, negativeConflict, positiveConflict, negativeIndex, positiveIndex,
                     rule.getLongitudinalOffset(), manholes.back().locAndDir.offset, reverseNegative,
                     reversePositive);

        // This reference holds only while nothing is appended to the manholes; connecting the
        // inlets adds to the inlets and pipes alone.
        const LocAndDirInfo& manhole = manholes.back().locAndDir;
        const double M = manhole.offset;
        const auto& negative = k.negativeSideInlets;
        const auto& positive = k.positiveSideInlets;
        const auto connectInlet = [&](const LocAndDirInfo& inlet, const LocAndDirInfo& neighbour, bool conflict,
                                      int conflictIndex, int j) {
            const double L = inlet.offset;
            // Inlets chain across the road. With inlets at -8 and -3 and the manhole at 1, the
            // outer inlet drains to -3 (5 m against 9 m), and the inner one goes on to the
            // manhole.
            const LocAndDirInfo& target = std::abs(L - neighbour.offset) <= std::abs(L - M) ? neighbour : manhole;
            const bool reverse = (reverseNegative && L < M) || (reversePositive && L > M);
            mrInletAndPipe(inlet, target, k.locationType, reverse, depth, inlets, connections);
            // An inlet whose place the manhole took needs no pipe to it, and a pipe of no length
            // is dropped too. The inlet itself stays.
            if ((conflict && j == conflictIndex) || mrPlanDistanceSquared(inlet.point, target.point) <= 1e-10)
                connections.pop_back();
        };
        for (size_t j = 0; j < negative.size(); ++j) {
            const double L = negative[j].offset;
            // The neighbour is the next inlet on the way to the manhole, which relies on both
            // lists being sorted by rising offset. Past the last negative inlet the chain
            // continues with the first positive one, and the positive loop does the same in
            // reverse.
            const LocAndDirInfo& neighbour = M >= L ? (j + 1 < negative.size() ? negative[j + 1]
                                                       : !positive.empty()     ? positive.front()
                                                                               : manhole)
                                                    : (j > 0 ? negative[j - 1] : manhole);
            connectInlet(negative[j], neighbour, negativeConflict, negativeIndex, static_cast<int>(j));
        }
        for (size_t j = 0; j < positive.size(); ++j) {
            const double L = positive[j].offset;
            const LocAndDirInfo& neighbour = M >= L ? (j + 1 < positive.size() ? positive[j + 1] : manhole)
                                                    : (j == 0 ? (!negative.empty() ? negative.back() : manhole)
                                                              : positive[j - 1]);
            connectInlet(positive[j], neighbour, positiveConflict, positiveIndex, static_cast<int>(j));
        }
    }
    // The manholes standing on inlets are removed only now, when no index into the list is needed
    // any more. Their runs stay and end at the inlet's point.
    if (dropped.size() == manholes.size())
        manholes.clear();
    else
        for (const ConnectorBaseInfo& gone : dropped)
            manholes.erase(std::remove(manholes.begin(), manholes.end(), gone), manholes.end());
    pipes.insert(pipes.end(), connections.begin(), connections.end());
    pipes.insert(pipes.end(), runs.begin(), runs.end());
}

} // namespace DrainageNetworkUtils
} // namespace kvon::WaterModelAPI::DrainageDesignUtils
