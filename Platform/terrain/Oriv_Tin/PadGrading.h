#pragma once

// A building pad's grading laid out on the ground: the pad's flat top is its
// outline at its elevation; each edge of the outline is graded by a face of
// the grading's first level (face i the edge from point i, the level's last
// face for edges beyond its count), from the edge along the face's cut or
// fill slope out to where it meets the ground (its daylight), or to its
// grading limit. At a corner the face that starts there fans round from the
// previous edge's direction to its own, so the slopes close round the pad.
// Where a level's sloped face stops at its limit short of the ground, the
// next level's face of that edge goes on from there, and so on up the
// levels; a level that has nothing left to grade makes no face.

#include <Oriv_Platform/Math/Vec.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

class GeometryBuffer;
class GradingComponent;
class GradingSchema;
class Grading;
class TerrainOperation;

class PadGrading {
public:
    // The ground's height at a plan point; false where there is none.
    using Ground = std::function<bool(double x, double y, double& z)>;

    struct Face {
        int level = 0;
        int index = 0;
        // The feature part id a pick on the face carries (GradingObject).
        int64_t partID = -1;
        std::shared_ptr<const GradingComponent> component;
        // Point for point: the pad's edge (the corner repeated along its
        // fan) and where the face meets the ground.
        std::vector<Vec3d> edge;
        std::vector<Vec3d> daylight;
    };

    // Plan distance from `from` along the unit plan direction `dir` to where
    // the face's slope meets the ground: cut upward where the ground rises
    // above `from`, fill downward where it lies below; the grading limit
    // (200 m without one) when it never meets it; a component without
    // slopes runs to its limit. The point reached is in `at`.
    static double Daylight(const Vec3d& from, const Vec2d& dir, const GradingComponent& component,
                           const Ground& ground, Vec3d& at);

    // The faces of the outer ring of `outline` (a 3-D polygon, z the pad's
    // elevation); none without a first level or a ring of three points.
    static std::vector<Face> Faces(const GeometryBuffer& outline, const GradingSchema& schema, const Ground& ground);

    // The terrain operation of a face: the pad's top laid at its elevation
    // and the face's band graded by its component.
    static std::shared_ptr<Grading> Operation(const GeometryBuffer& outline, const Face& face);

    // The grading with the cut material of its fixed-slope component (or
    // of each fixed-slope component of a multi-level one) set; null when it
    // has none, or is no grading.
    static std::shared_ptr<TerrainOperation> WithCutMaterial(const TerrainOperation& operation,
                                                             const std::wstring& material);
};

} // namespace kvon
