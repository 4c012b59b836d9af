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
    // The catalogue part it now is, for a pipe of `connectionSize` metres,
    // with that part's headwall and wingwall measures (metres, degrees).
    struct Part {
        std::wstring family, sizeId;
        int partType = 0;
        double connectionSize = 0.0, rotation = 0.0;
        double headwallHeight = 0.0, headwallWidth = 0.0, headwallThickness = 0.0, wingwallLength = 0.0,
               flareAngle = 0.0;
    };
    virtual void setPart(const Part& part) = 0;
};

} // namespace kvon::ModelCore::ModelWater
