#pragma once

// A bridge, and the parts it is made of, as the model core holds them. A
// bridge stands on a host road.

#include <Oriv_ModelCore/IFeature.h>
#include <Oriv_ModelCore/IRoadModel.h>

#include <memory>

namespace kvon::ModelCore {

class IBridgeModel : public IFeature {
public:
    using IFeature::IFeature;
    ~IBridgeModel() override;

    FeatureType featureType() const override; // FeatureType_Bridge

    // The road the bridge carries; null when it has none.
    virtual std::shared_ptr<IRoadModel> hostRoadModel() const = 0;
};

// A part of a bridge (pier, deck, girder, ...).
class IBridgeModelComponent : public IFeature {
public:
    using IFeature::IFeature;
    ~IBridgeModelComponent() override;

    // The bridge the part belongs to; null when it is gone.
    virtual std::shared_ptr<IBridgeModel> bridgeModel() const = 0;
};

} // namespace kvon::ModelCore
