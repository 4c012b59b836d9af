#pragma once

// The manual-style row of a road that is not a component road being drawn:
// the model's style chooser for roads; a cancelled choice changes nothing.

#include "RoadLinkImageCallbacksBase.h"

namespace kvon {

class RoadStyleLinkImageCallbacks : public RoadLinkImageCallbacksBase {
public:
    RoadStyleLinkImageCallbacks() = default;
    ~RoadStyleLinkImageCallbacks() override;

    void openPicker(const std::shared_ptr<Platform::Properties::Property>& value) override;
};

} // namespace kvon
