#pragma once

// The drawing of a road graded by its design (its side gradings, each an
// Oriv_Tin Grading whose footprint is that half of the road and whose tied
// edge and daylight line bound its side slope): its surface from the
// footprints, the faces of its side slopes and how much its sides bank
// against the normal crown.

#include <Oriv_Platform/Math/Vec.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace kvon {

class GeometryBuffer;
class Grading;

class GradedRoadMesh {
public:
    struct Piece {
        std::vector<Vec3d> corners;
        std::vector<uint32_t> indices;
    };
    using Gradings = std::vector<std::shared_ptr<const Grading>>;

    // The surface: each footprint, from the centreline to the edge at the
    // side's cross slope, at its own heights raised by `lift`, facing up;
    // one piece per zone (`zoneStarts`: where each starts along `line`, in
    // plan from its first point; none: one piece). Footprints of another
    // shape are left out.
    // Stretches of `line` in `cuts` (plan from its first point: where a
    // junction's surface takes the road's place) are left out.
    static std::vector<Piece> Surface(const Gradings& gradings, double lift, const GeometryBuffer& line,
                                      const std::vector<double>& zoneStarts,
                                      const std::vector<std::pair<double, double>>& cuts = {});
    // The side slopes from the edge out to the daylight line: where the
    // daylight stands above the edge (cut) and where it lies below (fill);
    // without the stretches of `line` in `cuts`.
    // With benches or a wall (the grading's profile) the faces bend at
    // their corners.
    static void Faces(const Gradings& gradings, Piece& cut, Piece& fill, const GeometryBuffer* line = nullptr,
                      const std::vector<std::pair<double, double>>& cuts = {});
    // The retaining walls of the gradings that have one, as solids: face,
    // top and back along the stations where each stands, closed at the ends.
    static void Walls(const Gradings& gradings, Piece& walls, const GeometryBuffer* line = nullptr,
                      const std::vector<std::pair<double, double>>& cuts = {});
    // How much more each side rises outward at each centreline point than
    // it does falling at `normalCrossSlope` (x the left, y the right): what
    // the footprints' edges say there, a superelevated curve; empty where
    // nothing differs.
    static std::vector<Vec2d> Bank(const std::vector<Vec3d>& centreline, const Gradings& gradings,
                                   double normalCrossSlope);
};

} // namespace kvon
