#pragma once

// The editing side of a drainage end structure; commit writes the pending
// values to the row as one feature update. Undo steps are the caller's.

#include <Oriv_ModelCore/IFeatureUpdate.h>
#include <Oriv_ModelCore/ModelWater/IDrainageEndStructureModelInfo.h>

#include <string>

namespace kvon::ModelCore::ModelWater {

class IDrainageEndStructureModelManip : public IDrainageEndStructureModelInfo, public IFeatureUpdate {
public:
    using IDrainageEndStructureModelInfo::IDrainageEndStructureModelInfo;
    ~IDrainageEndStructureModelManip() override;

    IFeatureUpdate* getFeatureUpdate() override { return this; }

    virtual void setInsertionPoint(const Vec3d& point) = 0;
    // The catalogue part it now is.
    virtual void setPart(const Part& part) = 0;
    virtual void setUtilityType(int type) = 0;
    virtual void setNetworkName(const std::wstring& name) = 0;
};

} // namespace kvon::ModelCore::ModelWater
