#pragma once

// Splits the sub-selected decoration at a station.

#include "ComponentRoadSplitComponentToolController.h"

namespace kvon::ComponentModel {

class ComponentRoadDecorationSplitToolController : public ComponentRoadSplitComponentToolController {
public:
    using ComponentRoadSplitComponentToolController::ComponentRoadSplitComponentToolController;

    bool onSplitSelectedComponentAtCurrentLocation(const std::wstring& undoText) override;
};

} // namespace kvon::ComponentModel
