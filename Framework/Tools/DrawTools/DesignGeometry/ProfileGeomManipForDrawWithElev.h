#pragma once

// A profile manipulator that does nothing, for drawn geometry whose heights
// come from the terrain: it says a profile exists, answers every query with
// false, 0 or nothing (outputs untouched) and refuses every edit.

#include <Oriv_ModelCore/IProfileGeomManip.h>

namespace kvon {

class ProfileGeomManipForDrawWithElev : public ModelCore::IProfileGeomManip {
public:
    ProfileGeomManipForDrawWithElev() = default;
    ProfileGeomManipForDrawWithElev(const ProfileGeomManipForDrawWithElev&) : ModelCore::IProfileGeomManip() {}
    ProfileGeomManipForDrawWithElev& operator=(const ProfileGeomManipForDrawWithElev&) { return *this; }
    ~ProfileGeomManipForDrawWithElev() override;

    bool hasProfile() const override { return true; }
    bool getElevationAtStationEx(double, double&) const override { return false; }
    bool getGeomDataAtStation(double, ModelCore::ProfileGeomData&) const override { return false; }
    bool getGeomDataAtPVI(const CONTROL_POINT_ID&, ModelCore::ProfileGeomData&) const override { return false; }
    bool getElevationRange(double&, double&) const override { return false; }
    bool getGradeRange(double&, double&) const override { return false; }
    void getVerticalControlIds(std::vector<std::pair<CONTROL_POINT_ID, int>>&) const override {}
    bool getVerticalControlPoint(const CONTROL_POINT_ID&, Vec2d&) const override { return false; }
    bool getVerticalCurveProperties(unsigned, ModelCore::VerticalCurveProperties&) const override { return false; }
    unsigned getPVICount() const override { return 0; }
    bool getPVIProperties(int, ModelCore::VerticalCurveProperties&, bool) const override { return false; }
    bool getPVIStationElevation(unsigned, double&, double&) const override { return false; }
    bool getPVIGradeIn(unsigned, Vec2d&) const override { return false; }
    bool getPVIGradeOut(unsigned, Vec2d&) const override { return false; }
    bool getPVIModelGradeIn(unsigned, Vec2d&) const override { return false; }
    bool getPVIModelGradeOut(unsigned, Vec2d&) const override { return false; }
    bool getVerticalCurveBoundingBox(unsigned, BBox2d&) const override { return false; }
    ModelCore::ClearanceStatus evalProfileForClearancePoints(const std::vector<Vec2d>&, ModelCore::ClearanceType,
                                                             std::vector<ModelCore::VerticalDesignData>&) const override
    {
        return ModelCore::ClearanceStatus::Clear;
    }

    bool addPVI(double, double, double) override { return false; }
    bool deletePVI(unsigned) override { return false; }
    bool setPVIStnElev(unsigned, double, double) override { return false; }
    bool addVerticalCurve(unsigned, double) override { return false; }
    bool setVerticalCurveLength(unsigned, double) override { return false; }
    bool deleteVerticalCurve(unsigned) override { return false; }
    bool generateRoadProfile() override { return false; }
    ModelCore::ClearanceStatus adjustProfileForClearancePoints(const std::vector<Vec2d>&,
                                                               ModelCore::ClearanceType) override
    {
        return ModelCore::ClearanceStatus::Clear;
    }
};

} // namespace kvon
