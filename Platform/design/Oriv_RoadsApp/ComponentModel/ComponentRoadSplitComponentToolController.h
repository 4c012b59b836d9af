#pragma once

// Splits the sub-selected component at a station.

#include "RoadSubSelectionController.h"

namespace kvon::ComponentModel {

class ComponentRoadSplitComponentToolController : public RoadSubSelectionController {
public:
    using RoadSubSelectionController::RoadSubSelectionController;

    void setCurrentLocation(double station) { m_station = station; }
    double currentLocation() const { return m_station; }
    virtual bool onSplitSelectedComponentAtCurrentLocation(const std::wstring& undoText);

private:
    double m_station = 0.0;
};

} // namespace kvon::ComponentModel
