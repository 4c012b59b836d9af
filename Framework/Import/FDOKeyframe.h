#pragma once

// One camera keyframe read from a point feature: the storyboard library's
// point keyframe, so the list is handed over as it is read. Every field
// starts at zero, so one whose expression gives no value stays zero.

#include <Oriv_Chronell/CameraPathKeyframes.h>

namespace kvon {

using FDOKeyframe = PointKeyframe;

} // namespace kvon
