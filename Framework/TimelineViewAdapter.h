#pragma once

// Connects a document's storyboard timeline to the 3-D view it plays in.
// Playback (camera, captions, fades) grows with the view's render loop; here
// the adapter binds the timeline and asks the view to draw again.
//
// Main thread only.

#include <Oriv_Chronell/ViewAdapter.h>

#include <QPointer>

namespace kvon {

class BrivoView;
class TimelineModelQt;

class TimelineViewAdapter : public ViewAdapter {
public:
    // The view is not owned; the adapter notices when it is gone.
    explicit TimelineViewAdapter(BrivoView* view);
    ~TimelineViewAdapter() override;

    // Binds the timeline (null unbinds).
    void setModel(TimelineModelQt* timeline);
    TimelineModelQt* getModel() const;
    BrivoView* view() const;
    // Whether the timeline drove the camera in the last frame.
    bool inAnimation() const;

    void requestUpdate() override;

private:
    QPointer<BrivoView> m_view;
    TimelineModelQt* m_model = nullptr;
    bool m_cameraDriven = false;
};

} // namespace kvon
