#pragma once

// The model core's profile interface over the kernel's profile of a
// constraint manager (shared with its design geometry, so edits show there).
// Until a profile has two PVIs, added PVIs wait here and the profile does
// not exist.

#include <Oriv_ModelCore/IProfileGeomManip.h>

#include <Oriv_DesignGeometryCore/Kernel/VProfile.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kvon {

class ConstraintManager;
class DesignGeometryDef;

namespace DesignGeom {
class HAlignment;
}

class ProfileGeomManip : public ModelCore::IProfileGeomManip {
public:
    explicit ProfileGeomManip(std::shared_ptr<ConstraintManager> constraints);

    using ModelCore::IProfileGeomInfo::getPVIProperties;

    bool hasProfile() const override;
    bool getElevationAtStationEx(double station, double& elevation) const override;
    bool getGeomDataAtStation(double station, ModelCore::ProfileGeomData& data) const override;
    bool getGeomDataAtPVI(const CONTROL_POINT_ID& id, ModelCore::ProfileGeomData& data) const override;
    bool getElevationRange(double& minimum, double& maximum) const override;
    bool getGradeRange(double& minimum, double& maximum) const override;
    void getVerticalControlIds(std::vector<std::pair<CONTROL_POINT_ID, int>>& ids) const override;
    bool getVerticalControlPoint(const CONTROL_POINT_ID& id, Vec2d& point) const override;
    bool getVerticalCurveProperties(unsigned index, ModelCore::VerticalCurveProperties& properties) const override;
    unsigned getPVICount() const override;
    bool getPVIProperties(int index, ModelCore::VerticalCurveProperties& properties, bool withCurve) const override;
    bool getPVIStationElevation(unsigned index, double& station, double& elevation) const override;
    bool getPVIGradeIn(unsigned index, Vec2d& runRise) const override;
    bool getPVIGradeOut(unsigned index, Vec2d& runRise) const override;
    bool getPVIModelGradeIn(unsigned index, Vec2d& runRise) const override;
    bool getPVIModelGradeOut(unsigned index, Vec2d& runRise) const override;
    bool getVerticalCurveBoundingBox(unsigned index, BBox2d& box) const override;
    ModelCore::ClearanceStatus evalProfileForClearancePoints(const std::vector<Vec2d>& points,
                                                             ModelCore::ClearanceType type,
                                                             std::vector<ModelCore::VerticalDesignData>& data) const override;
    // Tangents as their two ends, curves about every metre (8 to 256 points).
    std::vector<ModelCore::ProfileElem> getTesselatedDesignProfileElements() const override;

    bool addPVI(double station, double elevation, double curveLength) override;
    bool deletePVI(unsigned index) override;
    bool setPVIStnElev(unsigned index, double station, double elevation) override;
    bool addVerticalCurve(unsigned index, double length) override;
    bool addDefaultVerticalCurve(unsigned index) override;
    bool setVerticalCurveLength(unsigned index, double length) override;
    bool deleteVerticalCurve(unsigned index) override;
    // Needs the ground along the road, which this manipulator does not
    // reach: false with a log line (TransportationModelUtilities fits one).
    bool generateRoadProfile() override;

    // The existing ground along the road as (station, elevation) in the
    // profile's own frame, left to right; empty where there is none.
    using GroundSampler = std::function<std::vector<std::pair<double, double>>()>;
    void setGroundSampler(GroundSampler sampler) { m_ground = std::move(sampler); }
    // A profile fitted to the ground (within half a metre, with curves), or
    // draped on it (a PVI on every ground sample, no curves), in place of
    // the present one; false, changing nothing, without ground to use.
    bool reCreateProfile() override;
    bool reCreateDrapedProfile() override;

    // Where the ground is sampled along an alignment: every `interval` from
    // its start, at each element's start and at its end, in order, each
    // once. Empty for an empty alignment or an interval that is not positive.
    static std::vector<double> GroundStations(const DesignGeom::HAlignment& alignment, double interval);
    // A new geometry without a profile gets the one recreated from the
    // ground under it (every 10 m and at the element ends): PVIs at its ends
    // and where the ground asks. Its heights are then the profile's, in
    // model z: its reference point goes to height 0, so that the views that
    // add the reference height to profile heights agree with the 3-D view.
    // False, nothing changed, with a profile or without ground under it.
    static bool FitNewProfileToGround(DesignGeometryDef& geometry,
                                      const std::function<bool(double x, double y, double& z)>& ground);
    // A profile that reached an end of its alignment keeps reaching it: an
    // alignment drawn or dragged past that end (`atStart`, `atEnd`: the ends
    // the profile reached) gets an end PVI there, on the ground when it is
    // known, else level with the old end (the part beyond would lie at the
    // reference height); one that now ends short of the profile's end has
    // its profile cut there at the profile's own elevation, the PVIs past
    // it dropped. False when nothing changed.
    static bool ExtendToAlignment(DesignGeometryDef& geometry,
                                  const std::function<bool(double x, double y, double& z)>& ground, bool atStart,
                                  bool atEnd);
    ModelCore::ClearanceStatus adjustProfileForClearancePoints(const std::vector<Vec2d>& points,
                                                               ModelCore::ClearanceType type) override;

private:
    const DesignGeom::VProfile& profile() const;
    DesignGeom::VProfile& profile();

    std::shared_ptr<ConstraintManager> m_constraints;
    std::vector<DesignGeom::PVI> m_waiting;
    GroundSampler m_ground;
};

} // namespace kvon
