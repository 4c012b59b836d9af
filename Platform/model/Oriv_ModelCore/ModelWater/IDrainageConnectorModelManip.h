#pragma once

// The editing side of a drainage connector: setters change the pending
// values (read back at once through the info); commit (its IFeatureUpdate)
// writes them to the row as one feature update. Undo steps are the caller's.

#include <Oriv_ModelCore/IFeatureUpdate.h>
#include <Oriv_ModelCore/ModelWater/IDrainageConnectorModelInfo.h>

namespace kvon::ModelCore::ModelWater {

class IDrainageConnectorModelManip : public IDrainageConnectorModelInfo, public IFeatureUpdate {
public:
    using IDrainageConnectorModelInfo::IDrainageConnectorModelInfo;
    ~IDrainageConnectorModelManip() override;

    IFeatureUpdate* getFeatureUpdate() override { return this; }

    virtual void setConnectorKind(int kind) = 0;
    virtual void setUtilityType(int type) = 0;
    virtual void setPosition(double x, double y, double z) = 0;
    virtual void setRotation(double degrees) = 0;
    virtual void setStyleName(const std::wstring& style) = 0;
    // A style that was the family (a catalogue part is drawn by its family)
    // follows it; another style stays.
    virtual void setPartFamilyName(const std::wstring& family) = 0;
    virtual void setPartSizeId(const std::wstring& sizeId) = 0;
    virtual void setNetworkName(const std::wstring& name) = 0;
    virtual void setRimElevation(double elevation) = 0;
    virtual void setBottomElevation(double elevation) = 0;
    virtual void setSumpDepth(double depth) = 0;
    virtual void setLocalDepression(double depth) = 0;
    virtual void setLongitudinalSlope(double slope) = 0;
    virtual void setCrossSlope(double slope) = 0;
    virtual void setStructureHeight(double height) = 0;
    virtual void setBaseFloorThickness(double thickness) = 0;
};

} // namespace kvon::ModelCore::ModelWater
