#pragma once

// A camera move made from the view where it starts and a few settings
// (crane, look around, orbit, pan and zoom, still, track, zoom).

#include <Oriv_Chronell/CanvasItem.h>

namespace kvon {

class SimpleAnimationItem : public CanvasItem {
public:
    // Where the camera ends up: 0 where the move takes it, 1 back at the
    // start, 2 at the next item's start.
    int getTargetCameraPosition() const;
    void setTargetCameraPosition(int position);

protected:
    using CanvasItem::CanvasItem;
};

} // namespace kvon
