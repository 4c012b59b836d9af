#pragma once

// Deletes the sub-selected decoration.

#include "ComponentRoadEditToolController.h"

namespace kvon::ComponentModel {

class ComponentRoadDecorationEditToolController : public ComponentRoadEditToolController {
public:
    using ComponentRoadEditToolController::ComponentRoadEditToolController;

    bool onDeleteSelectedDecoration(const std::wstring& undoText);
};

} // namespace kvon::ComponentModel
