#pragma once

// What the navigation bar tells the application. Menu positions are view
// pixels with y up from the bottom-left corner.

#include <vector>

namespace Gyrant {

struct ToolbarItem;

class NavigationBarObserver {
public:
    virtual ~NavigationBarObserver() = default;

    virtual void OnItemClicked(int id) = 0;
    virtual bool OnItemContextMenu(int id, int x, int y) = 0;
    // May change id to the chosen sub-item.
    virtual bool OnFlyoutMenu(int& id, int x, int y) = 0;
    virtual bool OnCustomizeMenu(int x, int y) = 0;
    virtual void OnItemsBuilt() = 0;
    // The chosen item id, 0 for none.
    virtual int OnMoreMenu(int x, int y) = 0;
    virtual void OnMoreButtonVisible(bool visible) = 0;
    // Appends the application's items in place.
    virtual void AddItems(std::vector<ToolbarItem>& items) = 0;
    virtual void OnLayoutChanged(bool byDrag) = 0;
};

} // namespace Gyrant
