#pragma once

// The editing side of a drainage pipeline: setters change the pending
// values (read back at once through the info); commit writes them to the
// row as one feature update. Undo steps are the caller's.

#include <Oriv_ModelCore/IFeatureUpdate.h>
#include <Oriv_ModelCore/ModelWater/IDrainagePipelineModelInfo.h>

namespace kvon::ModelCore::ModelWater {

class IDrainagePipelineModelManip : public IDrainagePipelineModelInfo, public IFeatureUpdate {
public:
    using IDrainagePipelineModelInfo::IDrainagePipelineModelInfo;
    ~IDrainagePipelineModelManip() override;

    IFeatureUpdate* getFeatureUpdate() override { return this; }

    virtual void setStyleName(const std::wstring& style) = 0;
    virtual void setMaterial(const std::wstring& material) = 0;
    virtual void setSize(const Vec2d& size) = 0;
    virtual void setStartInvert(double elevation) = 0;
    virtual void setEndInvert(double elevation) = 0;
};

} // namespace kvon::ModelCore::ModelWater
