#pragma once

// Where a plain road or railway meets another of its class: the one
// feature adjoining each of its ends, whether the two differ in cross
// section (so a transition blends one into the other there) and their
// transition lengths, stored or their style's default. The edit tool's
// transition gizmo and the tile generator's ribbons read the same answer.
//
// Style facts come from the caller, so each keeps its own style cache (the
// generator's is shared by its threads).

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Math/Vec.h>

#include <functional>
#include <string>

namespace kvon {

class Database;
class TransportationBase;
struct TransportationStyle;

class RoadTransitions {
public:
    // Without a usable style, or with a negative (automatic) one.
    static constexpr double DefaultTransitionLength = 7.5;
    // An end within this of another feature's end touches it.
    static constexpr double TouchDistance = 0.5;

    // What the transitions read of a feature's style.
    struct StyleFacts {
        double defaultTransitionLength = -1.0; // negative: automatic
        int lanesForward = 0, lanesBackward = 0, tracks = 0;
    };
    using StyleLookup = std::function<StyleFacts(const std::wstring& styleId)>;
    static StyleFacts FactsOf(const TransportationStyle* style);

    RoadTransitions(const Database* db, StyleLookup styles);

    struct Adjoining {
        ClassFeatureID id; // invalid: none
        bool startTouches = false;
        // Its transition length at the end that touches.
        double length = 0.0;
        GeometryBuffer geometry;
        bool design = false; // a design road's row
    };
    // The single feature of the road's class touching `point` (model
    // coordinates) within TouchDistance; none when no or two features touch.
    Adjoining adjoiningAt(const ClassFeatureID& road, const Vec3d& point) const;
    // Both roads or both railways of one class, differing in style, lane
    // counts or track counts.
    bool differsInCrossSection(const ClassFeatureID& road, const ClassFeatureID& other) const;
    double defaultLengthOf(const TransportationBase& row) const;

    // The transition at each end of a plain road or railway: the adjoining
    // feature (invalid where the end has no transition) and both lengths.
    struct End {
        ClassFeatureID adjoining;
        double length = 0.0;
        double adjoiningLength = 0.0;
    };
    // False for anything but a plain road or railway (a component road's
    // sections follow its zones); a class that keeps no transition lengths
    // (an older model's) takes the defaults at both ends.
    bool endsOf(const ClassFeatureID& road, End& start, End& end) const;

    static bool IsRoadOrRailway(const Database* db, const ClassFeatureID& feature);
    // A constrained definition's road is edited by its zones.
    static bool IsConstrainedDefinitionFeature(const TransportationBase& row);

private:
    const Database* m_db;
    StyleLookup m_styles;
};

} // namespace kvon
