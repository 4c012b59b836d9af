#pragma once

// The cross-section of a road through an outfall pipe's start structure:
// where the section meets the road's outer border on each side (the
// daylight points), the outfall pipe's end on the chosen side, and the
// proposed ground of the section there, for the outfall handler to place
// and size the end structure on.

#include "OutfallHandler.h"

#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace kvon {
class LocalCSTransforms;
}

namespace kvon::WaterCore::OutfallUtils {

class RoadXSectionHelper {
public:
    // `pipeStart` in model coordinates; `sectionDirection` along the road;
    // the boundaries in local coordinates (either may be empty).
    RoadXSectionHelper(const Vec3d& pipeStart, const Vec2d& sectionDirection,
                       std::shared_ptr<LocalCSTransforms> transforms, const std::shared_ptr<GeometryBuffer>& leftBoundary,
                       const std::shared_ptr<GeometryBuffer>& rightBoundary, double structureOffset, bool startIsInlet);
    RoadXSectionHelper(const RoadXSectionHelper&) = default;
    virtual ~RoadXSectionHelper();

    // The daylight points on `outerBorder` (local), the pipe end and the
    // section's ground; false when any of them cannot be found.
    virtual bool initComputation(const GeometryBuffer& outerBorder);

    Vec3d getOutFallPipeStartPt() const { return m_pipeStart; }
    Vec3d getOutFallPipeEndPt() const { return m_pipeEnd; }
    const std::vector<SectionLine>& getVecXYZStaVecLCS() const { return m_nearSide; }
    const std::vector<SectionLine>& getVecXYZStaVecOtherSideLCS() const { return m_otherSide; }

    Vec3d getOutfallPipeStartPtLCS() const;
    Vec3d getLeftDaylightPtLCS() const;
    Vec3d getRightDaylightPtLCS() const;
    Vec3d getLowestDaylightPtLCS() const;
    Vec3d getLowestDaylightPtLL() const;
    bool isLeftSideDaylightPtHigher() const;

protected:
    using Candidate = std::pair<Vec3d, Vec3d>; // (daylight point, border point), local
    using SampleLine = std::pair<Vec3d, Vec3d>;

    virtual bool computeDayLightPtOnOuterBoundary(const GeometryBuffer& outerBorder);
    virtual std::shared_ptr<GeometryBuffer> getSectionLine(const Vec3d& a, const Vec3d& b) const;
    virtual std::shared_ptr<GeometryBuffer> getSectionLine() const;
    virtual Vec3d getNearestPt(const Vec3d& p, const std::vector<Vec3d>& points) const;
    virtual bool computeRoadSection();

    std::tuple<bool, Vec3d, Vec3d> getLeftAndRightDaylightPts(const std::vector<Vec3d>& points, const Vec3d& start,
                                                              const Vec2d& direction) const;
    std::vector<SampleLine> getSampleData() const;
    std::vector<Candidate> getSampleDataCandidatesBasedOnLowestDaylightPt() const;
    std::vector<Candidate> getSampleDataCandidatesBasedOnOffsetStructure() const;
    Vec3d getPtOnTopBorder(const Vec3d& from, const Vec3d& to, const std::shared_ptr<GeometryBuffer>& boundary) const;
    void setXSectionCacheDta(const std::vector<std::vector<Vec3d>>& profiles);

    std::shared_ptr<LocalCSTransforms> m_transforms;
    Vec3d m_pipeStart;
    Vec2d m_sectionDirection;
    double m_structureOffset = 0.0;
    bool m_startIsInlet = false;
    std::vector<SectionLine> m_nearSide, m_otherSide;
    Vec3d m_leftDaylight, m_rightDaylight;
    Vec3d m_pipeEnd;
    std::shared_ptr<GeometryBuffer> m_leftBoundary, m_rightBoundary;
};

} // namespace kvon::WaterCore::OutfallUtils
