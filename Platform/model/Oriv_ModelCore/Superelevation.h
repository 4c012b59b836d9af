#pragma once

// A road's superelevation: what the user sets (applied or not, the largest
// rate, how much of each transition lies on the tangent or spiral) and what
// follows from it and the road's curves and design speeds: per curve its
// rate, run-off and run-out lengths and where they lie, and the critical
// cross sections along the road. Stations and lengths in metres, speeds in
// km/h, rates and slopes as fractions (0.08 is 8 %).

#include <Oriv_Data/DesignGeomElementID.h>

#include <array>
#include <vector>

namespace kvon {
class Dom;
}

namespace kvon::ModelCore::Superelevation {

// What the road keeps; a road that never had superelevation reads as these
// defaults, not applied.
struct Settings {
    bool applied = false;
    double maxRate = 0.08;
    double tangentRunoff = 0.7; // of the run-off, placed on the tangent
    double spiralRunoff = 1.0;  // of the run-off, placed on the spiral

    bool operator==(const Settings& o) const
    {
        return applied == o.applied && maxRate == o.maxRate && tangentRunoff == o.tangentRunoff
               && spiralRunoff == o.spiralRunoff;
    }
    bool operator!=(const Settings& o) const { return !(*this == o); }
    // Ranges the stack offers: rate 2 % to 20 %, runoff shares 0 to 1.
    bool isValid() const;
};

struct RelativeLocation {
    DesignGeom::DesignGeomElementID element;
    double offset = 0.0; // along the element
};

struct LocationData {
    RelativeLocation location;
};

struct StationRange {
    bool present = false;
    double start = 0.0;
    double end = 0.0;
};

// The six ranges of a curve, in this order.
enum Range : int {
    RunoutIn = 0,  // normal crown to level crown, entering
    RunoffIn = 1,  // level crown to full superelevation, entering
    RunoutOut = 2, // level crown to normal crown, leaving
    RunoffOut = 3, // full superelevation to level crown, leaving
    Full = 4,      // full superelevation
    Curve = 5,     // the curve's own elements
};

struct CurveData {
    std::vector<LocationData> locations; // the curve's elements in station order
    std::array<StationRange, 6> ranges;
    bool clockwise = false; // the curve turns right
    // What the curve was designed with (detected) and what came out.
    double designSpeed = 0.0;
    double laneWidth = 0.0;
    int laneCount = 0; // lanes rotated per side
    double nominalSlope = 0.0;
    int shoulderTreatment = 0; // 2: shoulders match the lane slopes
    int roadwayType = 0;       // 0x10002: undivided, crowned
    double rate = 0.0;
    double runoffIn = 0.0;
    double runoffOut = 0.0;
};

// A critical cross section: a station and its code (0x1000n entering a
// curve, 0x2000n leaving it; n 2 normal crown, 3 level crown, 4 reverse
// crown, 5 full superelevation).
struct CriticalStation {
    double station = 0.0;
    int code = 0;
    DesignGeom::DesignGeomElementID element; // of the curve it belongs to
};

class ISuperelevation {
public:
    virtual ~ISuperelevation();

    virtual Settings settings() const = 0;
    // False, with nothing changed, for settings out of range.
    virtual bool setSettings(const Settings& settings) = 0;
    bool isApplied() const { return settings().applied; }
    // Switches it on (false when the road has no curve to superelevate) or off.
    virtual bool apply() = 0;
    virtual void remove() = 0;

    // Empty while not applied.
    virtual std::vector<CurveData> getAllCurvesSuperElevData() const = 0;
    // In station order, within the road.
    virtual std::vector<CriticalStation> criticalStations() const = 0;
    // The curve whose elements include the element; null for none.
    const CurveData* curveOfElement(const std::vector<CurveData>& curves,
                                    const DesignGeom::DesignGeomElementID& element) const;
    // The cross slopes of the two sides at a station, rise over run out
    // from the centreline (a normal crown is -nominal on both): a curve's
    // outside turns from the normal crown through level to its rate over
    // its run-out and run-off, its inside follows once the outside passes
    // the reverse crown. False, both untouched, where no curve's
    // transitions reach the station.
    static bool SideSlopesAt(const std::vector<CurveData>& curves, double station, double& left, double& right);
    // The data as a document (settings, curves, critical stations); false
    // while not applied.
    virtual bool exportData(Dom& out) const = 0;
};

} // namespace kvon::ModelCore::Superelevation
