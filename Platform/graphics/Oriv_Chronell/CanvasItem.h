#pragma once

// An item that leads into the next one with a transition drawn over the
// canvas (a cut, a fade or a dissolve).

#include <Oriv_Chronell/StoryboardItem.h>

namespace kvon {

class CanvasItem : public StoryboardItem {
public:
    // 0 none, 1 fade, 2 dissolve.
    int getTransitionType() const;
    void setTransitionType(int type);
    // Seconds; negative or not finite: 0.
    double getTransitionDuration() const;
    void setTransitionDuration(double seconds);

protected:
    using StoryboardItem::StoryboardItem;
};

} // namespace kvon
