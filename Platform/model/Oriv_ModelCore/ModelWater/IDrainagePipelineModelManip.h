#pragma once

// The editing side of a drainage pipeline: setters change the pending
// values (read back at once through the info); commit writes them to the
// row as one feature update. Undo steps are the caller's.

#include <Oriv_ModelCore/IFeatureUpdate.h>
#include <Oriv_ModelCore/ModelWater/IDrainagePipelineModelInfo.h>

#include <optional>

namespace kvon::ModelCore::ModelWater {

class IDrainagePipelineModelManip : public IDrainagePipelineModelInfo, public IFeatureUpdate {
public:
    using IDrainagePipelineModelInfo::IDrainagePipelineModelInfo;
    ~IDrainagePipelineModelManip() override;

    IFeatureUpdate* getFeatureUpdate() override { return this; }

    virtual void setStyleName(const std::wstring& style) = 0;
    virtual void setMaterial(const std::wstring& material) = 0;
    virtual void setSize(const Vec2d& size) = 0;
    virtual void setPipeType(PipelineType type) = 0;
    virtual void setUtilityType(int type) = 0;
    virtual void setNetworkName(const std::wstring& name) = 0;
    // The line from start to end (z the inverts).
    virtual void setPoints(const Vec3d& start, const Vec3d& end) = 0;
    virtual void setStartInvert(double elevation) = 0;
    virtual void setEndInvert(double elevation) = 0;
    // Moves the last point, in plan too: an outfall pipe resized onto its
    // side slope ends farther out. `invert` is (x, y, invert elevation).
    virtual void setEndPoint(const Vec3d& invert) = 0;
    // Splits the pipeline where a structure lands on it: the point's plan
    // foot on the line, at the line's height there. The rest from the foot
    // on is written now as a new row of the class (its other values copied);
    // this pipeline keeps its id and ends at the foot once committed. No
    // value for a foot within 0.01 of an end, more than 1.0 off the line, or
    // a row that cannot be written.
    virtual std::optional<ClassFeatureID> splitAtPoint(const Vec3d& point) = 0;
};

} // namespace kvon::ModelCore::ModelWater
