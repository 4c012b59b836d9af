#pragma once

// The editing side of a drainage basin: setters change the pending values
// (read back at once through the info); `commit` writes them to the row as
// one update, its volume with them. Undo steps are the caller's.

#include <Oriv_ModelCore/IFeatureUpdate.h>
#include <Oriv_ModelCore/ModelStorage/IDrainageBasinModelInfo.h>

namespace kvon::ModelCore::ModelStorage {

class IDrainageBasinModelManip : public IDrainageBasinModelInfo, public IFeatureUpdate {
public:
    using IDrainageBasinModelInfo::IDrainageBasinModelInfo;
    ~IDrainageBasinModelManip() override;

    IFeatureUpdate* getFeatureUpdate() override { return this; }

    virtual void setName(const std::wstring& name) = 0;
    virtual void setBottomElevation(double value, int unit) = 0;
    virtual void setBottomSlope(double slope) = 0;
    virtual void setBermElevation(double value, int unit) = 0;
    virtual void setBermWidth(double value, int unit) = 0;
    virtual void setBermSlope(double slope) = 0;
    virtual void setInsideGrading(const BasinGrading& grading, int index) = 0;
    virtual void setOutsideGrading(const BasinGrading& grading, int index) = 0;
    virtual void setBottomMaterial(const std::wstring& material) = 0;
    virtual void setBermMaterial(const std::wstring& material) = 0;
    virtual void setAnalysisData(const DrainageBasinAnalysisData& data) = 0;
    virtual void setGeometry(const std::shared_ptr<GeometryBuffer>& geometry) = 0;
    // The markup (its table and GUID) a feature made from one keeps.
    virtual void setParent(const std::wstring& table, const std::wstring& guid) = 0;
    // Follows a new outline: the bottom's low and flow points and the volume.
    virtual void onGeometryChanged() = 0;
};

// A bioretention area's editing side: its outline and its seven sizing
// inputs (JSON object of the bioretention panel's keys), kept on the feature.
class IBioretentionModelManip : public IDrainageBasinModelManip {
public:
    using IDrainageBasinModelManip::IDrainageBasinModelManip;
    ~IBioretentionModelManip() override;

    virtual std::string getBioretentionInputs() const = 0;
    virtual void setBioretentionInputs(const std::string& json) = 0;
};

} // namespace kvon::ModelCore::ModelStorage
