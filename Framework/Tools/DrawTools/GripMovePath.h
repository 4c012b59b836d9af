#pragma once

// The path a grading boundary grip slides along: a line along the
// grading's moving boundary, stationed from 0 at its first point, or in the
// road's stations when a station convertor is given.

#include <Framework/Tools/DrawTools/GradingGripPathBase.h>

#include <Oriv_ModelEvaluationEngine/SightAnalysisRoadLine.h>

#include <memory>

namespace kvon {

class IGradingStationConvertor;

class GripMovePath : public GradingGripPathBase {
public:
    GripMovePath(const SightAnalysisRoadLine& pathLine, std::shared_ptr<IGradingStationConvertor> convertor);
    ~GripMovePath() override;

    double getMinStation() const;
    double getMaxStation() const;
    const SightAnalysisRoadLine& pathLine() const { return m_pathLine; }

    bool locatePoint(void* item, const Vec3d& local, PathLocationData& location) override;
    bool locateStation(void* item, double station, double sideOffset, PathLocationData& location) override;
    bool snapLocation(void* item, PathLocationData& location) override;

private:
    // The station of a line point: the convertor's when it answers.
    double stationOf(const Vec3d& point, double lineStation) const;

    SightAnalysisRoadLine m_pathLine;
    std::shared_ptr<IGradingStationConvertor> m_convertor;
};

} // namespace kvon
