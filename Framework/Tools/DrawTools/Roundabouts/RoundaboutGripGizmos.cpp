/*
 * Clears the preview of a grip when it is a roundabout grip; other grips are left alone.
 */
#include "RoundaboutGripGizmos.h"

#include <Framework/Tools/DrawTools/Roundabouts/RoundaboutGripGizmoBase.h>

namespace kvon {

void RoundaboutGripGizmos::clearPreview(GripGizmo* item) const
{
    if (auto* grip = dynamic_cast<RoundaboutGripGizmoBase*>(item))
        grip->ClearPreviewGizmo();
}

} // namespace kvon
