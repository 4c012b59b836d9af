#pragma once

// What a bridge is laid out with: a plain record of the dimensions its
// style, template and catalogue sizes give (metres). The defaults are those
// of the default bridge style with "IG-1600" girders.

#include <Oriv_Json/Dom.h>

#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kvon::ModelCore {

struct BridgeLayout {
    // Deck: its slab thickness; its width W (laid out on a road: the road's).
    double deckThickness = 0.3;
    double deckWidth = 12.0;
    // Haunches between the deck's underside and the girders' tops: when
    // `haunched`, the girders (and what stands under them) sit this much
    // lower. A generated deck keeps both in its parametric values.
    bool haunched = true;
    double haunchHeight = 0.0;
    // The deck's slices as it kept them (null: none), carried over to the
    // deck laid out again.
    Dom deckSlices;
    // Spans: ceil(L / pierSpacing) equal ones, unless the piers keep their
    // stations (those strictly inside the bridge's range).
    double pierSpacing = 35.0;
    bool pierStationsKept = false;
    std::vector<double> pierStations;
    // Girders: `girderCount` per span, evenly across the deck.
    int girderCount = 3;
    // Spans (0 first) whose group the user gave its own number of girders.
    std::map<int, int> spanGirderCounts;
    // Spans whose group the user gave its own lateral spacings (metres,
    // centre to centre at the span's start and end), girders centred on the
    // deck.
    std::map<int, std::pair<double, double>> spanSpacings;
    // Spans whose girders stop short of their supports (metres along the
    // girder at its start and end); gaps that leave no girder are not drawn.
    std::map<int, std::pair<double, double>> spanGaps;
    bool girdersConcrete = true;
    std::wstring girderSize = L"IG-1600";
    double girderDepth = 1.6;
    double girderFlangeWidth = 0.8;
    double girderWebThickness = 0.2;
    std::wstring girderSectionId; // the size's "ADrolmSectionID"
    // What a new bridge's concrete girders and deck are made of until the
    // user says otherwise: our own defaults, not taken from any standard or
    // catalogue (MPa; the initial prestress in percent of the tendons'
    // strength; k7 and k8 the Eurocode factors on it).
    double deckConcreteStrength = 30.0;
    double girderConcreteStrength = 50.0;
    double girderConcreteStrengthAtTransfer = 35.0;
    double tendonStrength = 1860.0;
    double tendonProofStrength = 1640.0;
    double initialPrestress = 75.0;
    double initialPrestressK7 = 0.75;
    double initialPrestressK8 = 0.85;
    // Steel plate girders: their plates, and the spacings of their
    // transverse web stiffeners and cross frames along them.
    double steelFlangeThickness = 0.04;
    double steelWebThickness = 0.016;
    double transStiffenerSpacing = 3.0;
    double crossFrameSpacing = 6.0;
    // Girders (by span and index, 0 first) and piers (by support, 1
    // first) given a catalogue size of their own: the size and the
    // dimensions it gives in place of the layout's.
    struct GirderSize {
        std::wstring id, sectionId;
        double depth = 0.0, flangeWidth = 0.0, webThickness = 0.0;
    };
    std::map<std::pair<int, int>, GirderSize> girderSizes;
    struct PierSize {
        std::wstring id;
        double columnWidth = 0.0, columnDepth = 0.0;
        bool columnRound = true;
    };
    std::map<int, PierSize> pierSizes;
    // The deck, footings (by their pier's place, 1 first) and abutments (by
    // their end, 0 start) given a catalogue size of their own: the deck takes
    // its thickness (its width stays the road's), a footing its length, width
    // and thickness, an abutment its thickness (its height reaches the ground,
    // its width the deck's and overhangs).
    std::wstring deckSize;
    struct FootingSize {
        std::wstring id;
        double length = 0.0, width = 0.0, thickness = 0.0;
    };
    std::map<int, FootingSize> footingSizes;
    struct AbutmentSize {
        std::wstring id;
        double thickness = 0.0;
    };
    std::map<int, AbutmentSize> abutmentSizes;
    // The footing and abutment size the style or template names (empty:
    // the style's own dimensions).
    std::wstring footingSize, abutmentSize;
    // Bearings with their plates.
    double solePlateHeight = 0.1;
    double bearingHeight = 0.1;
    double masonryPlateHeight = 0.1;
    double bearingWidth = 0.5;
    double bearingDepth = 0.5;
    // Piers: a cap across the deck, columns down to the footing.
    std::wstring pierSize;
    double capHeight = 2.0;
    double capDepth = 2.5;
    double columnWidth = 2.0;
    double columnDepth = 2.0;
    bool columnRound = true;
    // Footings: their top at ground + heightAboveGround.
    double footingDepth = 2.0;
    double footingWidth = 10.0;
    double footingLength = 3.0;
    double footingHeightAboveGround = 0.25;
    // Abutments: blocks at the ends.
    double abutmentDepth = 4.0;
    double abutmentHeightUnderground = 5.0;
    // Each abutment's own shape, start first (kept through a new layout):
    // its skew from the road's normal (degrees, counterclockwise), how far
    // it reaches past the deck's left and right edges and how far in from
    // its end of the bridge it stands (metres).
    struct AbutmentShape {
        double skew = 0.0, leftOverhang = 0.0, rightOverhang = 0.0, offset = 0.0;
    };
    AbutmentShape abutmentShapes[2];
    // Each footing's own placement (kept through a new layout), by its
    // pier's place (1 first): its top's height above the ground, its
    // offsets from its pier (metres, left of the road and along it) and its
    // skew (degrees, counterclockwise). A pier without one takes
    // `footingHeightAboveGround` and stands on its footing's centre.
    struct FoundationShape {
        double heightAboveGround = 0.25;
        double lateralOffset = 0.0, longitudinalOffset = 0.0, skew = 0.0;
    };
    std::map<int, FoundationShape> foundationShapes;
    // Each pier's own skew from the road's normal (degrees, counterclockwise),
    // by its place (1 first), kept through a new layout; a pier without one
    // stands square to the road.
    std::map<int, double> pierSkews;
    FoundationShape foundationShape(int place) const
    {
        const auto found = foundationShapes.find(place);
        if (found != foundationShapes.end())
            return found->second;
        FoundationShape shape;
        shape.heightAboveGround = footingHeightAboveGround;
        return shape;
    }
    // The road's cross slope where it has no superelevation: each half of
    // the deck falls this much from the crown.
    double crossSlope = 0.02;
    // The road's superelevation under the bridge, per side: rise over run
    // out from the centreline (a normal crown is -crossSlope); NaN: none.
    double crossSlopeLeft = std::numeric_limits<double>::quiet_NaN();
    double crossSlopeRight = std::numeric_limits<double>::quiet_NaN();
    // Where the road's superelevation changes under the bridge: its
    // critical stations there (a code as the road's superelevation gives
    // it) and the bridge's two ends (code 0), with both sides' slopes, in
    // station order; empty: one section along the whole deck.
    struct CrossSlopeAt {
        double station = 0.0;
        double left = 0.0, right = 0.0;
        int code = 0;
    };
    std::vector<CrossSlopeAt> crossSlopes;
    // Material categories of the style, per part.
    std::wstring deckCategory, girderCategory, pierCategory, foundationCategory, bearingCategory,
        abutmentCategory;

    // The vertical distance from the deck top to the girders' tops.
    double deckUnderside() const { return deckThickness + (haunched ? haunchHeight : 0.0); }

    // The vertical distance from the deck top to the pier cap's top.
    double deckTopToCapTop() const
    {
        return deckUnderside() + girderDepth + solePlateHeight + bearingHeight + masonryPlateHeight;
    }
};

} // namespace kvon::ModelCore
