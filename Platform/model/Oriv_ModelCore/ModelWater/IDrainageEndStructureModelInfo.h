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
};

} // namespace kvon::ModelCore::ModelWater
