#pragma once

// The navigation bar of a 3-D view: a drawn toolbar with the cube item,
// the close, customise and grip buttons, the wheel flyout, the
// application's items (added by the observers) and the more button. It
// turns toolbar events into bar events for its observers and keeps the
// bar's location and visibility across the toolbar's lifetime.
//
// The view manager sets the camera operations and the renderer (neither
// owned) before Create and drives the bar from then on. Main thread only.

#include <GyrantUI/GyrantOriv/Core/CameraParameters.h>

#include <cstdint>
#include <set>
#include <string>

namespace Gyrant {

class CameraOperations;
class NavigationBarObserver;
class NavigationBarToolbarObserver;
class Renderer;
class Toolbar;
struct ToolbarItem;

class NavigationBar {
public:
    // The bar's own item ids; the application's take 13 to 42.
    enum ItemId : int {
        CloseItem = 1,
        CustomizeItem = 2,
        GripItem = 3,
        MoreItem = 4,
        NadrixItem = 5,
        WheelFlyoutItem = 6,
        FirstSeparator = 43,
        LastSeparator = 44,
    };
    // 0 linked to the cube, else the toolbar's dock side plus one.
    enum Location : int32_t { LinkedToNadrix = 0, LeftSide = 1, TopSide = 2, RightSide = 3, BottomSide = 4 };

    NavigationBar();
    // Frees the observer set, not the toolbar (see Destroy).
    virtual ~NavigationBar();

    virtual void SetViewportSize(int width, int height);
    virtual void SetNadrixVisible(bool shown);
    virtual void SetLinkedToNadrix(bool linked);
    virtual void SetCurrentWheel(int wheelType);
    virtual bool Create();
    virtual bool Destroy();
    virtual void Draw();
    virtual bool OnMouseMove(int x, int y);
    virtual bool OnLeftButtonDown(int x, int y);
    virtual bool OnLeftButtonUp(int x, int y);
    virtual bool OnRightButtonDown(int x, int y);
    virtual bool OnRightButtonUp(int x, int y);
    virtual bool SelectItem(int id);
    virtual bool HasItem(int id);
    virtual bool SetItemEnabled(int id, bool enabled);
    virtual bool IsItemEnabled(int id);
    virtual bool SetItemHidden(int id, bool hidden);
    virtual bool IsItemHidden(int id);
    virtual bool SetItemChecked(int id, bool checked);
    virtual bool IsItemChecked(int id);
    virtual Toolbar* CreateToolbar();
    virtual void BuildItems();
    virtual void AddApplicationItems();
    virtual void HandleItemClicked(ToolbarItem& item);
    virtual bool HandleItemPressed(ToolbarItem& item);
    virtual bool HandleFlyoutPressed(ToolbarItem& item);
    virtual bool HandleItemContextMenu(ToolbarItem& item);
    virtual void HandleItemOverflowChanged(ToolbarItem& item);
    virtual void NotifyItemsBuilt();
    virtual void NotifyAddItems();
    virtual void NotifyLayoutChanged(bool byDrag);

    void SetCameraOperations(CameraOperations* operations) { m_operations = operations; }
    void SetRenderer(Renderer* renderer) { m_renderer = renderer; }
    // The toolbar while created, else null; owned by the bar.
    Toolbar* GetToolbar() const { return m_toolbar; }

    bool AddObserver(NavigationBarObserver* observer);
    void RemoveObserver(NavigationBarObserver* observer);

    void SetLocation(int location, const Vector2& offset);
    int GetLocation();
    Vector2 GetLocationOffset();
    void SetVisible(bool visible);
    bool IsVisible() const;
    bool IsItemOverflowed(int id);
    std::wstring GetTooltipText() const;
    bool IsItemPressed() const;
    bool IsMouseOverBar() const;
    bool IsMouseInHoverZone() const;
    bool ContainsPoint(int x, int y);

private:
    void UpdateFirstSeparator();
    void RequestRedraw();

    CameraOperations* m_operations = nullptr;
    Renderer* m_renderer = nullptr;
    Toolbar* m_toolbar = nullptr;
    NavigationBarToolbarObserver* m_toolbarObserver = nullptr;
    int32_t m_location = LinkedToNadrix;
    Vector2 m_locationOffset;
    bool m_visible = true;
    bool m_nadrixShown = false;
    bool m_nadrixItemHidden = false;
    int32_t m_currentWheel = 8;
    std::wstring m_emptyText;
    std::set<NavigationBarObserver*> m_observers;
};

} // namespace Gyrant
