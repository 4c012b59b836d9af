#pragma once

// What a drawn toolbar tells its observers. Items are passed by reference
// into the toolbar's list; a true result means the observer handled it.

namespace Gyrant {

struct ToolbarItem;

class ToolbarObserver {
public:
    virtual ~ToolbarObserver() = default;

    virtual void OnItemClicked(ToolbarItem& item) = 0;
    virtual bool OnItemPressed(ToolbarItem& item) = 0;
    virtual void OnItemHoverEnter(ToolbarItem& item) = 0;
    virtual void OnItemHoverLeave(ToolbarItem& item) = 0;
    virtual bool OnFlyoutPressed(ToolbarItem& item) = 0;
    virtual bool OnItemContextMenu(ToolbarItem& item) = 0;
    virtual void OnItemOverflowChanged(ToolbarItem& item) = 0;
    virtual void OnDockSideChanged() = 0;
    virtual void OnMoved() = 0;
};

} // namespace Gyrant
