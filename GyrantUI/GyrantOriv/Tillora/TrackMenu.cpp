/*
 * Runs one wheel: it follows the pointer, finds the wedge under it by the colour of an undrawn
 * region map, and passes input to that wedge's listener. Mouse moves and Render both go through
 * Update, which moves the map, hit tests and then times the tooltip. The chosen region is held as
 * currentRegion, a shallow copy that shares its pointers with the region list and never owns them.
 * A region map must be set before regions are added, and Destroy should run while the renderer
 * still exists so that textures are released.
 */
#include "TrackMenu.h"

#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/PixelIcon2D.h>
#include <GyrantUI/GyrantOriv/Core/RenderIcon.h>
#include <GyrantUI/GyrantOriv/Core/Renderer.h>
#include <GyrantUI/GyrantOriv/Core/ResourceIcon2D.h>
#include <GyrantUI/GyrantOriv/Tillora/RegionIcons.h>
#include <GyrantUI/GyrantOriv/Tillora/RegionListener.h>

#include <algorithm>
#include <cmath>

namespace Gyrant {

namespace {

// Key colours match within this RGB distance.
constexpr double keyTolerance = 0.14;

bool keysMatch(const Vector3& a, const Vector3& b)
{
    return (a - b).Length() <= keyTolerance;
}

void sizeIcon(Icon2D* icon, double width, double height)
{
    if (icon)
        icon->SetSize(width, height);
}

void placeIcon(Icon2D* icon, const Vector2& centre)
{
    if (icon)
        icon->SetPosition(centre);
}

void setIconOpacity(Icon2D* icon, double opacity)
{
    if (icon)
        icon->SetOpacity(opacity);
}

// The hidden wheel's wrap of the pointer into the view.
int wrapHiddenPointer(int value, int size)
{
    // The % operator keeps the sign of its left side. In a view 800 wide, -5 becomes 795, 805
    // becomes 5 and 0 becomes 800. The size must not be 0.
    return value < 1 ? size + value % size : value % size;
}

// The tool label's wrap: only values beyond the view move.
int wrapToolLabel(int value, int size)
{
    // In a view 800 wide, -10 becomes 790 and 810 becomes 10, while 0 and 800 themselves stay put.
    if (value < 0)
        return size + value % size;
    if (value > size)
        return value % size;
    return value;
}

} // namespace

TrackMenu::TrackMenu() = default;

TrackMenu::~TrackMenu()
{
    // What Destroy did not release; the renderer may be gone by now.
    for (MenuRegion& region : regions)
        ReleaseRegion(region);
    ReleaseRegion(defaultRegion);
    // regionMap is an alias of one of these two, so it is not deleted itself.
    delete regionMapA;
    delete regionMapB;
}

void TrackMenu::RequestUpdateIfVisible()
{
    if (visible && cameraOperations)
        cameraOperations->RequestApplicationUpdate();
}

void TrackMenu::SizeMap(PixelIcon2D* map)
{
    if (map)
        static_cast<Icon2D*>(map)->SetSize(width, height);
}

// False means there is no map or the map has no colour at that point; callers take both as being
// off the wheel.
bool TrackMenu::Sample(const Vector2& point, Vector3& colour) const
{
    return regionMap && regionMap->GetColorAt(point, colour);
}

bool TrackMenu::SetRegionMap(TextureID texture)
{
    if (!renderer)
        return false;
    // The new map takes the old one's place, so changing the picture does not make the wheel jump.
    Vector2 centre;
    if (regionMapA)
        centre = regionMapA->Centre();
    // Cleared before the delete, so that no dangling pointer remains if the new image fails to
    // load.
    if (regionMap == regionMapA)
        regionMap = nullptr;
    delete regionMapA;
    regionMapA = renderer->CreateImageData(texture);
    if (!regionMapA)
        return false;
    // The picture's own size counts only until SetSize has been called once.
    if (!explicitSize) {
        width = regionMapA->Width();
        height = regionMapA->Height();
    }
    SizeMap(regionMapA);
    regionMapA->SetPosition(centre);
    RequestUpdateIfVisible();
    regionMap = regionMapA;
    return true;
}

// Loads the second map at the first one's size and place but does not make it active;
// UseAlternateRegionMap does that.
bool TrackMenu::SetAlternateRegionMap(TextureID texture)
{
    if (!renderer)
        return false;
    if (regionMap == regionMapB)
        regionMap = nullptr;
    delete regionMapB;
    regionMapB = renderer->CreateImageData(texture);
    if (!regionMapB)
        return false;
    SizeMap(regionMapB);
    if (regionMapA)
        regionMapB->SetPosition(regionMapA->Centre());
    return true;
}

void TrackMenu::UseAlternateRegionMap(bool alternate)
{
    regionMap = alternate ? regionMapB : regionMapA;
}

bool TrackMenu::SetMenuID(MenuID id)
{
    menuId = id;
    return true;
}

// Stores a copy of the region and, on true, owns its listener, image and overlay. On false nothing
// is kept and the caller must free them. The icons are shared with the stored copy, so sizing them
// through the argument is enough.
bool TrackMenu::AddRegion(const MenuRegion& region)
{
    if (!regionMap)
        return false;
    regions.push_back(region);
    const double w = regionMap->Width();
    const double h = regionMap->Height();
    if (region.image) {
        sizeIcon(region.image, w, h);
        // The last region with an image is current until the first hit test.
        currentRegion = region;
    }
    sizeIcon(region.overlay, w, h);
    sizeIcon(region.label, w, h);
    RequestUpdateIfVisible();
    return true;
}

bool TrackMenu::SetDefaultRegion(const MenuRegion& region)
{
    if (!regionMap)
        return false;
    const double w = regionMap->Width();
    const double h = regionMap->Height();
    sizeIcon(region.image, w, h);
    sizeIcon(region.overlay, w, h);
    sizeIcon(region.label, w, h);
    defaultRegion = region;
    RequestUpdateIfVisible();
    return true;
}

// The pointer goes into a vector, so a later AddRegion or Destroy may invalidate it. Edits do not
// reach currentRegion until a hit test picks the region again.
MenuRegion* TrackMenu::GetRegion(int index)
{
    if (index < 0 || index >= int(regions.size()))
        return nullptr;
    return &regions[size_t(index)];
}

void TrackMenu::SetCurrentRegion(const MenuRegion& region)
{
    currentRegion = region;
}

// Gives the working copy: edits here do not change the region list and are lost at the next pick.
MenuRegion* TrackMenu::GetCurrentRegion()
{
    return &currentRegion;
}

PixelIcon2D* TrackMenu::GetRegionMap()
{
    return regionMap;
}

// A width or height of 0 stops both following the pointer and drawing.
void TrackMenu::SetViewSize(int width_, int height_)
{
    viewWidth = width_;
    viewHeight = height_;
    RequestUpdateIfVisible();
}

// Icons hold their own positions, so this must run after each move of the map. The current region
// is placed too, since SetCurrentRegion may give it icons that no list entry holds.
void TrackMenu::MoveImagesToMap()
{
    if (!regionMap)
        return;
    const Vector2 centre = regionMap->Centre();
    for (MenuRegion& region : regions) {
        placeIcon(region.image, centre);
        placeIcon(region.overlay, centre);
        placeIcon(region.label, centre);
    }
    placeIcon(defaultRegion.image, centre);
    placeIcon(defaultRegion.overlay, centre);
    placeIcon(defaultRegion.label, centre);
    placeIcon(currentRegion.image, centre);
    placeIcon(currentRegion.overlay, centre);
    placeIcon(currentRegion.label, centre);
}

// Both maps move, so that switching between them keeps the wheel in place.
void TrackMenu::SetPosition(int x, int y)
{
    placeIcon(regionMapA, Vector2(x, y));
    placeIcon(regionMapB, Vector2(x, y));
    MoveImagesToMap();
    RequestUpdateIfVisible();
}

void TrackMenu::SetSize(int width_, int height_)
{
    width = width_;
    height = height_;
    explicitSize = true;
    SizeMap(regionMap);
    sizeIcon(defaultRegion.image, width, height);
    sizeIcon(defaultRegion.overlay, width, height);
    sizeIcon(defaultRegion.label, width, height);
    for (MenuRegion& region : regions) {
        sizeIcon(region.image, width, height);
        sizeIcon(region.overlay, width, height);
        // Wedge captions get twice the wheel's size: a 64 by 64 wheel has 128 by 128 labels.
        sizeIcon(region.label, 2.0 * width, 2.0 * height);
    }
    RequestUpdateIfVisible();
}

void TrackMenu::SetOpacity(float opacity_)
{
    opacity = opacity_;
    const double x = opacity_;
    // Captions show half transparent until a wedge is lit.
    setIconOpacity(defaultRegion.image, x);
    // Full opacity 1.0 gives 0.5 here; the cap of 0.7 takes effect only above 1.4.
    setIconOpacity(defaultRegion.overlay, std::min(x * 0.5, 0.7));
    setIconOpacity(defaultRegion.label, std::min(x * 0.5, 0.7));
    for (MenuRegion& region : regions) {
        setIconOpacity(region.image, x);
        setIconOpacity(region.overlay, std::min(x, 1.0));
        setIconOpacity(region.label, std::min(x, 1.0));
    }
    RequestUpdateIfVisible();
}

bool TrackMenu::OpenMenu()
{
    if (!renderer || !interactive)
        return false;
    // While this is set, a draw that happens inside the renderer's call leaves the cursor alone.
    openingMenu = true;
    renderer->OpenMenu(menuId);
    openingMenu = false;
    return true;
}

// The flags are kept by address, so a changed setting counts at the next draw. They must outlive
// this menu.
void TrackMenu::SetOptions(const bool* showTooltips_, const bool* showMessages_, const bool* showToolLabels_)
{
    showTooltips = showTooltips_;
    showMessages = showMessages_;
    showToolLabels = showToolLabels_;
}

void TrackMenu::SetVisible(bool visible_)
{
    // Showing is refused during a press, but hiding is allowed.
    if ((visible_ && pressed) || visible_ == visible)
        return;
    visible = visible_;
    if (visible && !resourcesLoaded)
        LoadResources(true);
    // Asked for directly, because RequestUpdateIfVisible would skip the redraw that removes a
    // wheel just hidden.
    if (cameraOperations)
        cameraOperations->RequestApplicationUpdate();
    if (visible && renderer && interactive)
        renderer->SetCursor(cursor);
}

// Load and unload must come in pairs, as texture references are counted up and down here. The
// resourcesLoaded check in LoadResources keeps them paired.
void TrackMenu::LoadRegion(MenuRegion& region, bool load)
{
    if (region.listener)
        region.listener->LoadResources(load);
    if (!renderer)
        return;
    for (ResourceIcon2D* icon : {region.image, region.overlay}) {
        if (!icon)
            continue;
        if (load)
            renderer->AddTextureReference(icon->GetTexture());
        else
            renderer->ReleaseTextureReference(icon->GetTexture());
    }
    LoadRegionIcon(renderer, region.label, region.labelId, load);
    LoadRegionIcon(renderer, region.tooltip, region.tooltipId, load);
    LoadRegionIcon(renderer, region.toolLabel, region.toolLabelId, load);
}

void TrackMenu::LoadResources(bool load)
{
    // A visible menu keeps its resources.
    const bool wanted = load || visible;
    // Unloading a visible menu turns into wanting the resources, so the call changes nothing once
    // they are loaded.
    if (resourcesLoaded == wanted)
        return;
    for (MenuRegion& region : regions)
        LoadRegion(region, wanted);
    LoadRegion(defaultRegion, wanted);
    if (chooserMode && renderer) {
        // The chooser image may be another kind of icon, which has no texture id to reference.
        if (auto* picture = dynamic_cast<ResourceIcon2D*>(chooserImage)) {
            if (wanted)
                renderer->AddTextureReference(picture->GetTexture());
            else
                renderer->ReleaseTextureReference(picture->GetTexture());
        }
    }
    // The current region is only a copy and is not unloaded with the list, so its pointers are
    // dropped here rather than left stale.
    if (!wanted) {
        currentRegion.image = nullptr;
        currentRegion.overlay = nullptr;
        currentRegion.label = nullptr;
        currentRegion.tooltip = nullptr;
        currentRegion.toolLabel = nullptr;
    }
    resourcesLoaded = wanted;
}

void TrackMenu::SetInteractive(bool interactive_)
{
    if (interactive_ == interactive)
        return;
    interactive = interactive_;
    // A redraw is needed only if the switch lights a different image; turning interaction off
    // falls back to the default region.
    const ResourceIcon2D* before = currentRegion.image;
    HitTest();
    if (currentRegion.image != before)
        RequestUpdateIfVisible();
}

// Returns the pointer itself when it is over the wheel, otherwise the rim point on the line to the
// centre, found by halving. Needs an active region map. With the centre at (100, 100), the pointer
// at (160, 100) and the rim 50 away, the result is about (150, 100).
Vector2 TrackMenu::RimPoint(const Vector2& pointer) const
{
    Vector3 colour;
    if (Sample(pointer, colour))
        return pointer;
    Vector2 inside = regionMap->Centre();
    Vector2 outside = pointer;
    Vector2 mid;
    bool midOpaque = false;
    // Keeps one end on the wheel and the other off it. After 25 halvings a gap of 100 pixels is
    // far below a thousandth of a pixel.
    for (int i = 0; i < 25; ++i) {
        mid = Vector2((inside.x + outside.x) / 2.0, (inside.y + outside.y) / 2.0);
        midOpaque = Sample(mid, colour);
        if (midOpaque)
            inside = mid;
        else
            outside = mid;
    }
    if (midOpaque)
        return mid;
    // The last midpoint fell just off the wheel, so it is nudged half a pixel inwards on each
    // axis.
    const Vector2 centre = regionMap->Centre();
    return Vector2(mid.x + (centre.x > mid.x ? 0.5 : -0.5), mid.y + (centre.y > mid.y ? 0.5 : -0.5));
}

bool TrackMenu::UpdatePosition()
{
    if (!regionMap || frozen || viewWidth == 0 || viewHeight == 0)
        return false;
    const Vector2 before = regionMap->Centre();
    if (!positionFixed) {
        const Vector2 pointer(pointerX, pointerY);
        if (visible) {
            // Still over the wheel, or dragged along by its rim.
            const Vector2 p = RimPoint(pointer);
            // Moves the wheel just far enough to put its rim under the pointer: by about 10 for a
            // pointer at 160 and a rim at 150. Over the wheel the difference is zero and nothing
            // moves.
            regionMap->Move(Vector2(pointer.x - p.x, pointer.y - p.y));
            if (p.x != pointer.x || p.y != pointer.y)
                tooltipClock.Reset();
        } else {
            // A hidden wheel follows the pointer with the gap stored at the press, so it reappears
            // with the pointer over the same spot.
            const int x = wrapHiddenPointer(pointerX, viewWidth);
            const int y = wrapHiddenPointer(pointerY, viewHeight);
            regionMap->SetPosition(Vector2(x + pressOffsetX, y + pressOffsetY));
            tooltipClock.Reset();
        }
    }
    MoveImagesToMap();
    const Vector2 after = regionMap->Centre();
    return after.x != before.x || after.y != before.y;
}

bool TrackMenu::HitTest()
{
    if (!regionMap || frozen || regionLocked)
        return false;
    const Vector2 pointer(pointerX, pointerY);
    Vector3 sample;
    // Off the wheel, an idle pointer leaves the current region as it is, except in chooser mode.
    // During a press the region's own key stands in for the sample, so a drag outside keeps its
    // wedge.
    if (!Sample(pointer, sample)) {
        if (!pressed) {
            if (chooserMode)
                currentRegion = defaultRegion;
            return false;
        }
        sample = currentRegion.color;
    }
    // Only the first region's flag is read, so it speaks for the whole wheel.
    if (!regions.empty() && regions.front().tolerant) {
        // Small wheels keep their wedge near its borders.
        static const int offsets[8][2] = {{-3, -3}, {0, -3}, {3, -3}, {-3, 0}, {3, 0}, {-3, 3}, {0, 3}, {3, 3}};
        for (const auto& offset : offsets) {
            Vector3 near;
            // One neighbour three pixels away that still shows the current key is enough to stay,
            // which stops flicker along a border.
            if (Sample(Vector2(pointer.x + offset[0], pointer.y + offset[1]), near) &&
                keysMatch(near, currentRegion.color)) {
                sample = currentRegion.color;
                break;
            }
        }
    }
    const ResourceIcon2D* imageBefore = currentRegion.image;
    if (!interactive) {
        currentRegion = defaultRegion;
        return currentRegion.image != imageBefore;
    }
    RegionListener* listenerBefore = currentRegion.listener;
    // There is no early exit, so the last enabled match wins and the default region, tested
    // afterwards, beats them all. A sample that matches nothing keeps the current region.
    for (const MenuRegion& region : regions) {
        if (region.enabled && keysMatch(region.color, sample))
            currentRegion = region;
    }
    if (keysMatch(defaultRegion.color, sample))
        currentRegion = defaultRegion;
    // Listeners are compared rather than images, since regions such as Orbit and Roll share one
    // picture.
    if (currentRegion.listener != listenerBefore) {
        // Only a press that has not yet become an active operation is handed over.
        if (listenerBefore && listenerBefore->pressed && !listenerBefore->IsActive()) {
            // The press moves to the new region.
            listenerBefore->OnMouseUp(pointerX, pointerY);
            if (currentRegion.listener) {
                currentRegion.listener->OnMouseDown(pointerX, pointerY);
                currentRegion.listener->OnMouseMove(pointerX, pointerY);
            }
        }
        // After resting 3.5 on one wedge, the clock restarts at 2.0 for the next, so its tooltip
        // shows at once. After 1.0 it restarts from zero and the wait begins again.
        tooltipClock.Tick();
        const double rested = tooltipClock.accumulated;
        tooltipClock.Reset();
        tooltipClock.Start();
        // Moving between wedges keeps tooltips up.
        if (currentRegion.tooltip && rested >= 2.0 && rested <= 6.0)
            tooltipClock.accumulated = 2.0;
    }
    return currentRegion.image != imageBefore;
}

bool TrackMenu::UpdateTooltip()
{
    DynamicIcon2D* tooltip = currentRegion.tooltip;
    if (!tooltip)
        return false;
    tooltipClock.Tick();
    // A startTime of 0 marks a stopped clock, which must stay stopped until Render starts it.
    if (tooltipClock.startTime != 0.0)
        tooltipClock.Start();
    const double rested = tooltipClock.accumulated;
    // The tooltip shows while the rest time is from 2 to 6: at 1.9 it is still hidden, at 6.1
    // hidden again.
    const bool show = rested >= 2.0 && rested <= 6.0;
    const bool changed = show != tooltip->visible;
    tooltip->visible = show;
    return changed;
}

// The order matters: the map moves first so the hit test samples it in its new place, and the
// tooltip comes last so it belongs to the region just picked. Only the tooltip's change is
// returned.
bool TrackMenu::Update()
{
    const bool moved = UpdatePosition();
    const bool hit = HitTest();
    const bool tooltip = UpdateTooltip();
    if ((moved || hit || tooltip) && visible && cameraOperations)
        cameraOperations->RequestApplicationUpdate();
    return tooltip;
}

void TrackMenu::Render()
{
    if (tooltipClock.startTime == 0.0)
        tooltipClock.Start();
    if (!cameraOperations || !renderer)
        return;
    Update();
    Draw();
}

void TrackMenu::Draw()
{
    if (!renderer || viewWidth == 0 || viewHeight == 0)
        return;
    Box2 view;
    view.centre = Vector2(viewWidth / 2.0, viewHeight / 2.0);
    // The half size equals the centre, so the box runs from 0 to the view size: 800 by 600 has its
    // centre and half size at (400, 300).
    view.halfSize = view.centre;
    const CameraParameters camera = cameraOperations ? cameraOperations->GetCurrentCamera() : CameraParameters();
    if (renderer->BeginRender(view, camera, Renderer::Overlay2D)) {
        if (visible) {
            if (chooserMode) {
                RenderIcon(renderer, chooserImage);
            } else {
                RenderIcon(renderer, currentRegion.image);
                RenderIcon(renderer, currentRegion.overlay);
                RenderIcon(renderer, currentRegion.label);
            }
            DynamicIcon2D* tooltip = currentRegion.tooltip;
            ResourceIcon2D* image = currentRegion.image;
            if (tooltip && tooltip->visible && ShowsFlag(showTooltips) && image) {
                // A wheel 128 high with a tooltip 21 high gives 64 + 10 + 16 = 90, leaving a gap
                // of about 16. Rounding down keeps the offset whole.
                const double drop = std::floor(image->Height() / 2.0) + std::floor(tooltip->Height() / 2.0) + 16.0;
                tooltip->SetPosition(Vector2(image->Centre().x, image->Centre().y - drop));
                tooltip->SetOpacity(image->AnimatedValue());
                renderer->Render(tooltip);
            }
        } else if (currentRegion.toolLabel && ShowsFlag(showToolLabels)) {
            // Only a hidden wheel shows the tool label, which travels with the pointer. Regions
            // that do not wrap let it leave the view.
            int x = pointerX;
            int y = pointerY - 64;
            if (currentRegion.wraps) {
                x = wrapToolLabel(x, viewWidth);
                y = wrapToolLabel(y, viewHeight);
            }
            currentRegion.toolLabel->SetPosition(Vector2(x, y));
            renderer->Render(currentRegion.toolLabel);
        }
        renderer->EndRender();
    }
    // A visible wheel has the menu's cursor; once hidden, the current region's tool cursor takes
    // over.
    if (interactive && !openingMenu)
        renderer->SetCursor(visible ? cursor : currentRegion.cursor);
    // Runs after EndRender, and also when BeginRender refused, so listeners draw outside the
    // wheel's own pass.
    if (currentRegion.listener)
        currentRegion.listener->Render();
}

void TrackMenu::OnMouseMove(int x, int y)
{
    if (frozen)
        return;
    pointerX = x;
    pointerY = y;
    // The current listener gets the move before Update, which may switch to another region.
    if (currentRegion.listener)
        currentRegion.listener->OnMouseMove(x, y);
    Update();
}

void TrackMenu::OnMouseDown(int x, int y)
{
    // Stores the gap from pointer to wheel centre for use while the wheel is hidden: centre 110
    // and pointer 100 give 10.
    if (currentRegion.image) {
        const Vector2 centre = currentRegion.image->Centre();
        pressOffsetX = int(centre.x - pointerX);
        pressOffsetY = int(centre.y - pointerY);
    } else {
        pressOffsetX = pressOffsetY = 0;
    }
    pointerX = x;
    pointerY = y;
    pressed = true;
    if (currentRegion.listener)
        currentRegion.listener->OnMouseDown(x, y);
}

void TrackMenu::OnMouseUp(int x, int y)
{
    pointerX = x;
    pointerY = y;
    // Cleared before the listener is told, because SetVisible refuses to show the wheel while it
    // is set.
    pressed = false;
    if (currentRegion.listener)
        currentRegion.listener->OnMouseUp(x, y);
}

void TrackMenu::OnKeyDown(int code)
{
    if (code == 0)
        shiftDown = true;
    else if (code == 1)
        controlDown = true;
    if (currentRegion.listener)
        currentRegion.listener->OnKeyDown(code);
    // Tests again without a pointer move, so that a change in which regions are enabled shows at
    // once.
    HitTest();
}

void TrackMenu::OnKeyUp(int code)
{
    if (code == 0)
        shiftDown = false;
    else if (code == 1)
        controlDown = false;
    if (currentRegion.listener)
        currentRegion.listener->OnKeyUp(code);
    HitTest();
}

// Deletes only what the region owns. Label, tooltip and tool label icons are handled by LoadRegion
// instead. Resetting the region makes a second release harmless, as when the destructor follows
// Destroy.
void TrackMenu::ReleaseRegion(MenuRegion& region)
{
    delete region.listener;
    delete region.image;
    delete region.overlay;
    region = MenuRegion();
}

// Frees the regions but keeps the region maps, which go with the menu itself.
bool TrackMenu::Destroy()
{
    if (visible) {
        // Must come before LoadResources(false), which keeps the resources of a visible menu.
        visible = false;
        if (cameraOperations)
            cameraOperations->RequestApplicationUpdate();
    }
    LoadResources(false);
    for (MenuRegion& region : regions)
        ReleaseRegion(region);
    regions.clear();
    ReleaseRegion(defaultRegion);
    // Its pointers were just deleted through the list, so it is cleared and not released a second
    // time.
    currentRegion = MenuRegion();
    return true;
}

} // namespace Gyrant
