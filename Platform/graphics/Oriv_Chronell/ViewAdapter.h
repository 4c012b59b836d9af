#pragma once

// How a timeline reaches the 3-D view it plays in.

namespace kvon {

class ViewAdapter {
public:
    virtual ~ViewAdapter();

    // The timeline changed what the view shows: draw again soon.
    virtual void requestUpdate() = 0;
};

} // namespace kvon
