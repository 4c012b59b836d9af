#pragma once

// A watershed feature (feature type 12) as the water library reads and
// edits it: its identity, area and the hydrology method stored on it (the
// method's kind and its named parameters are columns of the watershed).

#include <Oriv_HydrologyEngine/IHydrologyMethod.h>
#include <Oriv_ModelCore/FeatureIdentifier.h>

#include <string>

namespace kvon::ModelCore::ModelWater {

class IWatershedModelInfo {
public:
    virtual ~IWatershedModelInfo();
    virtual FeatureIdentifier getIdentifier() const = 0;
    // m², in the plane of the watershed's local polygons.
    virtual double getArea() const = 0;
    // −1 when the watershed has no method.
    virtual int getHydrologyMethodType() const = 0;
    virtual HydrologyParameters getHydrologyParameters() const = 0;
    // The main channel (m); 0 where the row holds none.
    virtual double getMainChannelLength() const { return 0.0; }
    virtual double getChannelHighElevation() const { return 0.0; }
    virtual double getChannelLowElevation() const { return 0.0; }
    virtual std::wstring getManualStyle() const { return {}; }
    // Writes the style to the watershed's row; false when it cannot.
    virtual bool setManualStyle(const std::wstring&) { return false; }
};

class IWatershedModel : public IWatershedModelInfo {
public:
    virtual void setHydrologyParameters(const HydrologyParameters& parameters) = 0;
    // The method's kind (IHydrologyMethod::MethodType, −1 none); the
    // parameters are set apart.
    virtual void setHydrologyMethodType(int methodType) = 0;
    // Writes the watershed's row; false when it could not be written.
    virtual bool save() = 0;
};

} // namespace kvon::ModelCore::ModelWater
