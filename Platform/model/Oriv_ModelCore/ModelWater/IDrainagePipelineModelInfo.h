#pragma once

// A drainage pipeline as the water library reads it: a pipeline row of the
// model. Its line runs from start to end with the inverts as heights;
// sizes are in metres, (width, height), a circular pipe's both its
// diameter. A value the row does not hold reads as 0 (or empty).

#include <Oriv_ModelCore/IFeature.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Math/Vec.h>

#include <string>

namespace kvon {

enum PipelineType : int { PipelineType_Unknown = 0, PipelineType_Circular = 1, PipelineType_Box = 2 };

namespace ModelCore::ModelWater {

class IDrainagePipelineModelInfo : public IFeature {
public:
    using IFeature::IFeature;
    ~IDrainagePipelineModelInfo() override;

    FeatureType featureType() const override { return FeatureType_DrainagePipeline; }

    virtual int getForDrainage() const = 0; // 1 for a pipe of a drainage network
    virtual PipelineType getPipeType() const = 0;
    virtual const GeometryBuffer& getGeometry() const = 0;
    virtual std::wstring getStyleName() const = 0;
    virtual std::wstring getMaterial() const = 0;
    virtual std::wstring getNetworkName() const = 0;
    virtual Vec2d getSize() const = 0;
    virtual double getLength() const = 0; // along the line, in plan
    virtual double getSlope() const = 0;  // fall from start to end over the plan length
    virtual double getStartInvert() const = 0;
    virtual double getEndInvert() const = 0;
};

} // namespace ModelCore::ModelWater
} // namespace kvon
