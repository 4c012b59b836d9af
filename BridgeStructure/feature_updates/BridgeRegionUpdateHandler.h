#pragma once

// After a road is created, the clearance envelopes shown are refreshed
// (with no bridges: a new road carries none yet).

#include "RoadUpdateHandler.h"

namespace kvon {

class BridgeRegionUpdateHandler : public RoadUpdateHandler {
protected:
    void onRoadCreated(const Dom& change, Dom& update) override;
    void onRoadUpdated(const Dom& change, Dom& update) override;
};

} // namespace kvon
