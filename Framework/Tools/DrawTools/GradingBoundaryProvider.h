#pragma once

// The boundary of a grading between two zones: a grip move path over the
// boundary's moving path and the daylight line beside it. The boundary
// point at a place is where the path's normal there meets the daylight
// line, on the nearer side.

#include <Framework/Tools/DrawTools/IGradingBoundaryProvider.h>

#include <Oriv_ModelEvaluationEngine/SightAnalysisRoadLine.h>

#include <memory>

namespace kvon {

class GripMovePath;
class IGradingStationConvertor;

class GradingBoundaryProvider : public IGradingBoundaryProvider {
public:
    GradingBoundaryProvider(const SightAnalysisRoadLine& movingPath, const SightAnalysisRoadLine& daylight,
                            std::shared_ptr<IGradingStationConvertor> convertor);
    ~GradingBoundaryProvider() override;

    IComponentRangeGrip* getMovePath() override;
    bool getBoundaryPoints(const IComponentRangeGrip::PathLocationData& location, Vec3d& pathPoint,
                           Vec3d& boundaryPoint) const override;

private:
    struct Lines;
    std::unique_ptr<Lines> m_lines;
};

} // namespace kvon
