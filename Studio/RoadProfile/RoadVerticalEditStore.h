#pragma once

// Stores a vertical edit made on the active road model from a 2-D view, as
// one undo step. The road model holds the edit; an edit gizmo up on the
// same road holds its own copy read before it, so the edit tool then
// records the step and remakes its gizmos from the stored road (and
// redraws it) instead of letting that copy be stored later.

namespace kvon {

class KvonDocument;

namespace ModelCore {
class IRoadModel;
}

// False when the road could not store the edit (logged).
bool StoreRoadVerticalEdit(ModelCore::IRoadModel& road, KvonDocument* document);

} // namespace kvon
