/*
 * Runs a toolbar's items, pointer input, observers and texture references. Unless input is
 * suspended, a mouse move or button press stores its position, then UpdateHover retests the items,
 * and the hover and press indices it leaves decide what the observers are told. Changes to an
 * item's state go through RequestRedraw, which asks the application for one update and then stays
 * quiet until Refresh lays out again. The indices point into m_items, so they are checked against
 * its size before use. Texture references taken by CreateResources are given back by
 * DestroyResources.
 */
#include <GyrantUI/GyrantOriv/Widgets/Toolbar.h>

#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/Renderer.h>
#include <GyrantUI/GyrantOriv/Widgets/ToolbarObserver.h>

namespace Gyrant {

namespace {

// Left and lower edges inclusive, right and upper edges exclusive.
bool toolbarBoxContains(const Box2& box, double x, double y)
{
    const Vector2 low = box.Min();
    const Vector2 high = box.Max();
    // Two boxes that meet at x = 20 never both hold a point there: the left one ends before 20,
    // the right one starts at it.
    return low.x <= x && x < high.x && low.y <= y && y < high.y;
}

bool toolbarPressedState(int32_t state)
{
    return state == ToolbarItem::Pressed || state == ToolbarItem::PressedArrow;
}

constexpr CursorID toolbarPanCursor = CursorID(3);

void toolbarShowImage(ResourceIcon2D& image, TextureID texture, int width, int height)
{
    image.texture = texture;
    image.SetSize(width, height);
    image.visible = true;
}

void toolbarShowCorners(ResourceIcon2D* images, TextureID topLeft, TextureID topRight, TextureID bottomLeft,
                        TextureID bottomRight, int width, int height)
{
    // The index order is fixed: 0 top left, 1 top right, 2 bottom left, 3 bottom right.
    const TextureID textures[4] = {topLeft, topRight, bottomLeft, bottomRight};
    for (int i = 0; i < 4; ++i)
        toolbarShowImage(images[i], textures[i], width, height);
}

// Observers are called from a copy of the set, so one may remove itself.
using ToolbarObservers = std::set<ToolbarObserver*>;

void toolbarTellAll(const ToolbarObservers& observers, void (ToolbarObserver::*event)(ToolbarItem&),
                    ToolbarItem& item)
{
    // An observer that another one removes during the round is still called from the copy, so it
    // must stay alive until the round ends.
    const ToolbarObservers copy = observers;
    for (ToolbarObserver* observer : copy)
        (observer->*event)(item);
}

bool toolbarFirstHandles(const ToolbarObservers& observers, bool (ToolbarObserver::*event)(ToolbarItem&),
                         ToolbarItem& item)
{
    const ToolbarObservers copy = observers;
    for (ToolbarObserver* observer : copy) {
        // The first observer to return true ends the round and the rest are not asked. The set
        // orders them by address, not by when they were added.
        if ((observer->*event)(item))
            return true;
    }
    return false;
}

} // namespace

Toolbar::Toolbar() = default;

// Gives no texture references back, so DestroyResources has to run first, while the renderer is
// still alive.
Toolbar::~Toolbar() = default;

void Toolbar::ReloadResources()
{
    if (!m_resourcesCreated)
        return;
    UpdateResources(false);
    Refresh();
}

bool Toolbar::CreateResources()
{
    if (m_resourcesCreated)
        return true;
    // Without a renderer this stays false, so a later call can try again.
    m_resourcesCreated = UpdateResources(false);
    return m_resourcesCreated;
}

bool Toolbar::DestroyResources()
{
    if (!m_resourcesCreated)
        return false;
    UpdateResources(true);
    m_resourcesCreated = false;
    return true;
}

void Toolbar::Refresh()
{
    // Cleared before the early return, so that a toolbar without resources can still ask for its
    // next update.
    m_redrawRequested = false;
    if (!m_resourcesCreated)
        return;
    Relayout();
    UpdateHover();
}

// Gives back the references in the list, then, unless releasing, lists and takes those of the
// present items and frame images. The list is an exact ledger: a texture used by two items stands
// in it twice and is released twice. Icons set later are counted only at the next ReloadResources.
bool Toolbar::UpdateResources(bool release)
{
    if (m_renderer) {
        for (TextureID texture : m_textureReferences)
            m_renderer->ReleaseTextureReference(texture);
    }
    m_textureReferences.clear();
    // References are listed only once they are really taken, so a later
    // release never drops one that was not added.
    if (!m_renderer)
        return false;
    if (!release) {
        for (const ToolbarItem& item : m_items) {
            m_textureReferences.push_back(item.icon.GetTexture());
            for (const ToolbarItem& sub : item.subItems)
                m_textureReferences.push_back(sub.icon.GetTexture());
        }
        const ResourceIcon2D* frame[] = {&m_flyoutArrow,     &m_gripHorizontal,  &m_gripVertical,
                                         &m_moreHorizontal,  &m_moreVertical,    &m_corners[0],
                                         &m_corners[1],      &m_corners[2],      &m_corners[3],
                                         &m_splitCorners[0], &m_splitCorners[1], &m_splitCorners[2],
                                         &m_splitCorners[3]};
        for (const ResourceIcon2D* image : frame)
            m_textureReferences.push_back(image->GetTexture());
        for (TextureID texture : m_textureReferences)
            m_renderer->AddTextureReference(texture);
    }
    m_renderer->UpdateResources();
    return true;
}

void Toolbar::RequestRedraw()
{
    // Several changes before the next Refresh lead to one request, since the flag stays set until
    // then.
    if (m_redrawRequested || !m_operations)
        return;
    m_redrawRequested = true;
    m_operations->RequestApplicationUpdate();
}

bool Toolbar::AddObserver(ToolbarObserver* observer)
{
    if (!observer)
        return false;
    m_observers.insert(observer);
    return true;
}

void Toolbar::RemoveObserver(ToolbarObserver* observer)
{
    m_observers.erase(observer);
}

void Toolbar::NotifyItemClicked(ToolbarItem& item)
{
    toolbarTellAll(m_observers, &ToolbarObserver::OnItemClicked, item);
}

void Toolbar::NotifyItemPressed(ToolbarItem& item)
{
    if (toolbarFirstHandles(m_observers, &ToolbarObserver::OnItemPressed, item))
        RequestRedraw();
}

void Toolbar::NotifyItemHoverEnter(ToolbarItem& item)
{
    toolbarTellAll(m_observers, &ToolbarObserver::OnItemHoverEnter, item);
}

void Toolbar::NotifyItemHoverLeave(ToolbarItem& item)
{
    toolbarTellAll(m_observers, &ToolbarObserver::OnItemHoverLeave, item);
}

void Toolbar::NotifyFlyoutPressed(ToolbarItem& item)
{
    if (!toolbarFirstHandles(m_observers, &ToolbarObserver::OnFlyoutPressed, item))
        return;
    RequestRedraw();
    // Sent after the handlers, which may have altered the item through the reference, so the click
    // carries the id they left in it.
    NotifyItemClicked(item);
}

void Toolbar::NotifyItemContextMenu(ToolbarItem& item)
{
    if (toolbarFirstHandles(m_observers, &ToolbarObserver::OnItemContextMenu, item))
        RequestRedraw();
}

void Toolbar::NotifyItemOverflowChanged(ToolbarItem& item)
{
    toolbarTellAll(m_observers, &ToolbarObserver::OnItemOverflowChanged, item);
}

void Toolbar::NotifyDockSideChanged(int)
{
    // The side is not passed on; an observer that needs it reads GetDockSide.
    const auto observers = m_observers;
    for (ToolbarObserver* observer : observers)
        observer->OnDockSideChanged();
}

void Toolbar::NotifyMoved()
{
    const auto observers = m_observers;
    for (ToolbarObserver* observer : observers)
        observer->OnMoved();
}

// Returns the top-level item, and sets subItem only when the id was found inside a flyout. With a
// button showing 7 and holding 7 and 8, 7 gives the button and a null subItem, while 8 gives the
// button and sub-item 8. subItem itself must not be null, and both pointers last only until the
// item lists change.
ToolbarItem* Toolbar::FindItem(int id, ToolbarItem** subItem)
{
    *subItem = nullptr;
    for (ToolbarItem& item : m_items) {
        if (item.id == id)
            return &item;
    }
    for (ToolbarItem& item : m_items) {
        for (ToolbarItem& sub : item.subItems) {
            if (sub.id == id) {
                *subItem = &sub;
                return &item;
            }
        }
    }
    return nullptr;
}

const ToolbarItem* Toolbar::FindTopLevel(int id) const
{
    for (const ToolbarItem& item : m_items) {
        if (item.id == id)
            return &item;
    }
    return nullptr;
}

void Toolbar::CopyAppearance(ToolbarItem& button, const ToolbarItem& subItem)
{
    // The button takes over the sub-item's id as well, so from here on top-level searches find it
    // under that id. Its enabled, hidden, checked and pointer states stay its own. UpdateResources
    // lists the textures of sub-items too, so a listed icon needs no new reference.
    button.id = subItem.id;
    button.icon = subItem.icon;
    button.text = subItem.text;
    button.value = subItem.value;
}

bool Toolbar::SetItemEnabled(int id, bool enabled)
{
    ToolbarItem* sub = nullptr;
    ToolbarItem* item = FindItem(id, &sub);
    if (!item || item->enabled == enabled)
        return false;
    item->enabled = enabled;
    RequestRedraw();
    return true;
}

bool Toolbar::SetItemHidden(int id, bool hidden)
{
    ToolbarItem* sub = nullptr;
    ToolbarItem* item = FindItem(id, &sub);
    if (!item || item->hidden == hidden)
        return false;
    item->hidden = hidden;
    m_animateSize = true;
    RequestRedraw();
    return true;
}

bool Toolbar::SetItemChecked(int id, bool checked)
{
    // A button already showing the sub-item matches here by its own id; the second pass is for ids
    // held in a flyout but not shown.
    for (ToolbarItem& item : m_items) {
        if (item.id != id)
            continue;
        if (item.checked == checked)
            return false;
        item.checked = checked;
        RequestRedraw();
        return true;
    }
    for (ToolbarItem& item : m_items) {
        for (const ToolbarItem& sub : item.subItems) {
            if (sub.id != id)
                continue;
            if (checked) {
                if (item.checked && item.id == sub.id)
                    return false;
                // Checking a sub-item also brings it to the front: on a button showing 7, checking
                // 8 makes the button show 8, checked.
                CopyAppearance(item, sub);
                item.checked = true;
                RequestRedraw();
                return true;
            }
            // Unchecking clears the button whichever sub-item it shows.
            if (item.checked) {
                item.checked = false;
                RequestRedraw();
                return true;
            }
        }
    }
    return false;
}

bool Toolbar::IsItemEnabled(int id)
{
    ToolbarItem* sub = nullptr;
    const ToolbarItem* item = FindItem(id, &sub);
    return item && item->enabled;
}

bool Toolbar::IsItemHidden(int id)
{
    ToolbarItem* sub = nullptr;
    const ToolbarItem* item = FindItem(id, &sub);
    return item && item->hidden;
}

bool Toolbar::IsItemOverflowed(int id)
{
    ToolbarItem* sub = nullptr;
    const ToolbarItem* item = FindItem(id, &sub);
    return item && item->overflow;
}

bool Toolbar::HasItem(int id) const
{
    // Top level only, unlike the enabled and hidden queries: an id held in a flyout counts only
    // while its button shows it. IsItemChecked follows the same rule.
    return FindTopLevel(id) != nullptr;
}

bool Toolbar::IsItemChecked(int id) const
{
    const ToolbarItem* item = FindTopLevel(id);
    return item && item->checked;
}

bool Toolbar::SelectItem(int id)
{
    ToolbarItem* sub = nullptr;
    ToolbarItem* item = FindItem(id, &sub);
    // A null sub-item means a top-level match, so selecting the sub-item the button already shows
    // also returns false.
    if (!item || !sub)
        return false;
    CopyAppearance(*item, *sub);
    RequestRedraw();
    return true;
}

int64_t Toolbar::HoveredIndex() const
{
    // The items can be changed from outside through Items(), so an index from an earlier update
    // may now lie past the end; -1 stands for no item.
    if (!m_hoverValid || m_hoverIndex < 0 || size_t(m_hoverIndex) >= m_items.size())
        return -1;
    return m_hoverIndex;
}

std::wstring Toolbar::GetTooltipText() const
{
    const int64_t index = HoveredIndex();
    // No tooltip while the left button is held, even though the hover index stays set.
    if (m_buttonHeld || index < 0)
        return m_emptyText;
    return m_items[size_t(index)].text;
}

int Toolbar::GetHoveredItemId() const
{
    const int64_t index = HoveredIndex();
    if (m_buttonHeld || index < 0)
        return 0;
    return m_items[size_t(index)].id;
}

void Toolbar::SetItemIcon(ToolbarItem& item, TextureID texture, int width, int height)
{
    toolbarShowImage(item.icon, texture, width, height);
}

void Toolbar::SetFlyoutArrowImage(TextureID texture, int width, int height)
{
    toolbarShowImage(m_flyoutArrow, texture, width, height);
}

void Toolbar::SetGripImage(int horizontal, TextureID texture, int width, int height)
{
    // Only the value 1 picks the horizontal image; any other value sets the vertical one.
    toolbarShowImage(horizontal == 1 ? m_gripHorizontal : m_gripVertical, texture, width, height);
}

void Toolbar::SetMoreImage(int horizontal, TextureID texture, int width, int height)
{
    toolbarShowImage(horizontal == 1 ? m_moreHorizontal : m_moreVertical, texture, width, height);
}

void Toolbar::SetCornerImages(TextureID topLeft, TextureID topRight, TextureID bottomLeft, TextureID bottomRight,
                              int width, int height)
{
    toolbarShowCorners(m_corners, topLeft, topRight, bottomLeft, bottomRight, width, height);
}

void Toolbar::SetSplitCornerImages(TextureID topLeft, TextureID topRight, TextureID bottomLeft,
                                   TextureID bottomRight, int width, int height)
{
    toolbarShowCorners(m_splitCorners, topLeft, topRight, bottomLeft, bottomRight, width, height);
}

void Toolbar::SetHorizontal(int horizontal)
{
    if (m_horizontal == horizontal)
        return;
    m_horizontal = horizontal;
    RequestRedraw();
}

bool Toolbar::ContainsPoint(int x, int y)
{
    return toolbarBoxContains(CurrentBox(), x, y);
}

bool Toolbar::UpdateItemState(size_t index)
{
    ToolbarItem& item = m_items[index];
    // Skipped items keep their last state and cannot take the hover, which UpdateHover has already
    // cleared.
    if (item.hidden || item.overflow)
        return false;
    if (!item.enabled || item.kind == ToolbarItem::Separator) {
        // Returning before the hover test leaves disabled items and separators without a hover
        // index, and so without tooltip or context menu.
        item.state = ToolbarItem::Disabled;
        return true;
    }
    int32_t candidate = item.checked ? ToolbarItem::Checked : ToolbarItem::Normal;
    if (m_visible) {
        const bool flyout = item.kind == ToolbarItem::FlyoutButton;
        if (m_buttonHeld) {
            // While the button is held only the item under the press point can react, so sliding
            // across the bar lights no other item. Pressed at x = 15 on an item from 10 to 20, it
            // is Pressed with the pointer at 18, Hovered at 25 and Pressed again on the way back.
            if (toolbarBoxContains(item.rectangle, m_pressX, m_pressY)) {
                m_hoverIndex = int64_t(index);
                m_hoverValid = true;
                candidate = ToolbarItem::Hovered;
                if (toolbarBoxContains(item.rectangle, m_pointerX, m_pointerY))
                    candidate = flyout && toolbarBoxContains(item.arrowPart, m_pressX, m_pressY)
                                    ? ToolbarItem::PressedArrow
                                    : ToolbarItem::Pressed;
            }
        } else if (toolbarBoxContains(item.rectangle, m_pointerX, m_pointerY)) {
            m_hoverIndex = int64_t(index);
            m_hoverValid = true;
            candidate = ToolbarItem::Hovered;
            // An item just released from an arrow press keeps the arrow highlight for this update,
            // wherever on the button the pointer is.
            if (flyout && (item.state == ToolbarItem::PressedArrow ||
                           toolbarBoxContains(item.arrowPart, m_pointerX, m_pointerY)))
                candidate = ToolbarItem::HoveredArrow;
        }
    }
    if (candidate == item.state)
        return false;
    // Latches the item pressed first. The latch outlives sliding off the item and is dropped here
    // only once the button is up.
    if (toolbarPressedState(candidate) && !m_pressedOnItem) {
        m_pressedOnItem = true;
        m_pressedIndex = int64_t(index);
    } else if (toolbarPressedState(item.state) && !toolbarPressedState(candidate) && m_pressedOnItem &&
               !m_buttonHeld) {
        m_pressedOnItem = false;
        m_pressedIndex = -1;
    }
    item.state = candidate;
    return true;
}

void Toolbar::UpdateHover()
{
    // Has to come first: the tests below compare the pointer with the items' rectangles, which
    // this may move.
    SettlePlacement();
    bool changed = false;
    // A drag freezes item states and hover, so the grip stays pressed however the pointer moves.
    if (!m_dragging) {
        m_hoverValid = false;
        m_hoverIndex = -1;
        // The call stands left of the || on purpose: the other way round, the first change would
        // keep the remaining items from being updated.
        for (size_t i = 0; i < m_items.size(); ++i)
            changed = UpdateItemState(i) || changed;
    }
    bool over = false;
    bool zone = false;
    if (m_visible) {
        over = ContainsPoint(m_pointerX, m_pointerY);
        const Box2 hoverBox{Vector2(m_hoverCentreX.Value(), m_hoverCentreY.Value()),
                            Vector2(m_hoverHalfWidth.Value(), m_hoverHalfHeight.Value())};
        zone = toolbarBoxContains(hoverBox, m_pointerX, m_pointerY);
    }
    changed = changed || over != m_pointerOverBox || zone != m_inHoverZone;
    m_pointerOverBox = over;
    m_inHoverZone = zone;
    // Called in its own statement so that the fade is worked out even when something else has
    // already changed.
    const bool opacityChanged = UpdateOpacity();
    if ((opacityChanged || changed) && m_visible && m_operations)
        m_operations->RequestApplicationUpdate();
}

// The caller reads the previous index before UpdateHover, which overwrites it. Going from item 2
// to item 3 sends leave for 2, then enter for 3; going to an empty spot sends only the leave.
void Toolbar::SendHoverChanges(int64_t previous)
{
    const int64_t current = HoveredIndex();
    if (previous == current)
        return;
    if (previous >= 0 && size_t(previous) < m_items.size())
        NotifyItemHoverLeave(m_items[size_t(previous)]);
    // Checked again because a leave observer may have changed the items.
    if (current >= 0 && size_t(current) < m_items.size())
        NotifyItemHoverEnter(m_items[size_t(current)]);
}

bool Toolbar::OnMouseMove(int x, int y)
{
    // Stored even while input is suspended, so that SetInputSuspended can test the latest position
    // on resuming.
    m_pointerX = x;
    m_pointerY = y;
    if (m_inputSuspended)
        return false;
    if (m_dragging) {
        // Worked out from the start of the drag each time, so no earlier step carries over. From
        // offset (40, 0), pressed at (100, 50) with the pointer at (130, 45), the offset becomes
        // (70, -5).
        m_offset = Vector2(m_dragStartOffset.x + (x - m_pressX), m_dragStartOffset.y + (y - m_pressY));
        ClampToView();
        Refresh();
        // UpdateHover skips the items during a drag and may see no change, so the moved bar asks
        // for its own update.
        if (m_operations)
            m_operations->RequestApplicationUpdate();
        return true;
    }
    const int64_t previous = HoveredIndex();
    UpdateHover();
    SendHoverChanges(previous);
    return m_pressedOnItem;
}

bool Toolbar::OnLeftButtonDown(int x, int y)
{
    m_pointerX = x;
    m_pointerY = y;
    if (m_inputSuspended)
        return false;
    // The press point and the cleared latch must be in place before UpdateHover, which uses them
    // to find and latch the pressed item.
    m_pressX = x;
    m_pressY = y;
    m_buttonHeld = true;
    m_pressedOnItem = false;
    m_pressedIndex = -1;
    m_dragging = false;
    UpdateHover();
    // A press on the bar that latches no item, such as one on a separator, still counts as
    // handled.
    if (!m_pressedOnItem || m_pressedIndex < 0 || size_t(m_pressedIndex) >= m_items.size())
        return m_pointerOverBox;
    ToolbarItem& item = m_items[size_t(m_pressedIndex)];
    if (item.kind == ToolbarItem::Grip) {
        UndockFromCorner();
        m_dragging = true;
        // Read after undocking, so the drag starts from whatever offset that leaves.
        m_dragStartOffset = m_offset;
        m_animatePosition = false;
        if (m_renderer)
            m_renderer->SetCursor(toolbarPanCursor);
    } else if (item.state == ToolbarItem::PressedArrow) {
        NotifyFlyoutPressed(item);
    } else if (item.state == ToolbarItem::Pressed) {
        NotifyItemPressed(item);
    }
    return true;
}

bool Toolbar::OnLeftButtonUp(int x, int y)
{
    m_pointerX = x;
    m_pointerY = y;
    if (m_inputSuspended)
        return false;
    m_buttonHeld = false;
    int64_t clicked = -1;
    if (m_dragging) {
        EndDrag();
    } else if (m_pressedOnItem && m_pressedIndex >= 0 && size_t(m_pressedIndex) < m_items.size()) {
        const ToolbarItem& item = m_items[size_t(m_pressedIndex)];
        // Must be judged before UpdateHover below, which turns the pressed state into a hover now
        // that the button is up. Releasing outside the item gives no click, and neither does
        // ending a drag.
        if (toolbarBoxContains(item.rectangle, x, y) && toolbarPressedState(item.state))
            clicked = m_pressedIndex;
    }
    // Saved now because UpdateHover can drop the latch.
    const bool result = m_pressedOnItem;
    UpdateHover();
    m_pressedOnItem = false;
    m_pressedIndex = -1;
    // Told last, with the press fully ended, so that an observer calling back into the toolbar
    // finds it at rest.
    if (clicked >= 0 && size_t(clicked) < m_items.size())
        NotifyItemClicked(m_items[size_t(clicked)]);
    return result;
}

bool Toolbar::OnRightButtonDown(int x, int y)
{
    m_pointerX = x;
    m_pointerY = y;
    if (m_inputSuspended)
        return false;
    // Brings the hover to this point, so the menu belongs to the item under the press and not to
    // the one under the last move.
    UpdateHover();
    const int64_t index = HoveredIndex();
    if (m_buttonHeld || index < 0)
        return false;
    NotifyItemContextMenu(m_items[size_t(index)]);
    // True even if no observer handled the menu.
    return true;
}

bool Toolbar::OnRightButtonUp(int x, int y)
{
    m_pointerX = x;
    m_pointerY = y;
    if (m_inputSuspended)
        return false;
    return !m_buttonHeld && HoveredIndex() >= 0;
}

void Toolbar::SetVisible(bool visible)
{
    if (m_opacity.IsRunning()) {
        // Pins a running fade at the value now on screen, so that hiding can go on from there
        // without a jump.
        const double now = m_opacity.Value();
        m_opacity.SetValue(now);
    }
    if (m_visible == visible)
        return;
    m_visible = visible;
    if (m_animationsEnabled) {
        // Both ends are read before Clear. A bar hidden at 0.6 fades from 0.6 to 0; a shown one
        // starts at 0 and ends at TargetOpacity, not always at full strength.
        const double from = visible ? 0.0 : m_opacity.Value();
        const double to = visible ? TargetOpacity() : 0.0;
        m_opacity.Clear();
        m_opacity.Append(Tween(from, to, 0.5, 0));
        m_opacity.Play();
        m_opacityAnimating = true;
    }
    // UpdateHover asks for updates only while the bar is visible, so hiding needs this request of
    // its own.
    RequestRedraw();
}

void Toolbar::SetInputSuspended(bool suspended)
{
    if (m_inputSuspended == suspended)
        return;
    m_inputSuspended = suspended;
    // Hover is retested at the last stored pointer position, so observers learn of a change made
    // during the suspension without waiting for a mouse move.
    const int64_t previous = HoveredIndex();
    UpdateHover();
    SendHoverChanges(previous);
}

} // namespace Gyrant
