#pragma once

// The update side of a design road: a feature update that can also take the
// whole road out of the model. Callers get it by a dynamic cast of the road
// model's IFeatureUpdate.

#include <Oriv_ModelCore/IFeatureUpdate.h>

namespace kvon::ModelCore {

class IRoadUpdate : public IFeatureUpdate {
public:
    ~IRoadUpdate() override;

    // Removes the road (its definition and the features made from it) from
    // the model; false when it could not be removed.
    virtual bool remove() = 0;
};

} // namespace kvon::ModelCore
