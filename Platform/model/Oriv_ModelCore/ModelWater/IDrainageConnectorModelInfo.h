#pragma once

// A drainage connector as the water library reads it: a pipe-connector row
// of the model (an inlet or a manhole). Lengths and elevations are in the
// model's metres, slopes as ratios (0.02 for 2 %), the rotation in degrees
// about the vertical. A value the row does not hold reads as 0 (or empty).

#include <Oriv_ModelCore/IFeature.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <string>

namespace kvon::ModelCore::ModelWater {

class IDrainageConnectorModelInfo : public IFeature {
public:
    enum ConnectorKind : int { ConnectorKind_None = 0, ConnectorKind_Inlet = 1, ConnectorKind_Manhole = 2 };

    using IFeature::IFeature;
    ~IDrainageConnectorModelInfo() override;

    FeatureType featureType() const override { return FeatureType_DrainageConnector; }

    virtual int getConnectorKind() const = 0;           // 1 inlet, 2 manhole, 0 none
    virtual int getUtilityType() const = 0;             // 1 drainage
    virtual bool isInlet() const { return getConnectorKind() == ConnectorKind_Inlet; }
    virtual const GeometryBuffer& getGeometry() const = 0; // its first point is the position
    virtual double getRotation() const = 0;             // degrees
    virtual std::wstring getStyleName() const = 0;      // the part family for catalogue parts
    virtual std::wstring getPartFamilyName() const = 0;
    virtual std::wstring getPartSizeId() const = 0;     // empty: no catalogue part
    virtual std::wstring getNetworkName() const = 0;
    virtual std::wstring getName() const = 0;
    // NaN where the row keeps none: unknown, not 0.
    virtual double getRimElevation() const = 0;
    virtual double getBottomElevation() const = 0;
    virtual double getSumpDepth() const = 0;
    virtual double getLocalDepression() const = 0;
    virtual double getLongitudinalSlope() const = 0;
    virtual double getCrossSlope() const = 0;
    virtual double getStructureHeight() const = 0;      // signed, as stored
    // The slab under the sump: the bottom lies this far below the sump's
    // floor, so the lowest invert is bottom + floor + sump (0 for an older row).
    virtual double getBaseFloorThickness() const = 0;
};

} // namespace kvon::ModelCore::ModelWater
