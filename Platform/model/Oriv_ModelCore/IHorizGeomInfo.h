#pragma once

// The horizontal geometry of a road as the model core gives it out, in model
// coordinates: stations, points at stations and where points lie.

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/Vec.h>

#include <vector>

namespace kvon::ModelCore {

struct HorizLocation {
    double station = 0.0;
    double offset = 0.0; // positive to the right
    Vec3d point;         // on the alignment, z 0
    Vec3d direction;     // unit plan direction there
    // The element there: 0 tangent, 1 circular curve, 2 spiral; the curve's
    // radius at the point in metres (infinite where a spiral is straight).
    int curveKind = 0;
    double radius = 0.0;
};

// One element of the alignment: kind 0 tangent, 1 circular curve, 2 spiral;
// its ends in model coordinates (z 0).
struct HorizElement {
    int kind = 0;
    Vec3d start;
    Vec3d end;
};

// Where another feature crosses the alignment in plan: the feature, the
// station of the crossing along this alignment and the crossed feature's
// elevation there, in the unit of the model's coordinate system.
struct HorizCrossing {
    ClassFeatureID feature;
    double station = 0.0;
    double elevation = 0.0;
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
    // The control points in station order (start, PIs, end: the points the
    // alignment was drawn through), in plan (z 0); none by default, and
    // false for an index that is none.
    virtual int getControlPointCount() const;
    virtual bool getControlPoint(int index, Vec3d& point) const;
    // The crossings with the features of one class type (the ClassType
    // number) within `tolerance` in plan, in station order; false when they
    // cannot be listed (the default).
    virtual bool getCrossings(std::vector<HorizCrossing>& crossings, int classType, double tolerance) const;
};

} // namespace kvon::ModelCore
