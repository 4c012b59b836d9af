#pragma once

// Lays a bridge out between two stations of its road from a plain layout
// record: equal spans of at most the pier spacing, one girder group a span
// with its girders evenly across the deck, bearings under the girder ends,
// piers at the inner supports down to their footings on the ground, and an
// abutment at each end. The deck top is the road's 3-D centreline; the deck
// falls from it at the cross slope to both edges.

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/BridgeLayout.h>
#include <Oriv_Platform/Math/Vec.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kvon {

class Database;
namespace ModelCore {
class IRoadModel;
}

// One part as it is written: a line (deck, girders, girder groups) or a
// point (piers, foundations, abutments, bearings), its dimension columns and
// its "Definition".
struct BridgePartPlan {
    ClassType classType = ClassType_Unknown;
    std::wstring name;
    std::wstring partSizeId;
    std::vector<Vec3d> points;
    double rotation = 0.0; // degrees, counter-clockwise from +x
    std::vector<std::pair<std::wstring, double>> dimensions;
    Dom definition;
};

class BridgeLayoutGenerator {
public:
    // The road's centreline point at a station (z its profile), and the
    // ground under a plan point (z set); each false where it has none.
    using Centreline = std::function<bool(double station, Vec3d& point)>;
    using Ground = std::function<bool(Vec3d& point)>;

    BridgeLayoutGenerator(Centreline centreline, Ground ground);
    // A road of the model, over the model's surveyed ground.
    static BridgeLayoutGenerator ForRoad(const ModelCore::IRoadModel& road, Database* db, double start, double end);

    // The parts, deck first; false (with `error`) when the range is empty or
    // the road has no point at a support.
    bool layOut(const ModelCore::BridgeLayout& layout, double start, double end, std::vector<BridgePartPlan>& parts,
                std::wstring* error = nullptr) const;

    // Heights of the downward stack under a deck top at a support.
    static double capTop(const ModelCore::BridgeLayout& layout, double deckTop);
    static double footingTop(const ModelCore::BridgeLayout& layout, double ground);
    // The column from the cap's underside to the footing top; 0 when the
    // deck is too low for one.
    static double columnHeight(const ModelCore::BridgeLayout& layout, double deckTop, double ground);
    // The same down to a footing whose top stands that high above the ground.
    static double columnHeight(const ModelCore::BridgeLayout& layout, double deckTop, double ground,
                               double heightAboveGround);
    // The deck top at a lateral offset (left positive) from the centreline.
    static double deckTopAt(const ModelCore::BridgeLayout& layout, double centreTop, double offset);
    // A side's cross slope, rise over run out from the centreline: the
    // road's superelevation, else the normal fall.
    static double sideSlope(const ModelCore::BridgeLayout& layout, bool left);
    // The same at a station, where the deck banks along its length.
    static double sideSlopeAt(const ModelCore::BridgeLayout& layout, bool left, double station);
    static double deckTopAt(const ModelCore::BridgeLayout& layout, double centreTop, double offset, double station);
    // The deck as wide as the road is drawn and sloped as the road is along
    // it (its superelevation, else the normal fall).
    static void FromRoad(ModelCore::BridgeLayout& layout, const ModelCore::IRoadModel& road, const Database* db,
                         double start, double end);
    // The girders' offsets across the deck, left to right.
    static std::vector<double> girderOffsets(const ModelCore::BridgeLayout& layout);
    // `count` girders centred on the deck, `spacing` apart.
    static std::vector<double> girderOffsets(int count, double spacing);
    // The keys every haunch height of a deck is kept under, the nominal one first.
    static const std::vector<const char*>& HaunchHeightKeys();
    // A deck's parametric values: whether it has haunches and their heights.
    static Dom DeckHaunchValues(const ModelCore::BridgeLayout& layout);
    // The haunches and slices a deck laid out before keeps; a definition
    // without them leaves the layout's.
    static void ReadDeckHaunches(ModelCore::BridgeLayout& layout, const Dom& deckDefinition);
    // The skew and overhangs an abutment laid out before keeps.
    static void ReadAbutmentShape(ModelCore::BridgeLayout& layout, const Dom& abutmentDefinition);
    // The placement a footing laid out before keeps (by its pier's place).
    static void ReadFoundationShape(ModelCore::BridgeLayout& layout, const Dom& foundationDefinition);
    // A pier's own skew, kept under its place.
    static void ReadPierShape(ModelCore::BridgeLayout& layout, const Dom& pierDefinition);
    // The number of girders the user gave a span's group (1 to 100) stays.
    static void ReadGroupGirderCount(ModelCore::BridgeLayout& layout, const Dom& groupDefinition);
    // So do the lateral spacings the user gave it.
    static void ReadGroupSpacings(ModelCore::BridgeLayout& layout, const Dom& groupDefinition);
    // And its girders' end gaps.
    static void ReadGroupGaps(ModelCore::BridgeLayout& layout, const Dom& groupDefinition);

private:
    Centreline m_centreline;
    Ground m_ground;
};

} // namespace kvon
