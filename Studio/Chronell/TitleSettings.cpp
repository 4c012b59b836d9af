#include "TitleSettings.h"

#include <Oriv_Chronell/StoryboardItem.h>

namespace kvon {

TitleSettings::TitleSettings(TimelineView* view, QWidget* parent, Qt::WindowFlags flags)
    : CaptionSettings(StoryboardItem::Title, view, parent, flags)
{
}

TitleSettings::~TitleSettings() = default;

} // namespace kvon
