#pragma once

// A drainage basin (feature type 23) as storage design reads it: a
// detention basin or a bioretention area made from a sketched outline. Its
// elevations, widths and heights are in metres (`unit` 3; other units are
// not asked for here), its volume in m³ (unit 27), slopes rise over run.
// The gradings are those the basin's design keeps; the grading styles of
// the styles library map onto them field by field.

#include <Oriv_ModelCore/IFeature.h>
#include <Oriv_ModelCore/ModelStorage/DrainageBasinAnalysisData.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <memory>
#include <string>
#include <vector>

namespace kvon::ModelCore::ModelStorage {

struct BasinGrading {
    double cutRun = 3.0, cutRise = 1.0, fillRun = 3.0, fillRise = 1.0;
    std::wstring cutMaterial, fillMaterial;
};

enum BasinKind : int { BasinKind_Detention = 0, BasinKind_Bioretention = 1 };

class IDrainageBasinModelInfo : public IFeature {
public:
    using IFeature::IFeature;
    ~IDrainageBasinModelInfo() override;

    FeatureType featureType() const override { return FeatureType_DrainageBasin; }

    virtual BasinKind getKind() const = 0;
    virtual std::wstring getName() const = 0;
    virtual double getArea() const = 0; // m², in the plan of its outline
    virtual double getBottomElevation(int unit) const = 0;
    virtual double getBottomSlope() const = 0;
    virtual double getBermElevation(int unit) const = 0;
    virtual double getBermWidth(int unit) const = 0;
    virtual double getBermSlope() const = 0;
    virtual double getFreeboardHeight(int unit) const = 0;
    virtual double getMaxDepth(int unit) const = 0;
    virtual std::vector<BasinGrading> getInsideGradings() const = 0;
    virtual std::vector<BasinGrading> getOutsideGradings() const = 0;
    virtual std::wstring getBottomMaterial() const = 0;
    virtual std::wstring getBermMaterial() const = 0;
    // The water it holds up to the berm less the freeboard.
    virtual double getVolume(int unit) const = 0;
    virtual DrainageBasinAnalysisData getAnalysisData() const = 0;
    virtual std::shared_ptr<GeometryBuffer> getGeometry() const = 0;
};

} // namespace kvon::ModelCore::ModelStorage
