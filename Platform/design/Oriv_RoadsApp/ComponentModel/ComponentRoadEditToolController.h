#pragma once

// Deletes, flips or replaces the sub-selected component.

#include "RoadSubSelectionController.h"

namespace kvon::ComponentModel {

class ComponentRoadEditToolController : public RoadSubSelectionController {
public:
    using RoadSubSelectionController::RoadSubSelectionController;

    bool onDeleteSelectedComponent(const std::wstring& undoText);
    bool onFlipSelectedComponent(const std::wstring& undoText);
    // Replaces its definition with the draw style.
    bool onReplaceSelectedComponent(const std::wstring& undoText);
    bool isSelectedComponentFlippable() const;
    // Splits the road's assembly (its zone) at the clicked station.
    bool onSplitRoadAssemblyAtClickPos(double station, const std::wstring& undoText);
};

} // namespace kvon::ComponentModel
