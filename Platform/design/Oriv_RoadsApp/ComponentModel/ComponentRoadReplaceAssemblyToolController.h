#pragma once

// Replaces the road's assembly between two stations with the draw style.

#include "RoadSubSelectionController.h"

namespace kvon::ComponentModel {

class ComponentRoadReplaceAssemblyToolController : public RoadSubSelectionController {
public:
    using RoadSubSelectionController::RoadSubSelectionController;

    void setRange(double start, double end);
    bool onReplaceAssembly(const std::wstring& undoText);

private:
    double m_start = 0.0;
    double m_end = 0.0;
};

} // namespace kvon::ComponentModel
