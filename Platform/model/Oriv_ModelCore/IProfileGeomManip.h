#pragma once

// Edits of a road's vertical profile. Each answers false and changes nothing
// when the profile cannot take the edit.

#include <Oriv_ModelCore/IProfileGeomInfo.h>

namespace kvon::ModelCore {

class IProfileGeomManip : public IProfileGeomInfo {
public:
    ~IProfileGeomManip() override;

    // Adds a PVI at its station (with a curve of that length at an inner
    // PVI); a profile needs two PVIs before it exists.
    virtual bool addPVI(double station, double elevation, double curveLength) = 0;
    virtual bool deletePVI(unsigned index) = 0;
    // A PVI at a station between two others, without a curve.
    virtual bool insertPVI(double station, double elevation);
    // The PVI at that station (within a millimetre); false when none is.
    bool deletePVIAtStation(double station);
    // A new profile in place of the present one (fitted to the ground, or
    // draped on it); false, changing nothing, when it cannot be made (the
    // defaults: no ground to fit is reached here).
    virtual bool reCreateProfile();
    virtual bool reCreateDrapedProfile();
    virtual bool setPVIStnElev(unsigned index, double station, double elevation) = 0;
    virtual bool addVerticalCurve(unsigned index, double length) = 0;
    // A curve of the length the profile chooses for that PVI; false by default.
    virtual bool addDefaultVerticalCurve(unsigned index);
    virtual bool setVerticalCurveLength(unsigned index, double length) = 0;
    virtual bool deleteVerticalCurve(unsigned index) = 0;
    // A first profile for a road that has none.
    virtual bool generateRoadProfile() = 0;
    // Raises (RoadOver) or lowers (RoadUnder) the whole profile by the least
    // amount that clears every point; grades and curves stay. NotCleared,
    // with nothing changed, when a point lies beyond the profile.
    virtual ClearanceStatus adjustProfileForClearancePoints(const std::vector<Vec2d>& points, ClearanceType type) = 0;
};

} // namespace kvon::ModelCore
