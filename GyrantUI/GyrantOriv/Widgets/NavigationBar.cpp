/*
 * Keeps a navigation bar's lasting state and drives a toolbar that exists only between Create and
 * Destroy. Location, offset, visibility and the hidden request for NadrixItem are held here, so
 * they can be set before there is a toolbar and are handed to it when it is built. Mouse input is
 * forwarded to the toolbar and counts as unhandled without one. In the other direction, the Handle
 * and Notify methods pass events on to the registered observers. The camera operations and the
 * renderer must be set before Create, which refuses to run without them.
 */
#include <GyrantUI/GyrantOriv/Widgets/NavigationBar.h>

#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/Renderer.h>
#include <GyrantUI/GyrantOriv/Widgets/NavigationBarObserver.h>
#include <GyrantUI/GyrantOriv/Widgets/NavigationBarToolbarObserver.h>
#include <GyrantUI/GyrantOriv/Widgets/Toolbar.h>


namespace Gyrant {

namespace {

// One wheel in the flyout: `id` identifies the item, while `texture` and `stringId` select its
// icon and text in BuildItems.
struct NavigationBarSubItem {
    int id;
    int texture;
    int stringId;
};

// The wheel flyout's alternatives, in menu order.
const NavigationBarSubItem navigationBarWheels[] = {
    {6, 163, 98}, {7, 164, 99}, {8, 165, 100}, {9, 166, 101}, {10, 167, 102}, {11, 168, 103}, {12, 169, 104},
};

// Item of each wheel type 0 to 6.
const int navigationBarWheelItems[] = {10, 11, 6, 12, 8, 9, 7};

// This type unchecks the flyout button. 7 lies between the wheels and this value, so
// SetCurrentWheel stores it and changes no item.
constexpr int navigationBarNoWheel = 8;

} // namespace

NavigationBar::NavigationBar() = default;

// The toolbar's device resources belong to Destroy; what is left of the
// toolbar itself is freed here so that a bar never leaks it.
NavigationBar::~NavigationBar()
{
    // Detached before it is deleted, so that the toolbar does not hold a dangling observer while
    // it is being freed.
    if (m_toolbar && m_toolbarObserver)
        m_toolbar->RemoveObserver(m_toolbarObserver);
    delete m_toolbarObserver;
    delete m_toolbar;
}

void NavigationBar::RequestRedraw()
{
    if (m_operations)
        m_operations->RequestApplicationUpdate();
}

void NavigationBar::SetViewportSize(int width, int height)
{
    if (m_toolbar)
        m_toolbar->SetViewportSize(width, height);
}

void NavigationBar::SetNadrixVisible(bool shown)
{
    if (m_nadrixShown == shown)
        return;
    m_nadrixShown = shown;
    // Passes the remembered request back in, so only the effective state is worked out again: an
    // item hidden by request stays hidden after the nadrix goes away.
    SetItemHidden(NadrixItem, m_nadrixItemHidden);
}

void NavigationBar::SetLinkedToNadrix(bool linked)
{
    if (linked == (m_location == LinkedToNadrix))
        return;
    if (linked) {
        m_location = LinkedToNadrix;
        m_locationOffset = Vector2();
    } else if (m_toolbar) {
        // Undocking comes first because it can change the dock side; GetLocation is then called
        // for its effect of reading that side into m_location.
        m_toolbar->UndockFromCorner();
        GetLocation();
        m_locationOffset = m_toolbar->GetOffset();
    } else {
        m_location = RightSide;
        m_locationOffset = Vector2();
    }
    SetItemHidden(GripItem, linked);
    RequestRedraw();
}

void NavigationBar::SetCurrentWheel(int wheelType)
{
    if (wheelType == m_currentWheel)
        return;
    m_currentWheel = wheelType;
    // Wheel types and item ids run in different orders, hence the table: type 0 is item 10 and
    // type 2 is item 6.
    if (wheelType >= 0 && wheelType <= 6)
        SetItemChecked(navigationBarWheelItems[wheelType], true);
    else if (wheelType == navigationBarNoWheel)
        SetItemChecked(WheelFlyoutItem, false);
}

bool NavigationBar::Create()
{
    // A failed CreateResources leaves the toolbar in place, so Destroy has to run before another
    // attempt can get past this check.
    if (m_toolbar || !m_operations || !m_renderer)
        return false;
    m_toolbar = CreateToolbar();
    if (!m_toolbar)
        return false;
    m_toolbar->SetCameraOperations(m_operations);
    m_toolbar->SetRenderer(m_renderer);
    m_toolbar->SetFlyoutArrowImage(TextureID(157), 8, 8);
    m_toolbar->SetGripImage(0, NoTexture, 32, 4);
    m_toolbar->SetGripImage(1, NoTexture, 4, 32);
    m_toolbar->SetMoreImage(0, TextureID(161), 8, 8);
    m_toolbar->SetMoreImage(1, TextureID(160), 8, 8);
    m_toolbar->SetCornerImages(TextureID(179), TextureID(180), TextureID(181), TextureID(182), 8, 8);
    m_toolbar->SetSplitCornerImages(TextureID(183), TextureID(184), TextureID(185), TextureID(186), 8, 8);
    // Dock sides are numbered one below locations: location 2 is passed as side 1. A location
    // outside this range sets no side.
    if (m_location >= LeftSide && m_location <= BottomSide)
        m_toolbar->SetDockSide(m_location - 1);
    m_toolbar->SetOffset(m_locationOffset);
    m_toolbar->SetVisible(m_visible);
    BuildItems();
    const bool created = m_toolbar->CreateResources();
    if (created) {
        // Attached last, so building the items and creating the resources sends nothing back to
        // this bar through it.
        m_toolbarObserver = new NavigationBarToolbarObserver(m_toolbar, this);
        m_toolbar->AddObserver(m_toolbarObserver);
    }
    m_toolbar->SetAnimationsEnabled(true);
    return created;
}

bool NavigationBar::Destroy()
{
    if (!m_toolbar)
        return false;
    // Keeps where the user left the bar for the next toolbar.
    GetLocation();
    GetLocationOffset();
    // Detached before the teardown, so DestroyResources cannot call back into this bar through it.
    if (m_toolbarObserver) {
        m_toolbar->RemoveObserver(m_toolbarObserver);
        delete m_toolbarObserver;
        m_toolbarObserver = nullptr;
    }
    const bool released = m_toolbar->DestroyResources();
    delete m_toolbar;
    m_toolbar = nullptr;
    return released;
}

void NavigationBar::Draw()
{
    if (m_toolbar)
        m_toolbar->Draw();
}

bool NavigationBar::OnMouseMove(int x, int y)
{
    return m_toolbar && m_toolbar->OnMouseMove(x, y);
}

bool NavigationBar::OnLeftButtonDown(int x, int y)
{
    return m_toolbar && m_toolbar->OnLeftButtonDown(x, y);
}

bool NavigationBar::OnLeftButtonUp(int x, int y)
{
    return m_toolbar && m_toolbar->OnLeftButtonUp(x, y);
}

bool NavigationBar::OnRightButtonDown(int x, int y)
{
    return m_toolbar && m_toolbar->OnRightButtonDown(x, y);
}

bool NavigationBar::OnRightButtonUp(int x, int y)
{
    return m_toolbar && m_toolbar->OnRightButtonUp(x, y);
}

bool NavigationBar::SelectItem(int id)
{
    return m_toolbar && m_toolbar->SelectItem(id);
}

bool NavigationBar::HasItem(int id)
{
    return m_toolbar && m_toolbar->HasItem(id);
}

bool NavigationBar::SetItemEnabled(int id, bool enabled)
{
    return m_toolbar && m_toolbar->SetItemEnabled(id, enabled);
}

bool NavigationBar::IsItemEnabled(int id)
{
    return m_toolbar && m_toolbar->IsItemEnabled(id);
}

bool NavigationBar::SetItemHidden(int id, bool hidden)
{
    if (id == NadrixItem) {
        m_nadrixItemHidden = hidden;
        // The request is stored before the toolbar is needed, so it survives a missing toolbar and
        // BuildItems can apply it. The item itself is hidden when either the request or a visible
        // nadrix asks for it.
        hidden = hidden || m_nadrixShown;
    }
    if (!m_toolbar || !m_toolbar->SetItemHidden(id, hidden))
        return false;
    UpdateFirstSeparator();
    return true;
}

// The first separator shows only with something on either side of it.
void NavigationBar::UpdateFirstSeparator()
{
    const auto& items = m_toolbar->Items();
    // Asks the toolbar, since this class's own IsItemHidden reports only the request for
    // NadrixItem.
    bool hide = m_toolbar->IsItemHidden(NadrixItem) && m_toolbar->IsItemHidden(WheelFlyoutItem);
    if (!hide) {
        bool afterFirst = false;
        // Skips everything up to the first separator, then looks for a visible item before
        // LastSeparator. If only hidden items lie between the two, the loop reaches LastSeparator
        // and hides the first one; a single shown item ends the loop early and keeps it.
        for (const ToolbarItem& item : items) {
            if (!afterFirst) {
                afterFirst = item.id == FirstSeparator;
                continue;
            }
            if (item.id == LastSeparator) {
                hide = true;
                break;
            }
            if (!item.hidden)
                break;
        }
    }
    // Goes to the toolbar directly, as this class's SetItemHidden would call back into this
    // method.
    m_toolbar->SetItemHidden(FirstSeparator, hide);
}

bool NavigationBar::IsItemHidden(int id)
{
    // Reports what was asked for, not what is on screen: with the nadrix shown, the item can be
    // hidden while this returns false.
    if (id == NadrixItem)
        return m_nadrixItemHidden;
    return m_toolbar && m_toolbar->IsItemHidden(id);
}

bool NavigationBar::SetItemChecked(int id, bool checked)
{
    return m_toolbar && m_toolbar->SetItemChecked(id, checked);
}

bool NavigationBar::IsItemChecked(int id)
{
    return m_toolbar && m_toolbar->IsItemChecked(id);
}

Toolbar* NavigationBar::CreateToolbar()
{
    return new Toolbar();
}

// The list ends up as NadrixItem, close, customize, grip, wheel flyout, FirstSeparator, whatever
// AddApplicationItems adds, LastSeparator and the More button. UpdateFirstSeparator relies on the
// added items lying between the two separators.
void NavigationBar::BuildItems()
{
    if (!m_toolbar || !m_renderer)
        return;
    auto& items = m_toolbar->Items();
    const auto make = [this](int kind, int id, int width, int height, int texture, int imageSize, int stringId) {
        ToolbarItem item;
        item.kind = kind;
        item.id = id;
        item.width = width;
        item.height = height;
        if (texture != NoTexture)
            Toolbar::SetItemIcon(item, TextureID(texture), imageSize, imageSize);
        if (stringId >= 0)
            item.text = m_renderer->LoadStringResource(stringId);
        return item;
    };
    items.push_back(make(ToolbarItem::CloseButton, CloseItem, 10, 10, 155, 8, 93));
    items.push_back(make(ToolbarItem::CustomizeButton, CustomizeItem, 10, 10, 156, 8, 94));
    ToolbarItem grip = make(ToolbarItem::Grip, GripItem, 24, 12, NoTexture, 0, 95);
    grip.hidden = m_location == LinkedToNadrix;
    items.push_back(grip);
    ToolbarItem cube = make(ToolbarItem::Button, NadrixItem, 28, 28, 162, 32, 97);
    cube.hidden = m_nadrixShown || m_nadrixItemHidden;
    items.insert(items.begin(), cube);
    // The flyout starts with the icon and text of its first entry, item 6.
    ToolbarItem wheels = make(ToolbarItem::FlyoutButton, WheelFlyoutItem, 28, 28, 163, 32, 98);
    wheels.arrowLength = 10;
    for (const NavigationBarSubItem& wheel : navigationBarWheels)
        wheels.subItems.push_back(make(ToolbarItem::Button, wheel.id, 0, 0, wheel.texture, 32, wheel.stringId));
    items.push_back(wheels);
    items.push_back(make(ToolbarItem::Separator, FirstSeparator, 4, 4, NoTexture, 0, -1));
    AddApplicationItems();
    auto& after = m_toolbar->Items();
    after.push_back(make(ToolbarItem::Separator, LastSeparator, 4, 4, NoTexture, 0, -1));
    ToolbarItem more = make(ToolbarItem::MoreButton, MoreItem, 12, 12, NoTexture, 0, 96);
    // Starts in overflow, the state that HandleItemOverflowChanged reports as not visible.
    more.overflow = true;
    after.push_back(more);
    NotifyItemsBuilt();
}

void NavigationBar::AddApplicationItems()
{
    NotifyAddItems();
}

void NavigationBar::HandleItemClicked(ToolbarItem& item)
{
    // The id and the observers are copied before any call, so an observer may change the items or
    // the registrations without upsetting the loop. One that is removed meanwhile is still called,
    // so it must stay alive until the loop ends. The other observer loops below also run on a
    // copy.
    const int id = item.id;
    const auto observers = m_observers;
    for (NavigationBarObserver* observer : observers)
        observer->OnItemClicked(id);
}

bool NavigationBar::HandleItemPressed(ToolbarItem& item)
{
    if (item.id != CustomizeItem && item.id != MoreItem)
        return false;
    const int x = int(item.rectangle.Max().x);
    const int y = int(item.rectangle.Min().y);
    const auto observers = m_observers;
    if (item.id == CustomizeItem) {
        for (NavigationBarObserver* observer : observers) {
            if (observer->OnCustomizeMenu(x, y))
                return true;
        }
        return false;
    }
    for (NavigationBarObserver* observer : observers) {
        // 0 means nothing was chosen, and the next observer is asked. The first real choice is
        // selected and announced to every observer, including those already asked.
        const int chosen = observer->OnMoreMenu(x, y);
        if (chosen == 0)
            continue;
        SelectItem(chosen);
        for (NavigationBarObserver* each : observers)
            each->OnItemClicked(chosen);
        return true;
    }
    return false;
}

bool NavigationBar::HandleFlyoutPressed(ToolbarItem& item)
{
    const int current = item.id;
    const int x = int(item.rectangle.Max().x);
    const int y = int(item.rectangle.Min().y);
    const auto observers = m_observers;
    for (NavigationBarObserver* observer : observers) {
        // Each observer starts from the current id. Returning true with the id unchanged counts as
        // no choice, so the next one is asked. Unlike the More menu, no OnItemClicked is sent from
        // here.
        int chosen = current;
        if (observer->OnFlyoutMenu(chosen, x, y) && chosen != current) {
            SelectItem(chosen);
            return true;
        }
    }
    return false;
}

bool NavigationBar::HandleItemContextMenu(ToolbarItem& item)
{
    if ((item.id >= 0 && item.id <= GripItem) || item.id == FirstSeparator || item.id == LastSeparator)
        return false;
    const int x = int(item.rectangle.Max().x);
    // An item with sub-items anchors the menu to its main part instead of its whole rectangle.
    const int y = int((item.subItems.empty() ? item.rectangle : item.mainPart).Min().y);
    const int id = item.id;
    const auto observers = m_observers;
    for (NavigationBarObserver* observer : observers) {
        if (observer->OnItemContextMenu(id, x, y))
            return true;
    }
    return false;
}

void NavigationBar::HandleItemOverflowChanged(ToolbarItem& item)
{
    if (item.id != MoreItem)
        return;
    const bool visible = !item.overflow;
    const auto observers = m_observers;
    for (NavigationBarObserver* observer : observers)
        observer->OnMoreButtonVisible(visible);
}

void NavigationBar::NotifyItemsBuilt()
{
    const auto observers = m_observers;
    for (NavigationBarObserver* observer : observers)
        observer->OnItemsBuilt();
}

void NavigationBar::NotifyAddItems()
{
    if (!m_toolbar)
        return;
    const auto observers = m_observers;
    for (NavigationBarObserver* observer : observers)
        observer->AddItems(m_toolbar->Items());
}

void NavigationBar::NotifyLayoutChanged(bool byDrag)
{
    const auto observers = m_observers;
    for (NavigationBarObserver* observer : observers)
        observer->OnLayoutChanged(byDrag);
}

bool NavigationBar::AddObserver(NavigationBarObserver* observer)
{
    if (!observer)
        return false;
    m_observers.insert(observer);
    return true;
}

void NavigationBar::RemoveObserver(NavigationBarObserver* observer)
{
    m_observers.erase(observer);
}

void NavigationBar::SetLocation(int location, const Vector2& offset)
{
    m_location = location;
    m_locationOffset = offset;
    if (m_toolbar) {
        if (location >= LeftSide && location <= BottomSide)
            m_toolbar->SetDockSide(location - 1);
        m_toolbar->SetOffset(offset);
    }
    SetItemHidden(GripItem, location == LinkedToNadrix);
    RequestRedraw();
}

int NavigationBar::GetLocation()
{
    // Refreshes m_location, since the toolbar may have moved: side 1 becomes location 2, and any
    // side past Bottom reads as linked.
    if (m_toolbar) {
        const int side = m_toolbar->GetDockSide();
        m_location = side <= Toolbar::Bottom ? side + 1 : int(LinkedToNadrix);
    }
    return m_location;
}

Vector2 NavigationBar::GetLocationOffset()
{
    if (m_toolbar)
        m_locationOffset = m_toolbar->GetOffset();
    return m_locationOffset;
}

void NavigationBar::SetVisible(bool visible)
{
    m_visible = visible;
    if (m_toolbar)
        m_toolbar->SetVisible(visible);
}

bool NavigationBar::IsVisible() const
{
    return m_toolbar ? m_toolbar->IsVisible() : m_visible;
}

bool NavigationBar::IsItemOverflowed(int id)
{
    // When hidden by request, NadrixItem is not reported as overflowed, whatever the toolbar would
    // say.
    if (id == NadrixItem && m_nadrixItemHidden)
        return false;
    return m_toolbar && m_toolbar->IsItemOverflowed(id);
}

std::wstring NavigationBar::GetTooltipText() const
{
    return m_toolbar ? m_toolbar->GetTooltipText() : m_emptyText;
}

bool NavigationBar::IsItemPressed() const
{
    return m_toolbar && m_toolbar->IsItemPressed();
}

bool NavigationBar::IsMouseOverBar() const
{
    return m_toolbar && m_toolbar->IsMouseOverBar();
}

bool NavigationBar::IsMouseInHoverZone() const
{
    return m_toolbar && m_toolbar->IsMouseInHoverZone();
}

bool NavigationBar::ContainsPoint(int x, int y)
{
    return m_toolbar && m_toolbar->ContainsPoint(x, y);
}

} // namespace Gyrant
