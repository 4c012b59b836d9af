#pragma once

// The editing side of a culvert: setters change the pending values (read
// back at once through the info); commit (its IFeatureUpdate) writes them
// as one update of the row, analysing the culvert again when a hydraulic
// input changed. Undo steps are the caller's.

#include <Oriv_ModelCore/IFeatureUpdate.h>
#include <Oriv_ModelCore/ModelWater/ICulvertModelInfo.h>

namespace kvon::ModelCore::ModelWater {

class ICulvertModelManip : public ICulvertModelInfo, public IFeatureUpdate {
public:
    using ICulvertModelInfo::ICulvertModelInfo;
    ~ICulvertModelManip() override;

    IFeatureUpdate* getFeatureUpdate() override { return this; }

    virtual void setEnds(const Vec3d& a, const Vec3d& b) = 0;
    virtual void setName(const std::wstring& name) = 0;
    virtual void setStyleName(const std::wstring& style) = 0;
    virtual void setParentGuid(const std::wstring& guid) = 0;
    virtual void setPartFamilyId(const std::wstring& id) = 0;
    virtual void setPartSizeId(const std::wstring& id) = 0;
    virtual void setBarrelCount(int count) = 0;
    virtual void setShape(int shape) = 0;
    virtual void setMaterial(int material) = 0;
    virtual void setManning(double n) = 0;
    virtual void setEntranceType(int type) = 0;
    virtual void setHeadwallHeight(double height) = 0;
    virtual void setFlareAngle(double degrees) = 0;
    virtual void setDesignFlow(double flow) = 0;
    virtual void setFlowFromWatershed(bool fromWatershed) = 0;
    virtual void setTailwaterType(int type) = 0;
    virtual void setTailwaterElevation(double elevation) = 0;
    // Analyses the pending values now (commit stores the result); false
    // when the analysis refused them.
    virtual bool analyse() = 0;
};

} // namespace kvon::ModelCore::ModelWater
