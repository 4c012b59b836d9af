#pragma once

// Stores a vertical edit made on the active road model from a 2-D view.
// The road's design-geometry edit gizmo stores it when the edit is
// announced; without one nothing would, so the road stores itself here as
// one undo step.

namespace kvon {

class KvonDocument;

namespace ModelCore {
class IRoadModel;
}

// False when the road's gizmo will store the edit or the road could not
// store it (logged).
bool StoreRoadVerticalEdit(ModelCore::IRoadModel& road, KvonDocument* document);

} // namespace kvon
