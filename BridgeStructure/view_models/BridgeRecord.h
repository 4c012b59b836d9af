#pragma once

// One way for every edit of a bridge's part (its panels, its slice grips
// and menu entries) to keep the extension database right: the bridge takes
// a new record GUID in the edit's undo step, so what is stored for the old
// state stays with it (an undo goes back to it), and the values of the new
// state are stored under the new record. Rows of older records are never
// removed while the model is edited: an undo may go back to any of them.

#include <cstdint>

namespace kvon {
namespace ModelCore {
class IBridgeModel;
class IBridgeModelComponent;
} // namespace ModelCore

namespace BridgeViewModels {

// After the part's change is committed, in the same undo step. False for a
// part of no bridge or a bridge that keeps no record.
bool renewBridgeRecord(const ModelCore::IBridgeModelComponent& part);
// The parts' dimensions and each slice's values and place under the
// bridge's current record, unless they are stored already; generated in the
// background, stored when the main thread's events are next handled.
bool storeBridgeRecord(int64_t modelContext, const ModelCore::IBridgeModel& bridge);
// Both, for an edit whose values are all written when it is committed.
bool renewAndStoreBridgeRecord(int64_t modelContext, const ModelCore::IBridgeModelComponent& part);

} // namespace BridgeViewModels
} // namespace kvon
