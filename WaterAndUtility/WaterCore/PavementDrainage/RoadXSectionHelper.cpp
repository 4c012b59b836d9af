#include "RoadXSectionHelper.h"

#include "XSectionSampling.h"

#include "../DrainageGeometry/CulvertGeometryUtils.h"

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>

#include <cmath>
#include <limits>

namespace kvon::WaterCore::OutfallUtils {

namespace {

// How far the section reaches each way, and the ground sampled beyond the
// daylight point.
constexpr double rxsSectionReach = 500.0;
constexpr double rxsBeyondDaylight = 15.0;

double rxsPlanDistanceSq(const Vec3d& a, const Vec3d& b)
{
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

bool rxsOffsetIsSet(double offset) { return offset * offset > 1e-6; }

} // namespace

RoadXSectionHelper::RoadXSectionHelper(const Vec3d& pipeStart, const Vec2d& sectionDirection,
                                       std::shared_ptr<LocalCSTransforms> transforms,
                                       const std::shared_ptr<GeometryBuffer>& leftBoundary,
                                       const std::shared_ptr<GeometryBuffer>& rightBoundary, double structureOffset,
                                       bool startIsInlet)
    : m_transforms(std::move(transforms)), m_pipeStart(pipeStart), m_sectionDirection(sectionDirection),
      m_structureOffset(structureOffset), m_startIsInlet(startIsInlet), m_leftBoundary(leftBoundary),
      m_rightBoundary(rightBoundary)
{
}

RoadXSectionHelper::~RoadXSectionHelper() = default;

std::shared_ptr<GeometryBuffer> RoadXSectionHelper::getSectionLine(const Vec3d& a, const Vec3d& b) const
{
    auto line = std::make_shared<GeometryBuffer>(2, GeometryBuffer::Dim_XYZ, false);
    line->SetGeometryType(GeometryBuffer::GT_LineString);
    line->MoveTo(a);
    line->LineTo(b);
    return line;
}

std::shared_ptr<GeometryBuffer> RoadXSectionHelper::getSectionLine() const
{
    const Vec3d s = getOutfallPipeStartPtLCS();
    const double length = std::hypot(m_sectionDirection.x, m_sectionDirection.y);
    if (!(length > 0.0))
        return std::make_shared<GeometryBuffer>(2, GeometryBuffer::Dim_XYZ, false);
    // The left normal of the direction: the line's first point is on the left.
    const double nx = -m_sectionDirection.y / length * rxsSectionReach, ny = m_sectionDirection.x / length * rxsSectionReach;
    return getSectionLine({s.x + nx, s.y + ny, s.z}, {s.x - nx, s.y - ny, s.z});
}

Vec3d RoadXSectionHelper::getNearestPt(const Vec3d& p, const std::vector<Vec3d>& points) const
{
    if (points.empty())
        return p;
    size_t best = 0;
    for (size_t i = 1; i < points.size(); ++i)
        if (rxsPlanDistanceSq(p, points[i]) < rxsPlanDistanceSq(p, points[best]))
            best = i;
    return points[best];
}

Vec3d RoadXSectionHelper::getPtOnTopBorder(const Vec3d& from, const Vec3d& to,
                                           const std::shared_ptr<GeometryBuffer>& boundary) const
{
    if (!boundary || boundary->point_count() == 0)
        return from;
    std::vector<Vec3d> points;
    WaterModelAPI::DrainageDesignUtils::CulvertGeometryUtils::intersect3DGeomBuffWith2DGeomBuff(*boundary, *getSectionLine(from, to),
                                                                                  0, points);
    return getNearestPt(from, points);
}

std::tuple<bool, Vec3d, Vec3d> RoadXSectionHelper::getLeftAndRightDaylightPts(const std::vector<Vec3d>& points,
                                                                              const Vec3d& start,
                                                                              const Vec2d& direction) const
{
    if (points.size() < 2)
        return {false, Vec3d(), Vec3d()};
    double bestLeft = std::numeric_limits<double>::infinity(), bestRight = bestLeft;
    Vec3d left, right;
    for (const Vec3d& p : points) {
        const double d = std::sqrt(rxsPlanDistanceSq(p, start));
        const bool onLeft = d > 0.0 && std::abs((p.x - start.x) / d - direction.x) <= 1e-5
                            && std::abs((p.y - start.y) / d - direction.y) <= 1e-5;
        double& best = onLeft ? bestLeft : bestRight;
        if (d < best) {
            best = d;
            (onLeft ? left : right) = p;
        }
    }
    return {std::isfinite(bestLeft) && std::isfinite(bestRight), left, right};
}

bool RoadXSectionHelper::computeDayLightPtOnOuterBoundary(const GeometryBuffer& outerBorder)
{
    const auto section = getSectionLine();
    if (section->point_count() < 2)
        return false;
    std::vector<Vec3d> points;
    WaterModelAPI::DrainageDesignUtils::CulvertGeometryUtils::intersect3DGeomBuffWith2DGeomBuff(outerBorder, *section, 0, points);
    const Vec3d start = getOutfallPipeStartPtLCS(), first = section->GetPoint(0);
    const double d = std::hypot(first.x - start.x, first.y - start.y);
    const auto [found, left, right] =
        getLeftAndRightDaylightPts(points, start, {(first.x - start.x) / d, (first.y - start.y) / d});
    if (!found)
        return false;
    m_leftDaylight = m_transforms->local2WorldPoint(left);
    m_rightDaylight = m_transforms->local2WorldPoint(right);
    return true;
}

bool RoadXSectionHelper::initComputation(const GeometryBuffer& outerBorder)
{
    if (!m_transforms || !computeDayLightPtOnOuterBoundary(outerBorder))
        return false;
    const Vec3d start = getOutfallPipeStartPtLCS();
    const Vec3d left = getLeftDaylightPtLCS(), right = getRightDaylightPtLCS();
    Vec3d target;
    if (m_startIsInlet)
        target = rxsPlanDistanceSq(start, left) < rxsPlanDistanceSq(start, right) ? left : right;
    else if (rxsOffsetIsSet(m_structureOffset))
        target = m_structureOffset >= 0.0 ? right : left;
    else
        target = getLowestDaylightPtLCS();
    m_pipeEnd = m_transforms->local2WorldPoint({target.x, target.y, start.z});
    return computeRoadSection();
}

bool RoadXSectionHelper::computeRoadSection()
{
    std::vector<std::vector<Vec3d>> profiles;
    if (!XSectionSampling::computeProfiles(getSampleData(), {ClassType_DrainageEndStructure}, profiles))
        return false;
    setXSectionCacheDta(profiles);
    return !m_nearSide.empty();
}

std::vector<RoadXSectionHelper::SampleLine> RoadXSectionHelper::getSampleData() const
{
    std::vector<SampleLine> lines;
    if (!m_transforms)
        return lines;
    const std::vector<Candidate> candidates = rxsOffsetIsSet(m_structureOffset)
                                                  ? getSampleDataCandidatesBasedOnOffsetStructure()
                                                  : getSampleDataCandidatesBasedOnLowestDaylightPt();
    for (const auto& [daylight, border] : candidates) {
        const double dx = daylight.x - border.x, dy = daylight.y - border.y, length = std::hypot(dx, dy);
        // A border point on the daylight point gives no way outwards.
        const Vec3d beyond = length > 0.0 ? Vec3d{daylight.x + rxsBeyondDaylight * dx / length,
                                                  daylight.y + rxsBeyondDaylight * dy / length, daylight.z}
                                          : daylight;
        lines.emplace_back(m_transforms->local2WorldPoint(border), m_transforms->local2WorldPoint(daylight));
        lines.emplace_back(m_transforms->local2WorldPoint(daylight), m_transforms->local2WorldPoint(beyond));
    }
    return lines;
}

std::vector<RoadXSectionHelper::Candidate> RoadXSectionHelper::getSampleDataCandidatesBasedOnLowestDaylightPt() const
{
    const Vec3d lowest = getLowestDaylightPtLCS();
    const bool leftIsLower = !isLeftSideDaylightPtHigher();
    return {{lowest, getPtOnTopBorder(getOutfallPipeStartPtLCS(), lowest, leftIsLower ? m_leftBoundary : m_rightBoundary)}};
}

std::vector<RoadXSectionHelper::Candidate> RoadXSectionHelper::getSampleDataCandidatesBasedOnOffsetStructure() const
{
    const Vec3d l = getLeftDaylightPtLCS(), r = getRightDaylightPtLCS(), s = getOutfallPipeStartPtLCS();
    Vec3d tl = getPtOnTopBorder(s, l, m_leftBoundary), tr = getPtOnTopBorder(s, r, m_rightBoundary);
    std::vector<Candidate> candidates;
    if (m_startIsInlet) {
        // An inlet on the boundary itself: its sides may be named the other way.
        if (rxsPlanDistanceSq(tl, s) <= 1e-8 && rxsPlanDistanceSq(tr, s) <= 1e-8) {
            tl = getPtOnTopBorder(s, l, m_rightBoundary);
            tr = getPtOnTopBorder(s, r, m_leftBoundary);
        }
        if (rxsPlanDistanceSq(s, tr) <= rxsPlanDistanceSq(s, tl))
            candidates.emplace_back(r, tr);
        else
            candidates.emplace_back(l, tl);
        return candidates;
    }
    if (m_structureOffset < 0.0) {
        if (tl.z > l.z)
            candidates.emplace_back(l, tl);
        if (tr.z > r.z)
            candidates.emplace_back(r, tr);
    } else {
        if (tr.z > r.z)
            candidates.emplace_back(r, tr);
        if (tl.z > l.z)
            candidates.emplace_back(l, tl);
    }
    if (candidates.empty()) {
        if (!(r.z < l.z))
            candidates.emplace_back(l, tl);
        else
            candidates.emplace_back(r, tr);
    }
    return candidates;
}

void RoadXSectionHelper::setXSectionCacheDta(const std::vector<std::vector<Vec3d>>& profiles)
{
    m_nearSide.clear();
    m_otherSide.clear();
    const Vec3d start = getOutfallPipeStartPtLCS();
    for (size_t i = 0; i < profiles.size(); ++i) {
        SectionLine line = XSectionSampling::toLocal(*m_transforms, start, profiles[i]);
        // Points bunched at the border say nothing of the slope.
        for (int k = 0; k < 3 && line.size() >= 2 && std::abs(line[1].w - line[0].w) <= 0.1; ++k)
            line.erase(line.begin());
        (i < 2 ? m_nearSide : m_otherSide).push_back(std::move(line));
    }
}

Vec3d RoadXSectionHelper::getOutfallPipeStartPtLCS() const
{
    return m_transforms ? m_transforms->world2LocalPoint(m_pipeStart) : m_pipeStart;
}

Vec3d RoadXSectionHelper::getLeftDaylightPtLCS() const
{
    return m_transforms ? m_transforms->world2LocalPoint(m_leftDaylight) : m_leftDaylight;
}

Vec3d RoadXSectionHelper::getRightDaylightPtLCS() const
{
    return m_transforms ? m_transforms->world2LocalPoint(m_rightDaylight) : m_rightDaylight;
}

Vec3d RoadXSectionHelper::getLowestDaylightPtLCS() const
{
    return isLeftSideDaylightPtHigher() ? getRightDaylightPtLCS() : getLeftDaylightPtLCS();
}

Vec3d RoadXSectionHelper::getLowestDaylightPtLL() const
{
    return isLeftSideDaylightPtHigher() ? m_rightDaylight : m_leftDaylight;
}

bool RoadXSectionHelper::isLeftSideDaylightPtHigher() const
{
    return getRightDaylightPtLCS().z < getLeftDaylightPtLCS().z;
}

} // namespace kvon::WaterCore::OutfallUtils
