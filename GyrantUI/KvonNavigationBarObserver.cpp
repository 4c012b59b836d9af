/*
 * Turns the navigation bar's callbacks into calls on the view manager and the bar, and carries the
 * bar's state to and from the settings. Clicks go through one switch on the item id. Menu
 * callbacks first check that the view is shown, then run a menu manager made on the stack, and
 * codes that change the bar or the cube end in applyMenuResult. Restoring takes two steps:
 * restoreSettings sets place and visibility, while the hidden items wait for OnItemsBuilt, when
 * there are items to hide. The view manager may be null, and its uses are guarded.
 */
#include <GyrantUI/KvonNavigationBarObserver.h>

#include <GyrantUI/GyrantOriv/Core/ApplicationParameters.h>
#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/ViewManager.h>
#include <GyrantUI/GyrantOriv/Nadrix.h>
#include <GyrantUI/GyrantOriv/Tillora/Tillora.h>
#include <GyrantUI/GyrantOriv/Widgets/NavigationBar.h>
#include <GyrantUI/GyrantOriv/Widgets/Toolbar.h>
#include <GyrantUI/KvonNavigationBarMenuManager.h>

#include <QCoreApplication>
#include <QPoint>
#include <QSettings>
#include <QStringList>
#include <QtDebug>

#include <cmath>

namespace kvon {

namespace {

// Reader and writer share these keys, so a renamed key makes the user's stored value fall back to
// the default.
const char* const barLocationKey = "Gyrant/NavigationBar/location";
const char* const barOffsetKey = "Gyrant/NavigationBar/locationOffset";
const char* const barVisibleKey = "Gyrant/NavigationBar/visible";
const char* const barExcludedKey = "Gyrant/NavigationBar/excludedItems";

// The bar's wheel items by wheel type 0 to 6.
const int barWheelItems[] = {10, 11, 6, 12, 8, 9, 7};

// The wheel type of a wheel item 6 to 12; -1 for other items.
int barWheelType(int id)
{
    // Searches the table backwards from id to index: item 6 stands at index 2, so its type is 2,
    // and item 7 gives 6.
    for (int type = 0; type < 7; ++type)
        if (barWheelItems[type] == id)
            return type;
    return -1;
}

// The name goes into the settings and the id goes to the bar. Names are compared case-sensitively
// on loading, so a changed spelling would bring a hidden item back.
struct ExcludableItem {
    const char* name;
    int id;
};

// The items the user may hide, in the order they are saved.
const ExcludableItem barExcludable[] = {
    {"Nadrix", 5}, {"Tilloras", 6}, {"Pan", 18}, {"Zoom", 20}, {"Orbit", 14}, {"LookAt", 13},
};

// The translation context is the menu manager's class, not this one, so translations of these
// texts must be filed under that name. Without an entry the English text is used.
std::wstring barTooltip(const char* text)
{
    return QCoreApplication::translate("kvon::KvonNavigationBarMenuManager", text).toStdWString();
}

Gyrant::ToolbarItem barItem(int id, int texture, const char* tooltip)
{
    Gyrant::ToolbarItem item;
    item.id = id;
    Gyrant::Toolbar::SetItemIcon(item, Gyrant::TextureID(texture), 32, 32);
    item.text = barTooltip(tooltip);
    return item;
}

// Adds what a button on the bar itself needs. Flyout entries come straight from barItem and keep
// the default kind, size and arrow of ToolbarItem.
Gyrant::ToolbarItem barButton(int kind, int id, int texture, const char* tooltip)
{
    Gyrant::ToolbarItem item = barItem(id, texture, tooltip);
    item.kind = kind;
    item.width = item.height = 28;
    item.arrowLength = 10;
    return item;
}

} // namespace

KvonNavigationBarObserver::KvonNavigationBarObserver(Gyrant::NavigationBar* bar, Gyrant::ViewManager* viewManager,
                                                     QWidget* view, QSettings* settings)
    : m_bar(bar), m_viewManager(viewManager), m_view(view), m_settings(settings)
{
}

// With nothing stored yet the bar gets location 0, no offset, and is hidden.
void KvonNavigationBarObserver::restoreSettings()
{
    if (!m_bar || !m_settings)
        return;
    const QPoint offset = m_settings->value(barOffsetKey, QPoint(0, 0)).toPoint();
    m_bar->SetLocation(m_settings->value(barLocationKey, 0).toInt(), Gyrant::Vector2(offset.x(), offset.y()));
    m_bar->SetVisible(m_settings->value(barVisibleKey, false).toBool());
}

void KvonNavigationBarObserver::saveSettings()
{
    if (!m_bar || !m_settings)
        return;
    m_settings->setValue(barLocationKey, m_bar->GetLocation());
    const Gyrant::Vector2 offset = m_bar->GetLocationOffset();
    // QPoint holds whole numbers, so the fraction is cut towards zero: 12.7 is stored as 12 and
    // -12.7 as -12.
    m_settings->setValue(barOffsetKey, QPoint(int(std::trunc(offset.x)), int(std::trunc(offset.y))));
    m_settings->setValue(barVisibleKey, m_bar->IsVisible());
    // The list is built afresh from the bar, so an item shown again drops out, and with nothing
    // hidden an empty list replaces the old one.
    QStringList excluded;
    for (const ExcludableItem& item : barExcludable) {
        if (m_bar->IsItemHidden(item.id))
            excluded.append(QString::fromLatin1(item.name));
    }
    m_settings->setValue(barExcludedKey, excluded);
}

bool KvonNavigationBarObserver::applyMenuResult(int code, int itemId)
{
    using Menu = KvonNavigationBarMenuManager;
    // Relies on the codes from ToggleItem to CubeBottomRight being contiguous. NoChoice (0) and
    // ItemChosen (9) fall outside and give false.
    if (code < Menu::ToggleItem || code > Menu::CubeBottomRight || !m_bar)
        return false;
    if (code == Menu::ToggleItem) {
        m_bar->SetItemHidden(itemId, !m_bar->IsItemHidden(itemId));
    } else if (code == Menu::ToggleLink) {
        if (drivesBar()) {
            m_viewManager->SetNavigationBarLinked(!m_viewManager->IsNavigationBarLinked());
        } else {
            m_bar->SetLinkedToNadrix(m_bar->GetLocation() != Gyrant::NavigationBar::LinkedToNadrix);
            if (m_viewManager)
                m_viewManager->UpdateLayout();
        }
    } else if (m_viewManager) {
        // Top left, top right, bottom left, bottom right.
        static const int corners[] = {2, 0, 3, 1};
        // The table is indexed by distance from CubeTopLeft: CubeBottomLeft is 7, 7 - 5 = 2, and
        // corners[2] is 3, the bottom-left corner in CubeState's numbering. Reordering the codes
        // would break this.
        if (m_viewManager->nadrix)
            m_viewManager->nadrix->parameters.screenLocation = corners[code - Menu::CubeTopLeft];
        m_viewManager->UpdateLayout();
    }
    return true;
}

// Without a view manager or a cube the defaults stand: not shown, corner 0.
KvonNavigationBarMenuManager::CubeState KvonNavigationBarObserver::cubeState() const
{
    KvonNavigationBarMenuManager::CubeState state;
    if (Gyrant::Nadrix* cube = m_viewManager ? m_viewManager->nadrix : nullptr) {
        state.shown = cube->parameters.visible;
        state.screenLocation = cube->parameters.screenLocation;
    }
    return state;
}

void KvonNavigationBarObserver::zoomToSelection()
{
    Gyrant::CameraOperations* operations = m_viewManager ? m_viewManager->cameraOperations : nullptr;
    if (!operations)
        return;
    // The fit target follows the scene unless locked to the selection: the
    // selection's own box is framed; with nothing selected nothing moves.
    operations->RecalculateSelectionBounds();
    if (!operations->HasSelectionBounds())
        return;
    const Gyrant::ApplicationParameters& p = operations->GetApplicationParameters();
    m_viewManager->FitBox(p.selectionCentre, p.selectionBox);
}

bool KvonNavigationBarObserver::drivesBar() const
{
    return m_bar && m_viewManager && m_viewManager->navigationBar == m_bar;
}

void KvonNavigationBarObserver::setBarVisible(bool visible)
{
    // A bar held by the view manager is switched through it. Any other bar is switched directly
    // below, followed by a layout request, and nothing happens if it already has the wanted state.
    if (drivesBar()) {
        m_viewManager->SetNavigationBarVisible(visible);
        return;
    }
    if (!m_bar || m_bar->IsVisible() == visible)
        return;
    m_bar->SetVisible(visible);
    if (m_viewManager)
        m_viewManager->UpdateLayout();
}

void KvonNavigationBarObserver::toggleTool(int id)
{
    if (!m_viewManager)
        return;
    // Tool 0 stands for no tool: with tool 18 active, a second click on item 18 activates 0.
    m_viewManager->ActivateTool(m_viewManager->GetActiveToolId() == id ? 0 : id);
}

void KvonNavigationBarObserver::OnItemClicked(int id)
{
    switch (id) {
    case Gyrant::NavigationBar::CloseItem: setBarVisible(false); break;
    case Gyrant::NavigationBar::NadrixItem:
        // A click shows the cube and does not toggle it.
        if (m_viewManager)
            m_viewManager->SetNadrixVisible(true);
        break;
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
        if (Gyrant::Tillora* wheel = m_viewManager ? m_viewManager->tillora : nullptr) {
            const int type = barWheelType(id);
            // Clicking the current wheel's item puts the wheel away: item 8 is type 4, so it shows
            // type 4 unless that is current, and then NoWheel.
            wheel->Show(wheel->GetCurrentType() == type ? int(Gyrant::NoWheel) : type);
        }
        break;
    // For these items the item id is also the tool id.
    case 13:
    case 14:
    case 15:
    case 18:
    case 20:
    case 36: toggleTool(id); break;
    case 26:
        if (m_viewManager) {
            // The fit items are one-time commands, so a running tool is ended first and none is
            // left active.
            m_viewManager->ActivateTool(0);
            m_viewManager->FitScene();
        }
        break;
    case 34:
        if (m_viewManager) {
            m_viewManager->ActivateTool(0);
            zoomToSelection();
        }
        break;
    default: break;
    }
}

// The view is held in a QPointer, which turns null when the widget is destroyed, so a deleted view
// counts as not shown.
bool KvonNavigationBarObserver::menusShown() const
{
    // The menus are modal: over a view that is not on screen nobody could
    // close one, and its event loop would hold the caller for good.
    return m_view && m_view->isVisible();
}

bool KvonNavigationBarObserver::OnItemContextMenu(int id, int x, int y)
{
    if (!menusShown())
        return false;
    KvonNavigationBarMenuManager menus(m_bar);
    const int choice = menus.execItemContextMenu(m_view, x, y);
    // setBarVisible copes with a null bar itself; the direct call in the other branch needs its
    // own test.
    if (choice == 1)
        setBarVisible(false);
    else if (choice == 2 && m_bar)
        m_bar->SetItemHidden(id, true);
    return false;
}

bool KvonNavigationBarObserver::OnFlyoutMenu(int& id, int x, int y)
{
    if (!menusShown())
        return false;
    KvonNavigationBarMenuManager menus(m_bar);
    // Each group accepts the ids of all its entries, not just the first: 26 opens the zoom menu as
    // 20 does. The chosen entry's id goes back through the same reference.
    if (id >= 6 && id <= 12)
        return menus.execWheelMenu(id, m_view, x, y);
    if (id == 14 || id == 15)
        return menus.execOrbitMenu(id, m_view, x, y);
    if (id == 20 || id == 26 || id == 34 || id == 36)
        return menus.execZoomMenu(id, m_view, x, y);
    return false;
}

bool KvonNavigationBarObserver::OnCustomizeMenu(int x, int y)
{
    if (!menusShown())
        return false;
    KvonNavigationBarMenuManager menus(m_bar);
    int chosen = 0;
    const int code = menus.execCustomizeMenu(cubeState(), m_view, x, y, chosen);
    return applyMenuResult(code, chosen);
}

void KvonNavigationBarObserver::OnItemsBuilt()
{
    if (!m_bar || !m_settings)
        return;
    if (Gyrant::Tillora* wheel = m_viewManager ? m_viewManager->tillora : nullptr) {
        const int type = wheel->GetCurrentType();
        // Keeps the table index in range; a type outside 0 to 6 selects nothing.
        if (type >= 0 && type < 7)
            m_bar->SelectItem(barWheelItems[type]);
    }
    // A missing key reads as an empty list. The loop sets both states, so items not listed are
    // shown explicitly.
    const QStringList excluded = m_settings->value(barExcludedKey).toStringList();
    for (const ExcludableItem& item : barExcludable)
        m_bar->SetItemHidden(item.id, excluded.contains(QString::fromLatin1(item.name), Qt::CaseSensitive));
}

int KvonNavigationBarObserver::OnMoreMenu(int x, int y)
{
    if (!menusShown())
        return 0;
    KvonNavigationBarMenuManager menus(m_bar);
    int chosen = 0;
    const int code = menus.execMoreMenu(cubeState(), m_view, x, y, chosen);
    // A chosen item is handed back for the bar to act on. Other codes are applied here, and 0
    // tells the bar there is no item.
    if (code == KvonNavigationBarMenuManager::ItemChosen)
        return chosen;
    applyMenuResult(code, chosen);
    return 0;
}

void KvonNavigationBarObserver::OnMoreButtonVisible(bool visible)
{
    qDebug("more controls visible = %s", visible ? "true" : "false");
}

void KvonNavigationBarObserver::AddItems(std::vector<Gyrant::ToolbarItem>& items)
{
    using Gyrant::ToolbarItem;
    items.push_back(barButton(ToolbarItem::Button, 18, 173, "Pan"));
    ToolbarItem zoom = barButton(ToolbarItem::FlyoutButton, 20, 174, "Zoom");
    // The first entry repeats the button's own id and texture. These ids must agree with the
    // groups in OnFlyoutMenu and the cases in OnItemClicked, or an entry would open no menu or do
    // nothing.
    zoom.subItems = {barItem(20, 174, "Zoom"), barItem(26, 177, "Zoom (Fit All)"),
                     barItem(34, 176, "Zoom (Selected)"), barItem(36, 175, "Zoom (Window)")};
    items.push_back(zoom);
    ToolbarItem orbit = barButton(ToolbarItem::FlyoutButton, 14, 171, "Orbit");
    orbit.subItems = {barItem(14, 171, "Orbit"), barItem(15, 172, "Orbit (Constrained)")};
    items.push_back(orbit);
    items.push_back(barButton(ToolbarItem::Button, 13, 170, "Look At"));
}

} // namespace kvon
