#pragma once

// The horizontal geometry of a road as the model core gives it out, in model
// coordinates: stations, points at stations and where points lie.

#include <Oriv_Platform/Math/Vec.h>

#include <vector>

namespace kvon::ModelCore {

struct HorizLocation {
    double station = 0.0;
    double offset = 0.0; // positive to the right
    Vec3d point;         // on the alignment, z 0
    Vec3d direction;     // unit plan direction there
};

// One element of the alignment: kind 0 tangent, 1 circular curve, 2 spiral;
// its ends in model coordinates (z 0).
struct HorizElement {
    int kind = 0;
    Vec3d start;
    Vec3d end;
};

class IHorizGeomInfo {
public:
    virtual ~IHorizGeomInfo();

    virtual double getStartStation() const = 0;
    virtual double getEndStation() const = 0;
    virtual double getLength() const = 0;
    // False outside the station range.
    virtual bool getPointAtStation(double station, Vec3d& point) const = 0;
    // The station of a plan point (z is not read). With `onAlignment` a
    // point whose foot lies beyond an end is refused; without, it takes the
    // nearest element's extension.
    virtual bool getStationAtPoint(const Vec3d& point, double& station, bool onAlignment) const = 0;
    virtual bool getGeomDataNearPoint(const Vec3d& point, HorizLocation& location) const = 0;
    // The elements in station order; empty by default.
    virtual std::vector<HorizElement> getGeometryElements() const;
};

} // namespace kvon::ModelCore
