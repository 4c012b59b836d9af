#pragma once

// The path a grading boundary grip slides along: a line along the
// grading's moving boundary, stationed from 0 at its first point, or in the
// road's stations when a station convertor is given.

#include <Framework/Tools/DrawTools/DesignGeometry/IComponentRangeGrip.h>

#include <Oriv_ModelEvaluationEngine/SightAnalysisRoadLine.h>

#include <memory>

namespace kvon {

class IGradingStationConvertor;

class GripMovePath : public IComponentRangeGrip {
public:
    GripMovePath(const SightAnalysisRoadLine& pathLine, std::shared_ptr<IGradingStationConvertor> convertor);
    ~GripMovePath() override;

    double getMinStation() const;
    double getMaxStation() const;
    const SightAnalysisRoadLine& pathLine() const { return m_pathLine; }

    bool locatePoint(void* item, const Vec3d& local, PathLocationData& location) override;
    bool locateStation(void* item, double station, double sideOffset, PathLocationData& location) override;
    bool snapLocation(void* item, PathLocationData& location) override;
    bool applyLocation(void* item, const PathLocationData& location) override;
    bool commitLocation(void* item, const PathLocationData& location, bool typed) override;
    bool gripMatrix(void* item, const PathLocationData& location, Mat4f& matrix) override;
    bool setSelected(void* item, bool selected) override;
    bool setDragging(void* item, bool dragging) override;
    bool stationForLength(void* item, double length, PathLocationData& location) override;
    bool lengthForStation(void* item, double station, PathLocationData& location) override;
    bool alignTargets(void* item, std::vector<std::pair<std::wstring, double>>& targets) override;

private:
    // The station of a line point: the convertor's when it answers.
    double stationOf(const Vec3d& point, double lineStation) const;

    SightAnalysisRoadLine m_pathLine;
    std::shared_ptr<IGradingStationConvertor> m_convertor;
};

} // namespace kvon
