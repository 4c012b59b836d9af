#pragma once

// One undo step for an edit of a storyboard made in a panel: a field being
// typed or stepped changes the storyboard at once and is recorded once it
// is finished, so stepping a value does not make a step per click.

#include <Oriv_Chronell/Storyboard.h>

#include <QPointer>

namespace kvon {

class TimelineModelQt;

class StoryboardEditStep {
public:
    explicit StoryboardEditStep(const wchar_t* text) : m_text(text) {}

    // The storyboard changed: recorded now when finished, else by finish().
    void edited(TimelineModelQt* model, const TimelineID& storyboardId, bool finished);
    // Records the edit left open, if any.
    void finish();
    bool isPending() const { return !m_storyboardId.empty(); }

private:
    const wchar_t* m_text;
    QPointer<TimelineModelQt> m_model;
    TimelineID m_storyboardId;
};

} // namespace kvon
