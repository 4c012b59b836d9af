/*
 * Callback interface for wheel, region, key and first-contact events: an implementer must handle
 * the wheel being shown and closed, while the other calls do nothing unless overridden.
 */
#pragma once

#include <GyrantUI/GyrantOriv/Tillora/MenuRegion.h>

namespace Gyrant {

// Told what the navigation wheel does; not owned by it.
class TilloraObserver {
public:
    virtual ~TilloraObserver() = default;
    virtual void OnWheelShown(int type) = 0;
    virtual void OnWheelClosed() = 0;
    virtual void OnRegionClicked(RegionType) {}
    virtual void OnRegionDragStarted(RegionType) {}
    virtual void OnRegionDragEnded() {}
    virtual void OnKeyDown(int) {}
    virtual void OnKeyUp(int) {}
    virtual void OnFirstContactChoice(int) {}
    virtual void OnFirstContactClosed() {}
    virtual void OnFirstContactExpanded() {}
    virtual void OnFirstContactCollapsed() {}
};

} // namespace Gyrant
