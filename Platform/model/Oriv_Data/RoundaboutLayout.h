#pragma once

// The plan of a roundabout, as its junction record ("JunctionData", kind 1)
// lays it out round its centre: the raised central island, the truck apron
// round it, the circulatory roadway from the apron out to the inscribed
// circle, and on each arm its roadway from the circle out to its blend point
// with a raised splitter island on its centreline. Arms run straight from the
// reference point (the centre may be offset from it); "right" is the
// clockwise side of an arm looking outwards. Plan only (z 0): the drawing
// lays the pieces on the junction's surface. Any thread.

#include <Oriv_Platform/Math/Vec.h>

#include <optional>
#include <string>
#include <vector>

namespace kvon {

class RoundaboutLayout {
public:
    struct Arm {
        Vec3d direction; // plan, unit, away from the reference point
        double halfWidth = 3.6;
        double blend = 30.0; // from the reference point, where its road resumes
    };
    enum class Piece { Roadway, Apron, Island, Splitter };
    struct Part {
        Piece piece = Piece::Roadway;
        std::vector<Vec3d> triangles; // three points each, counter-clockwise
    };

    // How high the raised pieces stand over the roadway (a mountable apron
    // lower than the island's and splitters' curbs), metres.
    static double RiseOf(Piece piece);

    // None when the record is no roundabout or its roundel is not nested
    // (0 < island < apron < inscribed circle) or it has no arms.
    static std::optional<RoundaboutLayout> FromRecord(const std::wstring& record);

    // Where the line of an arm at `offset` (positive right) from the
    // reference point meets a circle round `centre`; false when it misses
    // or meets it behind the reference point.
    static bool Entry(const Vec3d& reference, const Vec3d& direction, double offset, const Vec3d& centre,
                      double radius, double& along);

    Vec3d reference;
    Vec3d centre;
    double icdRadius = 0.0;
    double apronRadius = 0.0;
    double islandRadius = 0.0;
    std::vector<Arm> arms; // counter-clockwise

    double roadwayWidth() const { return icdRadius - apronRadius; }
    double apronWidth() const { return apronRadius - islandRadius; }

    // A point of an arm at a distance from the reference point and an offset.
    Vec3d armPoint(int arm, double along, double offset) const;
    // The pieces, circles cut into `segments`.
    std::vector<Part> parts(int segments = 72) const;
    // The outline of the whole: the inscribed circle between the arms, out
    // along each arm's edges to its blend point; counter-clockwise, not
    // closed. Empty when an arm's edge misses the circle.
    std::vector<Vec3d> outline(int segments = 72) const;
};

} // namespace kvon
