#pragma once

// After a road is created or updated, the extension service brings the
// volumes of the bridges the bridge handler listed ("updatedBridgeIds" of
// the same event) up to date.

#include "RoadUpdateHandler.h"

namespace kvon {

class BridgeVolumeUpdateHandler : public RoadUpdateHandler {
protected:
    void onRoadCreated(const Dom& change, Dom& update) override;
    void onRoadUpdated(const Dom& change, Dom& update) override;

private:
    void updateVolumes(const Dom& change, const Dom& update);
};

} // namespace kvon
