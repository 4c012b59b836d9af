#pragma once

// A culvert as the water library reads it: a culvert row of the model, a
// 3-D two-point line whose higher end is the entrance (the ends' heights
// are the inverts), its catalogue part, barrels and hydraulic inputs, and
// its last analysis (JSON). Lengths and elevations in the model's metres,
// flows in m³/s. A value the row does not hold reads as 0 (or empty).

#include <Oriv_ModelCore/IFeature.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Math/Vec.h>

#include <string>

namespace kvon::ModelCore::ModelWater {

class ICulvertModelInfo : public IFeature {
public:
    enum Status : int { Status_Current = 0, Status_OutOfDate = 1 };

    using IFeature::IFeature;
    ~ICulvertModelInfo() override;

    FeatureType featureType() const override { return FeatureType_Culvert; }

    virtual const GeometryBuffer& getGeometry() const = 0;
    // The higher end and the other; both the origin without geometry.
    virtual Vec3d getEntrance() const = 0;
    virtual Vec3d getExit() const = 0;
    virtual std::wstring getName() const = 0;
    virtual std::wstring getStyleName() const = 0;
    virtual std::wstring getParentGuid() const = 0; // the markup it was placed for
    virtual std::wstring getPartFamilyId() const = 0;
    virtual std::wstring getPartSizeId() const = 0;
    virtual int getBarrelCount() const = 0;
    virtual int getShape() const = 0;        // solvane::CulvertShapeType
    virtual int getMaterial() const = 0;     // solvane::CulvertMaterialType
    virtual double getManning() const = 0;
    virtual int getEntranceType() const = 0; // solvane::CulvertEntranceType
    virtual double getHeadwallHeight() const = 0;
    virtual double getFlareAngle() const = 0; // degrees
    virtual double getDesignFlow() const = 0;
    virtual bool isFlowFromWatershed() const = 0;
    virtual int getTailwaterType() const = 0; // solvane::CulvertTailwaterType
    virtual double getTailwaterElevation() const = 0;
    virtual int getCulvertStatus() const = 0;
    virtual std::string getAnalysis() const = 0;
};

} // namespace kvon::ModelCore::ModelWater
