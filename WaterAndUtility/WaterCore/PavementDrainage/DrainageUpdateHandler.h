#pragma once

// The feature updater's handler for drainage (context 4): a road whose
// design was just created asks the water service for its network, and a
// road with a network has it laid again when its design is updated. Both
// run inside the road's commit on the main thread, so the network is
// written, and undone, with the road's own step.

#include <Oriv_FeatureUpdater/FeatureUpdateHandler.h>

namespace kvon {

class DrainageUpdateHandler : public FeatureUpdate::FeatureUpdateHandler {
public:
    static constexpr FeatureUpdate::HandlerContext Context{4};

    void HandleBeginFeatureCreate(const Dom& change, Dom& update) override;
    void HandleEndFeatureCreate(const Dom& change, Dom& update) override;
    void HandleBeginFeatureUpdate(const Dom& change, Dom& update) override;
    void HandleEndFeatureUpdate(const Dom& change, Dom& update) override;
    void HandleEndPrimitiveFlushForCreate(const Dom& change, Dom& update) override;
    void HandleEndPrimitiveFlushForUpdate(const Dom& change, Dom& update) override;

protected:
    virtual void HandleRoadCreated(const Dom& change, Dom& update);
    virtual void HandleRoadUpdated(const Dom& change, Dom& update);
};

} // namespace kvon
