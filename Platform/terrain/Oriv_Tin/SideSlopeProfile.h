#pragma once

// The cross-section of a road side's slope from its edge outwards, as the
// side's grading zone keeps it beside its grading component:
// - benches: in the cut (or the fill) the slope climbs (or drops) at the
//   benches' own slope for the bench height, then runs level for the bench
//   width, as many times as there are benches; past the last bench the
//   grading's own cut (or fill) slope carries on to the ground;
// - a retaining wall: in the cut (or the fill) the ground is held at the
//   edge's height out to the wall, which stands at its distance from the
//   edge and is its thickness thick; behind it the ground is retained up
//   to its maximum height, and the grading's slope carries on from there.
// Heights are metres up (cut) or down (fill) from the edge, distances
// metres in plan out from it.

#include <optional>
#include <utility>
#include <vector>

namespace kvon {

class Dom;

class SideSlopeProfile {
public:
    struct Benches {
        int number = 0;
        bool inCut = true;   // the slope they are made in: the cut, or else the fill
        double slope = 0.5;  // rise over run of the faces between them
        double width = 2.0;  // level run of each bench
        double height = 5.0; // height climbed before each bench
    };
    struct Wall {
        bool inCut = true;
        double thickness = 0.3;
        double maximumHeightAboveGround = 3.0; // the most it retains
        double heightBelowGround = 1.0;        // its footing below the lower ground
        double distance = 0.0;                 // from the edge to its face
        double heightFromGrading = 1.0;        // how far it stands above what it holds
    };

    std::optional<Benches> benches;
    std::optional<Wall> wall;

    bool empty() const { return !benches && !wall; }

    // The height of the slope's face at `d` out from the edge, up in the cut
    // and down in the fill (>= 0 both ways), for a grading whose own slope
    // that way is `slope` (rise over run).
    double face(double d, bool cut, double slope) const;
    // The corners of the face, (distance, height) from the edge (0, 0)
    // outwards, met at `reach` (the daylight line, `reachHeight` there):
    // those beyond it lie on it, so every station of a side has the same
    // number of corners and the faces of neighbouring stations join up.
    std::vector<std::pair<double, double>> corners(bool cut, double reach, double reachHeight) const;

    // Where a wall stands at a station met at `reach` / `reachHeight`: its
    // face and back (distances out) and its foot and top (heights, up
    // from the edge: the foot negative below it). False where there is no
    // wall that way, or the ground is met before it.
    struct WallSection {
        double face = 0.0, back = 0.0, foot = 0.0, top = 0.0;
    };
    bool wallAt(bool cut, double reach, double reachHeight, WallSection& section) const;

    // {"benches": {...}, "wall": {...}} with the members that are set.
    void toDom(Dom& body) const;
    static SideSlopeProfile FromDom(const Dom& body);
    // From a grading zone's value: its "benching" group where it has
    // benches (any number above 0), its "retainingWall" group where
    // `withWall`; members missing take the defaults above, values out of
    // range are left out.
    static SideSlopeProfile FromZoneValue(const Dom& value, bool withBenches, bool withWall);
};

} // namespace kvon
