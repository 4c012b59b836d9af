/*
 * Answers geometry queries about one junction, read from the record behind m_state, which nothing
 * here changes. Most queries name a region and a side; armOfSide turns that pair into an arm,
 * cornerStation gives the station where the side starts, and the arm's JunctionArmCenterline turns
 * stations and offsets into points. Outlines, edges and grip points go through raise before they
 * are returned, while armCenterline hands out the flat line. validRegion has to come before a
 * region is used as an index; a region that fails it yields null, false, 0.0 or -1.0, depending on
 * the return type.
 */
#include "IntersectionModelRecord.h"

#include <Oriv_Data/Database.h>
#include <Oriv_Data/ModelSettings.h>

namespace kvon {

// --- Geometry --------------------------------------------------------------

std::shared_ptr<GeometryBuffer> IntersectionModel::zoneOutline(int kind, int index) const
{
    const Record& r = *m_state;
    // At the heights of the roads it meets.
    const auto ixmPolygon = [&r](std::vector<Vec3d> points) {
        // The points come in by value, so raising them changes only this copy.
        r.raise(points);
        // The kvon:: is needed: inside its own initialiser the plain name would mean this lambda.
        return kvon::ixmPolygon(points);
    };
    // Tested ahead of the region check because the boundary belongs to the whole junction, so
    // index is not looked at.
    if (kind == Zone_Boundary)
        return ixmPolygon(r.boundary());
    if (!validRegion(index))
        return nullptr;
    switch (kind) {
    case Zone_Region: {
        std::vector<Vec3d> points{r.centre};
        // Taken when the two arm edges cross but no fillet of the region's radius can be made
        // there.
        if (const Record::Fillet g = r.edgeCrossing(index); g.ok && !r.fillet(index, r.regions[index].radius).ok) {
            // Between the arms' centrelines up to where their edges cross.
            std::vector<Vec3d> points{r.centre, r.line(index).pointAt(g.inStation, 0.0)};
            const std::vector<Vec3d> curb = r.curb(index);
            points.insert(points.end(), curb.begin(), curb.end());
            // The ring runs out along the incoming arm's centreline, over the curb, and back from
            // the outgoing arm's centreline to the centre.
            points.push_back(r.line(r.outArm(index)).pointAt(g.outStation, 0.0));
            return ixmPolygon(points);
        }
        const std::vector<Vec3d> curb = r.curb(index);
        points.insert(points.end(), curb.begin(), curb.end());
        return ixmPolygon(points);
    }
    case Zone_IncomingWidening:
    case Zone_OutgoingWidening: {
        const bool incoming = kind == Zone_IncomingWidening;
        const Record::Side& s = r.regions[index].sides[incoming ? 0 : 1];
        if (s.lanes <= 0)
            return nullptr;
        const double start = r.cornerStation(index, incoming);
        std::vector<Vec3d> points{r.edgePoint(index, incoming, start)};
        const std::vector<Vec3d> edge = r.wideningEdge(index, incoming);
        // The edge is added back to front, so the ring closes from the edge's first point to the
        // corner point it began with.
        points.insert(points.end(), edge.rbegin(), edge.rend());
        return ixmPolygon(points);
    }
    case Zone_IncomingLaneGroup:
    case Zone_OutgoingLaneGroup: {
        const bool incoming = kind == Zone_IncomingLaneGroup;
        const int arm = r.armOfSide(index, incoming);
        const double start = r.cornerStation(index, incoming);
        // Cut off at the arm's end. With a corner at 15 on an arm 12 long, end is at most 12, so
        // there is no zone.
        const double end = std::min(r.arms[arm].length, start + kIxmLaneGroupLength);
        if (end <= start)
            return nullptr;
        const JunctionArmCenterline line = r.line(arm);
        // sideSign puts the edge on the half of the arm that this direction uses; the zone is the
        // rectangle between it and the centreline.
        const double edge = Record::sideSign(incoming) * r.arms[arm].halfWidth;
        return ixmPolygon({line.pointAt(start, 0.0), line.pointAt(end, 0.0), line.pointAt(end, edge),
                           line.pointAt(start, edge)});
    }
    case Zone_IncomingCenterTurnLane:
    case Zone_OutgoingCenterTurnLane: {
        const int arm = r.armOfSide(index, kind == Zone_IncomingCenterTurnLane);
        const Record::Arm& a = r.arms[arm];
        double inner = 0.0, boundary = 0.0, outer = 0.0;
        r.centerTurnStations(arm, inner, boundary, outer);
        const JunctionArmCenterline line = r.line(arm);
        if (a.centerTurnLanes <= 0) {
            // Where a centre-turn lane would start: the zone that offers to add one.
            const double end = std::min(a.length, inner + 20.0);
            // Narrow, so that the lane groups beside it stay pickable.
            const double half = a.laneWidth / 4.0;
            if (end <= inner)
                return nullptr;
            return ixmPolygon({line.pointAt(inner, -half), line.pointAt(end, -half), line.pointAt(end, half),
                               line.pointAt(inner, half)});
        }
        // Not passed through the lambda above, since centerTurnPolygon raises its points itself.
        return r.centerTurnPolygon(arm, a.centerTurnLanes, inner, boundary, outer);
    }
    default:
        return nullptr;
    }
}

// Finds an arm by its road's id or, when classID is -1, by its index in featureID; the first match
// wins. An arm without a valid road can be reached only by index. The result is a new object with
// its own origin, direction and length, so it does not follow later changes to the junction.
std::shared_ptr<const ModelCore::IHorizGeomInfo> IntersectionModel::armCenterline(const ClassFeatureID& id) const
{
    const Record& r = *m_state;
    for (int arm = 0; arm < int(r.arms.size()); ++arm)
        if ((r.arms[arm].road.isValid() && r.arms[arm].road == id) || (id.classID == -1 && id.featureID == arm))
            return std::make_shared<JunctionArmCenterline>(r.line(arm));
    return nullptr;
}

bool IntersectionModel::allowsWidening(int region, bool incoming) const
{
    if (!validRegion(region) || !m_state->hasCurb(region))
        return false;
    const int arm = m_state->armOfSide(region, incoming);
    // More than 1.0 of arm must remain past the corner: with the corner at 10, a length of 11 is
    // refused and 11.5 is accepted.
    return m_state->cornerStation(region, incoming) + 1.0 < m_state->arms[arm].length;
}

// The yield line is stored as a distance from the corner, so it moves along when the corner does:
// a corner at 12 and a yield of 2 give 14. The region is checked here too, because the yield is
// read by index.
double IntersectionModel::yieldLineStation(int region, bool incoming) const
{
    if (!validRegion(region))
        return -1.0;
    return yieldLineReferenceStation(region, incoming) + m_state->regions[region].sides[incoming ? 0 : 1].yield;
}

// Halfway between the centreline and the arm's edge, on the side's own half: a halfWidth of 7
// gives 3.5 with the sign of that side.
double IntersectionModel::yieldLineLateralOffset(int region, bool incoming) const
{
    if (!validRegion(region))
        return 0.0;
    const int arm = m_state->armOfSide(region, incoming);
    return Record::sideSign(incoming) * m_state->arms[arm].halfWidth / 2.0;
}

double IntersectionModel::yieldLineReferenceStation(int region, bool incoming) const
{
    return validRegion(region) ? m_state->cornerStation(region, incoming) : -1.0;
}

// The yield line may move as far as the lane group zone reaches, measured from the corner. Where
// the corner lies beyond the arm's end the difference is negative and becomes 0.
double IntersectionModel::maxYieldLineOffset(int region, bool incoming) const
{
    if (!validRegion(region))
        return 0.0;
    const int arm = m_state->armOfSide(region, incoming);
    const double start = m_state->cornerStation(region, incoming);
    return std::max(0.0, std::min(m_state->arms[arm].length, start + kIxmLaneGroupLength) - start);
}

double IntersectionModel::laneWidth(int region, bool incoming) const
{
    return validRegion(region) ? m_state->arms[m_state->armOfSide(region, incoming)].laneWidth : -1.0;
}

// Station and offset are not limited to the arm. On false, point keeps its old value.
bool IntersectionModel::pointAt(int region, bool incoming, double station, double offset, Vec3d& point) const
{
    if (!validRegion(region))
        return false;
    // On the surface, where the grips and markup at it are drawn.
    std::vector<Vec3d> points{m_state->line(m_state->armOfSide(region, incoming)).pointAt(station, offset)};
    m_state->raise(points);
    point = points.front();
    return true;
}

// Five points, symmetric about the centreline: full width from inner to boundary, then narrowing
// to a tip on the centreline at outer. Callers may pass the arm's lane count unchecked.
std::shared_ptr<GeometryBuffer> IntersectionModel::Record::centerTurnPolygon(int arm, int lanes, double inner,
                                                                             double boundary, double outer) const
{
    // Half the width of all lanes together: 2 lanes of 3.5 reach 3.5 to each side. A count of 0 is
    // drawn as one lane.
    const double full = std::max(lanes, 1) * arms[arm].laneWidth / 2.0;
    const JunctionArmCenterline l = line(arm);
    std::vector<Vec3d> points{l.pointAt(inner, -full), l.pointAt(boundary, -full), l.pointAt(outer, 0.0),
                              l.pointAt(boundary, full), l.pointAt(inner, full)};
    raise(points);
    return ixmPolygon(points);
}

bool IntersectionModel::centerTurnWidths(int region, bool incoming, double& first, double& second) const
{
    if (!validRegion(region))
        return false;
    // The lanes are carved out of both halves of the arm.
    first = second = m_state->arms[m_state->armOfSide(region, incoming)].halfWidth;
    return true;
}

bool IntersectionModel::centerTurnStations(int region, bool incoming, double& inner, double& boundary,
                                           double& outer) const
{
    if (!validRegion(region))
        return false;
    m_state->centerTurnStations(m_state->armOfSide(region, incoming), inner, boundary, outer);
    return true;
}

bool IntersectionModel::centerTurnOffsets(int region, bool incoming, double& narrow, double& full) const
{
    if (!validRegion(region))
        return false;
    const Record::Arm& arm = m_state->arms[m_state->armOfSide(region, incoming)];
    bool right = true;
    // Without a database or settings, traffic is taken to keep right.
    if (const ModelSettings* settings = m_db ? m_db->GetModelSettings() : nullptr)
        right = settings->getRightSideDriving();
    // The lane's edge on the side the lane-count grip works from: right of the
    // arm for incoming traffic where traffic keeps right, left otherwise.
    const bool armFlag = !incoming;
    narrow = 0.0;
    // Keeping right with one lane of 3.5, incoming gives 1.75 and outgoing -1.75; keeping left
    // swaps the signs. With no lanes both offsets are 0.
    full = (armFlag == right ? -1.0 : 1.0) * arm.centerTurnLanes * arm.laneWidth / 2.0;
    return true;
}

std::shared_ptr<GeometryBuffer> IntersectionModel::centerTurnOutline(int region, bool incoming) const
{
    if (!validRegion(region))
        return nullptr;
    const int arm = m_state->armOfSide(region, incoming);
    // An arm without centre-turn lanes has no outline; without this test centerTurnPolygon would
    // draw one lane.
    if (m_state->arms[arm].centerTurnLanes <= 0)
        return nullptr;
    double inner = 0.0, boundary = 0.0, outer = 0.0;
    m_state->centerTurnStations(arm, inner, boundary, outer);
    return m_state->centerTurnPolygon(arm, m_state->arms[arm].centerTurnLanes, inner, boundary, outer);
}

// Same shape as centerTurnOutline, but at the caller's stations rather than the record's, and also
// for an arm that has no centre-turn lanes yet.
std::shared_ptr<GeometryBuffer> IntersectionModel::centerTurnOutlineFor(int region, bool incoming, double inner,
                                                                        double boundary, double outer) const
{
    if (!validRegion(region))
        return nullptr;
    const int arm = m_state->armOfSide(region, incoming);
    return m_state->centerTurnPolygon(arm, m_state->arms[arm].centerTurnLanes, inner, boundary, outer);
}

// The stretch of a line parallel to the arm's centreline, at a signed offset (positive to the
// right of the arm's direction). Only its two end points are raised.
std::shared_ptr<GeometryBuffer> IntersectionModel::edgeBetween(int region, bool incoming, double from, double to,
                                                               double offset) const
{
    if (!validRegion(region))
        return nullptr;
    const JunctionArmCenterline line = m_state->line(m_state->armOfSide(region, incoming));
    std::vector<Vec3d> points{line.pointAt(from, offset), line.pointAt(to, offset)};
    m_state->raise(points);
    return ixmPolyline(points);
}
} // namespace kvon
