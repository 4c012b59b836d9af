#pragma once

// The profile a featurizer of drawn geometry can be given: it readies the
// geometry's heights before a commit writes it and hands out the profile's
// manipulator. The draw tools give none: their heights come from the terrain.

#include <memory>

namespace kvon {

class IDesignGeometryDef;

namespace ModelCore {
class IProfileGeomManip;
}

class IDesignGeometryFeaturizerProfile {
public:
    IDesignGeometryFeaturizerProfile() = default;
    IDesignGeometryFeaturizerProfile(const IDesignGeometryFeaturizerProfile&) {}
    IDesignGeometryFeaturizerProfile& operator=(const IDesignGeometryFeaturizerProfile&) { return *this; }
    virtual ~IDesignGeometryFeaturizerProfile() = default;

    // Before anything of the commit is written.
    virtual void prepareCommit(IDesignGeometryDef* geometry) = 0;
    virtual std::shared_ptr<ModelCore::IProfileGeomManip> getProfileManip() = 0;
};

} // namespace kvon
