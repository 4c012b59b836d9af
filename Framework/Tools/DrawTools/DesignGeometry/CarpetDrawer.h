#pragma once

// Flat bands ("carpets") beside a component road between two stations,
// built from the road's cross sections and drawn as named triangle meshes
// into a playground gizmo: the design-speed band and the superelevation
// run-out and run-off bands. Stateless; a road that is not a component
// road gets no band. Main thread.

#include <Oriv_Platform/Math/Color.h>
#include <Oriv_Platform/Math/Vec.h>

#include <string>
#include <utility>

namespace vrex::api::ComponentModel {
class Toolkit;
}

namespace kvon {

class GeometryBuffer;

namespace ModelCore {
class IRoadModel;
}
namespace Gizmos {
class PlaygroundSceneGraphicsGizmo;
}

class CarpetDrawer {
public:
    using Offsets = std::pair<Vec2d, Vec2d>; // (offset across, height): inner and outer edge
    using Ends = std::pair<Vec3d, Vec3d>;    // plan directions at the start and end station

    CarpetDrawer() = default;

    // "Carpet." and the start station rounded down.
    static std::wstring CarpetName(double station);

    void drawCarpet(Gizmos::PlaygroundSceneGraphicsGizmo* gizmo, const vrex::api::ComponentModel::Toolkit& toolkit,
                    const GeometryBuffer& path, const double& start, const double& end, const Offsets& offsets,
                    const Ends& ends, Color color) const;
    // The same band named "Carpet", the index, "." and the rounded station.
    void drawSuperCalcCarpet(Gizmos::PlaygroundSceneGraphicsGizmo* gizmo,
                             const vrex::api::ComponentModel::Toolkit& toolkit, const GeometryBuffer& path,
                             const double& start, const double& end, const Offsets& offsets, const Ends& ends,
                             Color color, int index) const;
    // A 5-wide band 14 beyond the outermost grading point on the left.
    void drawCarpetBesideRoad(Gizmos::PlaygroundSceneGraphicsGizmo* gizmo, const ModelCore::IRoadModel* road,
                              const double& start, const double& end, Color color) const;
    // A 10-wide band right beside the outermost grading point of a side.
    void drawCarpetForRunOutRunOffZones(Gizmos::PlaygroundSceneGraphicsGizmo* gizmo, const ModelCore::IRoadModel* road,
                                        const double& start, const double& end, Color color, bool leftSide) const;
    // The grading points of smallest and largest offset over the road's
    // assemblies between the stations, each starting from (0, 0).
    std::pair<Vec2d, Vec2d> getAssemblyMaxOffsetOnComponentRoad(const ModelCore::IRoadModel* road,
                                                                const double& start, const double& end) const;
    void removeCarpet(Gizmos::PlaygroundSceneGraphicsGizmo* gizmo, const double& start) const;

private:
    void drawNamed(Gizmos::PlaygroundSceneGraphicsGizmo* gizmo, const vrex::api::ComponentModel::Toolkit& toolkit,
                   const GeometryBuffer& path, const Offsets& offsets, const Ends& ends, Color color,
                   const std::wstring& name) const;
    void drawBeside(Gizmos::PlaygroundSceneGraphicsGizmo* gizmo, const ModelCore::IRoadModel* road,
                    const double& start, const double& end, Color color, int side) const;
};

} // namespace kvon
