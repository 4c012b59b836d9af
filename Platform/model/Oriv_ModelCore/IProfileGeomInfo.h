#pragma once

// The vertical profile of a road as the model core gives it out: stations
// along the road's alignment and elevations in model units. PVIs are
// numbered from 0 in station order; a control point's key is that number.

#include <Oriv_Data/CONTROL_POINT_ID.h>
#include <Oriv_Platform/Math/Vec.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace kvon::ModelCore {

// The element at a station: numbered from 1 in station order (tangents and
// curves); kind 1 tangent, 2 curve; `pvi` the PVI the tangent leaves or the
// curve's PVI.
struct ProfileGeomData {
    std::uint32_t elementNumber = 0;
    int kind = 0;
    int pvi = -1;
};

struct VerticalCurveProperties {
    double length = 0.0;
    double pvcStation = 0.0;
    double pvcElevation = 0.0;
    double pviStation = 0.0;
    double pviElevation = 0.0;
    double pvtStation = 0.0;
    double pvtElevation = 0.0;
    double gradeIn = 0.0;  // rise over run
    double gradeOut = 0.0;
    double k = 0.0;        // length per percent of grade change; 0 without a curve
    bool crest = false;
    bool hasHighLowPoint = false;
    double highLowStation = 0.0;
    double highLowElevation = 0.0;
};

class IProfileGeomInfo {
public:
    virtual ~IProfileGeomInfo();

    virtual bool hasProfile() const = 0;
    // False outside the profile.
    virtual bool getElevationAtStationEx(double station, double& elevation) const = 0;
    virtual bool getGeomDataAtStation(double station, ProfileGeomData& data) const = 0;
    virtual bool getGeomDataAtPVI(const CONTROL_POINT_ID& id, ProfileGeomData& data) const = 0;
    virtual bool getElevationRange(double& minimum, double& maximum) const = 0;
    virtual bool getGradeRange(double& minimum, double& maximum) const = 0;
    // The PVIs and the start, middle and end of each curve, with grip kinds.
    virtual void getVerticalControlIds(std::vector<std::pair<CONTROL_POINT_ID, int>>& ids) const = 0;
    // x the station, y the elevation.
    virtual bool getVerticalControlPoint(const CONTROL_POINT_ID& id, Vec2d& point) const = 0;
    virtual bool getVerticalCurveProperties(unsigned index, VerticalCurveProperties& properties) const = 0;
    virtual unsigned getPVICount() const = 0;
    virtual bool getPVIProperties(int index, VerticalCurveProperties& properties, bool withCurve) const = 0;
    virtual bool getPVIStationElevation(unsigned index, double& station, double& elevation) const = 0;
};

} // namespace kvon::ModelCore
