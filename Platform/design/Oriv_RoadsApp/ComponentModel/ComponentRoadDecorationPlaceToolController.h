#pragma once

// Lays the draw style's decoration along the road.

#include "ComponentRoadPlaceToolController.h"

namespace kvon::ComponentModel {

class ComponentRoadDecorationPlaceToolController : public ComponentRoadPlaceToolController {
public:
    using ComponentRoadPlaceToolController::ComponentRoadPlaceToolController;

    std::wstring catalogBrowserContentStyle() const { return drawStyle(); }
    void setPlacement(double start, double end, double offset, double size);
    bool onAddDecoration(const std::wstring& undoText, uint64_t& placed);

private:
    double m_start = 0.0;
    double m_end = 0.0;
    double m_offset = 0.0;
    double m_size = 1.0;
};

} // namespace kvon::ComponentModel
