#pragma once

// Edits the sub-selected decoration: its start and end stations (range
// grips 2 and 3, held back until committed) and its deletion.

#include "ComponentRoadEditToolController.h"

namespace kvon::ComponentModel {

class ComponentRoadDecorationEditToolController : public ComponentRoadEditToolController {
public:
    using ComponentRoadEditToolController::ComponentRoadEditToolController;

    bool onDeleteSelectedDecoration(const std::wstring& undoText);
    // A decoration of the road is sub-selected.
    bool hasSubSelectedComponent() const override;
    // A grip's end of the decoration: inside the road and at least the
    // shortest piece from the other end.
    bool getCorrectedStation(int gizmoId, double& station) const override;
    // The grip's station becomes the decoration's end (pending until
    // onCommitSubSelectionEdit); false when it changes nothing.
    bool lockCorrectedLocation(int gizmoId, double station);
    bool lockCorrectedStation(int gizmoId, double station) override { return lockCorrectedLocation(gizmoId, station); }

protected:
    bool range(double& start, double& end, double& in, double& out) const override;
};

} // namespace kvon::ComponentModel
