#pragma once

// A drainage end structure (headwall, headwall with wingwalls, flared end
// section) at the open end of a network, as the water library reads it: a
// row of the end-structure class whose point is its insertion point, the
// outfall pipe's end invert. Lengths in metres.

#include <Oriv_ModelCore/IFeature.h>
#include <Oriv_Platform/Math/Vec.h>

#include <string>

namespace kvon::ModelCore::ModelWater {

class IDrainageEndStructureModelInfo : public IFeature {
public:
    using IFeature::IFeature;
    ~IDrainageEndStructureModelInfo() override;

    FeatureType featureType() const override { return FeatureType_DrainageEndStructure; }

    virtual Vec3d getInsertionPoint() const = 0;
    virtual int getPartType() const = 0; // 1 headwall, 2 with wingwalls, 3 flared end section
    virtual std::wstring getPartFamilyName() const = 0;
    virtual std::wstring getPartSizeId() const = 0;
    virtual std::wstring getNetworkName() const = 0;
    virtual double getConnectionSize() const = 0;
    virtual double getRotation() const = 0; // degrees

    // The catalogue part it is, for a pipe of `connectionSize` metres, with
    // that part's headwall and wingwall measures (metres, degrees). The
    // barrels lie `barrelOffset` in from the wall's edge, `barrelSpacing`
    // apart; the second wingwall is the one on the right looking downstream.
    struct Part {
        std::wstring family, sizeId;
        int partType = 0;
        double connectionSize = 0.0, rotation = 0.0;
        double headwallHeight = 0.0, headwallWidth = 0.0, headwallThickness = 0.0, wingwallLength = 0.0,
               flareAngle = 0.0;
        int connectionCount = 0;
        double headwallBaseHeight = 0.0, barrelOffset = 0.0, barrelSpacing = 0.0;
        double wingwallLength2 = 0.0, flareAngle2 = 0.0, wingwallFrontHeight = 0.0, wingwallFrontHeight2 = 0.0,
               wingwallTopLength = 0.0;
    };
    virtual Part getPart() const = 0;
};

} // namespace kvon::ModelCore::ModelWater
