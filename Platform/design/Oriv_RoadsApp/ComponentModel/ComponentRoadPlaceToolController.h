#pragma once

// Inserts the draw style's component at a seam of the road's assembly over
// a station range (by default the zone under the picked point).

#include "RoadSubSelectionController.h"

namespace kvon::ComponentModel {

class ComponentRoadPlaceToolController : public RoadSubSelectionController {
public:
    using RoadSubSelectionController::RoadSubSelectionController;

    // Picks the seam at position `seam` of the section under `station`;
    // false when the station is off the road.
    bool onSelectComponentSeam(size_t seam, double station);
    bool isSeamSelected() const { return m_seamSelected; }
    size_t seam() const { return m_seam; }
    // The range grips' stations.
    bool getStartEndGripPoint(double& start, double& end) const;
    void setRange(double start, double end);
    // Inserts the component; `inserted` gets its id.
    bool onAddComponentBySelectedRange(const std::wstring& undoText, uint64_t& inserted);

private:
    bool m_seamSelected = false;
    size_t m_seam = 0;
    double m_start = 0.0;
    double m_end = 0.0;
};

} // namespace kvon::ComponentModel
