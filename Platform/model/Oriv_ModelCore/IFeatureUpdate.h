#pragma once

// The update side of a feature: what a feature offers to write its pending
// changes back to the model. A feature hands it out (IFeature::getFeatureUpdate)
// and it lives as long as that feature.

namespace kvon::ModelCore {

class IFeatureUpdate {
public:
    virtual ~IFeatureUpdate();

    // Writes the feature's pending state to the model; true when that
    // changed something.
    virtual bool commit() = 0;
};

} // namespace kvon::ModelCore
