#include "StillMotionSettings.h"

namespace kvon {

StillMotionSettings::StillMotionSettings(TimelineView* view, QWidget* parent, Qt::WindowFlags flags)
    : CameraMoveSettings(StoryboardItem::StillMotion, view, parent, flags)
{
    // Holding still, the camera is where it started when the item ends.
    addMoveRows(false);
}

StillMotionSettings::~StillMotionSettings() = default;

} // namespace kvon
