#pragma once

// How a timeline reaches the 3-D view it plays in.

#include <Oriv_Chronell/TimelineFrame.h>

#include <memory>

namespace kvon {

class IImage;

class ViewAdapter {
public:
    virtual ~ViewAdapter();

    // The view's camera (by default: the world's axes at the origin,
    // looking along y).
    virtual TimelineViewInfo getCurrentView();
    // Moves the view's camera; by default nothing.
    virtual void setCurrentView(const TimelineCamera& camera);
    // The scene seen from the camera in a width x height picture; by default
    // none.
    virtual std::shared_ptr<IImage> createSceneThumbnail(const TimelineCamera& camera, int width, int height);
    // The timeline changed what the view shows: draw again soon.
    virtual void requestUpdate() = 0;
};

} // namespace kvon
