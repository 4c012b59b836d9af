#pragma once

// The vertical profile of a road as the model core gives it out: stations
// along the road's alignment and elevations in model units. PVIs are
// numbered from 0 in station order; a control point's key is that number.

#include <Oriv_Data/CONTROL_POINT_ID.h>
#include <Oriv_ModelCore/ProfileElem.h>
#include <Oriv_ModelCore/VerticalCurveProperties.h>
#include <Oriv_Platform/Math/BBox.h>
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

// Clearance of a road's profile over or under points it must clear: each
// point is (station, elevation) and the profile must be at or above
// (RoadOver) or at or below (RoadUnder) that elevation at that station.
enum class ClearanceType { RoadOver = 0, RoadUnder = 1 };

// Clear: every point is cleared and nothing changed; Adjusted: the profile
// was raised or lowered so that every point is cleared; NotCleared: a point
// is not cleared (and nothing changed); NoProfile: there is no profile.
enum class ClearanceStatus { Clear = 0, Adjusted = 1, NotCleared = 2, NoProfile = 3 };

// One clearance point as the profile meets it; margin > 0 is room to spare.
struct VerticalDesignData {
    double station = 0.0;
    double requiredElevation = 0.0;
    double profileElevation = 0.0;
    double margin = 0.0;
    bool covered = false; // the profile reaches the station
    bool cleared = false;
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
    // One record a PVI in profile order; false (and empty) when one is not
    // given.
    bool getPVIProperties(std::vector<VerticalCurveProperties>& all, bool withCurve) const;
    virtual bool getPVIStationElevation(unsigned index, double& station, double& elevation) const = 0;
    // The tangent into and out of a PVI as (run, rise); false at the end
    // that has none. The model grades are the same here: stations and
    // elevations share the model's unit.
    virtual bool getPVIGradeIn(unsigned index, Vec2d& runRise) const = 0;
    virtual bool getPVIGradeOut(unsigned index, Vec2d& runRise) const = 0;
    virtual bool getPVIModelGradeIn(unsigned index, Vec2d& runRise) const = 0;
    virtual bool getPVIModelGradeOut(unsigned index, Vec2d& runRise) const = 0;
    // Station and elevation box of a PVI's curve (PVC, PVT and the high or
    // low point); the PVI alone when it has no curve.
    virtual bool getVerticalCurveBoundingBox(unsigned index, BBox2d& box) const = 0;
    // How the profile meets clearance points; `data` gets one entry a point.
    virtual ClearanceStatus evalProfileForClearancePoints(const std::vector<Vec2d>& points, ClearanceType type,
                                                          std::vector<VerticalDesignData>& data) const = 0;
    // The tangents and curves in station order, each as a line of points
    // close enough to draw; empty without a profile (the default).
    virtual std::vector<ProfileElem> getTesselatedDesignProfileElements() const;
};

} // namespace kvon::ModelCore
