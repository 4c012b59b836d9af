/*
 * Clears a frame, and tells from the first switches alone whether any part is present.
 */
#include "TimelineFrame.h"

namespace kvon {

void TimelineFrame::reset()
{
    *this = TimelineFrame();
}

bool TimelineFrame::operationsAvailable() const
{
    return cameraSwitch[0] || fadeSwitch[0] || textSwitch[0] || sunSwitch[0] || skySwitch[0];
}

} // namespace kvon
