#pragma once

// One drawn wheel: regions laid over a region map whose pixels carry one
// key colour per region. The menu tracks the pointer, picks the current
// region by the colour under it, draws that region's images, tooltip and
// labels and passes input to the region's listener. Pixels have y up from
// the view's bottom left.

#include <GyrantUI/GyrantOriv/Core/AnimationClock.h>
#include <GyrantUI/GyrantOriv/Tillora/MenuRegion.h>

#include <vector>

namespace Gyrant {

class CameraOperations;
class Icon2D;
class PixelIcon2D;
class Renderer;

class TrackMenu {
public:
    TrackMenu();
    // Deletes the region maps; Destroy releases the regions first.
    virtual ~TrackMenu();

    virtual void SetCameraOperations(CameraOperations* operations) { cameraOperations = operations; }
    virtual void SetRenderer(Renderer* renderer_) { renderer = renderer_; }
    virtual bool Create() { return true; }
    virtual bool Destroy();
    virtual void Render();
    virtual void OnMouseMove(int x, int y);
    virtual void OnMouseDown(int x, int y);
    virtual void OnMouseUp(int x, int y);
    virtual void OnKeyDown(int code);
    virtual void OnKeyUp(int code);
    virtual void SetViewSize(int width, int height);
    virtual void SetPosition(int x, int y);
    virtual bool OpenMenu();
    virtual bool AddRegion(const MenuRegion& region);
    virtual bool SetDefaultRegion(const MenuRegion& region);
    virtual bool SetRegionMap(TextureID texture);
    virtual bool SetAlternateRegionMap(TextureID texture);
    virtual void UseAlternateRegionMap(bool alternate);
    virtual bool SetMenuID(MenuID id);
    virtual MenuRegion* GetRegion(int index);
    virtual void SetCurrentRegion(const MenuRegion& region);
    virtual MenuRegion* GetCurrentRegion();
    virtual PixelIcon2D* GetRegionMap();
    virtual void SetSize(int width, int height);
    virtual void SetOpacity(float opacity);
    virtual void Draw();
    virtual bool Update();

    void SetVisible(bool visible);
    void LoadResources(bool load);
    void SetInteractive(bool interactive);
    bool HitTest();
    bool UpdatePosition();
    bool UpdateTooltip();
    // Pointers to the owning wheel's flags; null counts as set.
    void SetOptions(const bool* showTooltips, const bool* showMessages, const bool* showToolLabels);
    void SetPositionFixed(bool fixed) { positionFixed = fixed; }
    void SetFrozen(bool frozen_) { frozen = frozen_; }
    void SetRegionLocked(bool locked) { regionLocked = locked; }
    void SetChooserMode(bool chooser) { chooserMode = chooser; }
    void SetChooserImage(Icon2D* image) { chooserImage = image; }
    void SetExplicitSize(bool explicit_) { explicitSize = explicit_; }
    void SetCursor(CursorID cursor_) { cursor = cursor_; }

    CameraOperations* GetCameraOperations() const { return cameraOperations; }
    Renderer* GetRenderer() const { return renderer; }
    int GetViewWidth() const { return viewWidth; }
    int GetViewHeight() const { return viewHeight; }
    bool IsVisible() const { return visible; }
    bool IsPressed() const { return pressed; }
    bool IsShiftDown() const { return shiftDown; }
    bool IsControlDown() const { return controlDown; }
    bool IsInteractive() const { return interactive; }
    bool IsPositionFixed() const { return positionFixed; }
    bool AreResourcesLoaded() const { return resourcesLoaded; }
    bool IsFrozen() const { return frozen; }
    bool IsRegionLocked() const { return regionLocked; }
    double GetPointerX() const { return pointerX; }
    double GetPointerY() const { return pointerY; }
    CursorID GetCursor() const { return cursor; }
    int RegionCount() const { return int(regions.size()); }
    MenuRegion* GetDefaultRegion() { return &defaultRegion; }
    AnimationClock& GetTooltipClock() { return tooltipClock; }
    float GetOpacity() const { return opacity; }

private:
    TrackMenu(const TrackMenu&) = delete;
    TrackMenu& operator=(const TrackMenu&) = delete;

    void RequestUpdateIfVisible();
    void SizeMap(PixelIcon2D* map);
    // The colour of the active map under a point; false on a transparent
    // pixel or outside the map.
    bool Sample(const Vector2& point, Vector3& colour) const;
    // The point of the wheel that should lie under the pointer.
    Vector2 RimPoint(const Vector2& pointer) const;
    void MoveImagesToMap();
    void LoadRegion(MenuRegion& region, bool load);
    void ReleaseRegion(MenuRegion& region);
    bool ShowsFlag(const bool* flag) const { return !flag || *flag; }

    PixelIcon2D* regionMap = nullptr;
    PixelIcon2D* regionMapA = nullptr;
    PixelIcon2D* regionMapB = nullptr;
    std::vector<MenuRegion> regions;
    MenuRegion currentRegion;
    MenuRegion defaultRegion;
    MenuID menuId = MenuID(0);
    bool interactive = true;
    int viewWidth = 0;
    int viewHeight = 0;
    int pointerX = 0;
    int pointerY = 0;
    int pressOffsetX = 0;
    int pressOffsetY = 0;
    bool pressed = false;
    bool shiftDown = false;
    bool controlDown = false;
    bool visible = false;
    bool resourcesLoaded = false;
    bool positionFixed = false;
    bool openingMenu = false;
    bool frozen = false;
    bool regionLocked = false;
    bool chooserMode = false;
    Icon2D* chooserImage = nullptr;
    int width = 128;
    int height = 128;
    float opacity = 1.0f;
    CameraOperations* cameraOperations = nullptr;
    Renderer* renderer = nullptr;
    AnimationClock tooltipClock;
    bool explicitSize = true;
    CursorID cursor = CursorArrow;
    const bool* showTooltips = nullptr;
    const bool* showMessages = nullptr;
    const bool* showToolLabels = nullptr;
};

} // namespace Gyrant
