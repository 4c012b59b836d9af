#pragma once

// Where a design road meets another width, its lanes taper to it: around
// each of its bridges to the deck's width (each side as wide as the road's
// widest there, which the deck is laid out from), and at an end that runs on into
// another road of its class to that road's width over the transition length.
// Two design roads share the blend by their lengths and meet at one width; a
// plain road leaves it to the design road. A road drawn from its cross
// section's components tapers its drawn section the same way (AddToDrawn).

#include <Oriv_Platform/ClassFeatureID.h>

#include <functional>

namespace kvon {

class Database;
class RoadLaneWidths;

class RoadWidthTapers {
public:
    // A road's transition length at an end: its row's, else its style's
    // default (the provider's answer; negative: none), else 7.5 m.
    static double LengthAt(const Database& db, const ClassFeatureID& road, bool atStart);
    // Set once for the process by whoever reads the styles; empty: none.
    using DefaultLengthProvider = std::function<double(const Database& db, const ClassFeatureID& road)>;
    static void SetDefaultLengthProvider(DefaultLengthProvider provider);
    // Adds the tapers of the design road `road` (its stations `start` to
    // `end`, its row reaching `left` and `right` of its line) to `lanes`.
    static void Add(const Database& db, const ClassFeatureID& road, double start, double end, double left,
                    double right, RoadLaneWidths& lanes);
    // How far a road's drawn section reaches each side of its line before
    // its lane zones and tapers: at a station, and the most over a range.
    struct DrawnWidths {
        std::function<void(double station, double& left, double& right)> at;
        std::function<void(double start, double end, double& left, double& right)> over;
    };
    // The same for a road drawn from its cross section's components.
    static void AddToDrawn(const Database& db, const ClassFeatureID& road, double start, double end,
                           const DrawnWidths& drawn, RoadLaneWidths& lanes);
    // Whether `feature` is the row of a design road (drawn from a definition).
    static bool IsDesignRoad(const Database& db, const ClassFeatureID& feature);
};

} // namespace kvon
