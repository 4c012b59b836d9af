#pragma once

// What the bridge library's handlers share: begin events reset the handler,
// end events of a component road's design record (class type 52) run
// onRoadCreated or onRoadUpdated, any other feature is ignored.

#include <Oriv_FeatureUpdater/FeatureUpdateHandler.h>

#include <cstdint>
#include <memory>

namespace kvon {

namespace ModelCore {
class IRoadModel;
}

class RoadUpdateHandler : public FeatureUpdate::FeatureUpdateHandler {
public:
    void HandleBeginFeatureCreate(const Dom& change, Dom& update) override;
    void HandleEndFeatureCreate(const Dom& change, Dom& update) override;
    void HandleBeginFeatureUpdate(const Dom& change, Dom& update) override;
    void HandleEndFeatureUpdate(const Dom& change, Dom& update) override;

protected:
    virtual void onRoadCreated(const Dom& change, Dom& update) = 0;
    virtual void onRoadUpdated(const Dom& change, Dom& update) = 0;

    // The model's cache context; 0 without a model.
    int64_t context() const;
    // The changed road as the cache holds it; null when it is not a road.
    std::shared_ptr<ModelCore::IRoadModel> changedRoad(const Dom& change, int64_t context) const;
};

} // namespace kvon
