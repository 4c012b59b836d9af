#include "CameraPathSettings.h"

#include <Oriv_Chronell/CameraPathAnimation.h>
#include <Oriv_Chronell/TimelineModelQt.h>

namespace kvon {

CameraPathSettings::CameraPathSettings(TimelineView* view, QWidget* parent, Qt::WindowFlags flags)
    : StoryboardItemSettings(StoryboardItem::CameraPath, view, parent, flags)
{
}

CameraPathSettings::~CameraPathSettings() = default;

void CameraPathSettings::setCurrentItem(const TimelineID& itemId, TimelineModelQt* model)
{
    if (itemId != currentItemId())
        m_keyframeId.clear();
    StoryboardItemSettings::setCurrentItem(itemId, model);
}

void CameraPathSettings::setCurrentKeyframe(const TimelineID& keyframeId)
{
    StoryboardQt* board = currentModel() ? currentModel()->currentStoryboard() : nullptr;
    auto* path = board ? dynamic_cast<CameraPathAnimation*>(board->getItem(currentItemId())) : nullptr;
    // A keyframe of another path is not this editor's to show.
    m_keyframeId = path && path->getKeyframe(keyframeId) ? keyframeId : TimelineID();
}

} // namespace kvon
