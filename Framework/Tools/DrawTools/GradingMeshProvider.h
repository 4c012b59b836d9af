#pragma once

// What the grading station pickers know of the grading beside a road: its
// mesh, the road's widths, the side of the grading and how far the grading
// reaches. A copyable value; the mesh and the width solver are shared.

#include <Framework/Tools/DrawTools/StationPickerToolBase.h>

#include <Styles/GradingData.h>

#include <Oriv_Platform/Math/Vec.h>

#include <memory>

namespace kvon {

class GeomScene;
class RoadWidthSolver;

namespace ui {

class GradingMeshProvider {
public:
    GradingMeshProvider(std::shared_ptr<GeomScene> scene, std::shared_ptr<RoadWidthSolver> widthSolver,
                        RoadSideGradingType gradingType, double gradingDistance);

    // The line across the road at a location between its two side widths,
    // each `extend`ed outwards by the grading distance; false without a
    // width solver or widths there.
    bool getTangentLineOnRoad(const GeomLocationPnt& location, Vec3d& a, Vec3d& b, bool extend) const;
    // The two points where the line across the road at a location meets the
    // grading mesh nearest to the grading's side of the road; false when it
    // does not meet the mesh twice within the grading distance.
    bool getGradingBoundaryPoints(const GeomLocationPnt& location, Vec3d& a, Vec3d& b) const;

private:
    std::shared_ptr<GeomScene> m_scene;
    std::shared_ptr<RoadWidthSolver> m_widthSolver;
    double m_gradingDistance;
    RoadSideGradingType m_gradingType;
};

} // namespace ui
} // namespace kvon
