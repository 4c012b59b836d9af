#include "StoryboardEditStep.h"

#include <Oriv_Chronell/TimelineModelQt.h>

namespace kvon {

void StoryboardEditStep::edited(TimelineModelQt* model, const TimelineID& storyboardId, bool finished)
{
    if (!model || storyboardId.empty())
        return;
    if (isPending() && (model != m_model || storyboardId != m_storyboardId))
        finish();
    m_model = model;
    m_storyboardId = storyboardId;
    if (finished)
        finish();
}

void StoryboardEditStep::finish()
{
    if (!isPending())
        return;
    const TimelineID id = m_storyboardId;
    m_storyboardId.clear();
    if (m_model)
        m_model->undoCheckpoint(m_text, id);
}

} // namespace kvon
