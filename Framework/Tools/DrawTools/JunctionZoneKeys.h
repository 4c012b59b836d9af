#pragma once

// Keys in a junction zone: the selected grip sees them first; Escape then
// deselects it (handled), Return or Enter that the grip did not take
// deselects it (not handled).

#include <functional>

namespace kvon {

class GripGizmo;

bool JunctionZoneKeyTest(int key, GripGizmo* selected, const std::function<void()>& deselect);

} // namespace kvon
