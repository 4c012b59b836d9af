#pragma once

// Live-load distribution factors of the AASHTO LRFD Bridge Design
// Specifications: Table 4.6.2.2.2b-1 (moment, interior beams) and Table
// 4.6.2.2.3a-1 (shear, interior beams) for concrete decks on concrete or
// steel beams, within their ranges of applicability; else the lever rule
// (4.6.2.2.2d) with the multiple presence factors of Table 3.6.1.1.2-1
// (1.20, 1.00, 0.85). Factors are in design lanes per girder.

#include <vector>

namespace kvon::GirderLine {

// Multiple presence factor m for a number of loaded lanes.
double multiplePresence(int lanes);

// Table 4.6.2.2.2b-1, in the table's own units (ft, in, in^4).
double momentFactorOneLane(double spacingFt, double spanFt, double slabIn, double kgIn4);
double momentFactorTwoLanes(double spacingFt, double spanFt, double slabIn, double kgIn4);
// Table 4.6.2.2.3a-1.
double shearFactorOneLane(double spacingFt);
double shearFactorTwoLanes(double spacingFt);

// Whether the tables apply: 3.5 <= S <= 16 ft, 20 <= L <= 240 ft,
// 4.5 <= ts <= 12 in, Nb >= 4 and, for moment, 10,000 <= Kg <= 7,000,000 in^4.
bool tablesApply(double spacingFt, double spanFt, double slabIn, double kgIn4, int girders, bool forMoment);

// The lever rule for the girder at index `girder` of `positionsM` (across the
// deck, ascending), the deck from deckLeftM to deckRightM: wheels of 1.8 m
// gauge, each 0.6 m or more inside the deck edge, adjacent trucks' wheels
// 1.2 m or more apart, the deck hinged over the girders. The largest of 1 to
// `lanes` loaded lanes, m applied.
double leverRule(const std::vector<double>& positionsM, int girder, double deckLeftM, double deckRightM, int lanes,
                 int* governingLanes = nullptr);

struct DistributionFactors {
    double moment = 1.0;
    double shear = 1.0;
    bool byTables = false;
};

// The factors of one girder: the tables for an interior girder in range,
// else the lever rule. Lengths in metres, Kg in m^4.
DistributionFactors distributionFactors(const std::vector<double>& positionsM, int girder, double deckLeftM,
                                        double deckRightM, double spanM, double slabM, double kgM4, int lanes);

} // namespace kvon::GirderLine
