/*
 * Builds the popup menus of the navigation bar, runs them and turns the chosen entry into a number
 * for the caller. The build functions store a number in each entry's data; the exec functions show
 * the menu, wait for it to close and read that number back. Its range tells the kind of choice: a
 * plain item id, menuItemBase plus an id for a customise toggle, or a negated code for docking. A
 * new entry must stay within this scheme, since customizeCode and moreCode decode by range alone.
 */
#include <GyrantUI/KvonNavigationBarMenuManager.h>

#include <GyrantUI/GyrantOriv/Widgets/NavigationBar.h>

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QWidget>

namespace kvon {

namespace {

// Customise-menu entries carry this plus the item id.
constexpr int menuItemBase = 32768;

} // namespace

KvonNavigationBarMenuManager::KvonNavigationBarMenuManager(Gyrant::NavigationBar* bar) : m_bar(bar) {}

KvonNavigationBarMenuManager::~KvonNavigationBarMenuManager() = default;

QAction* KvonNavigationBarMenuManager::addEntry(QMenu* menu, const QString& text, int data, bool checkable)
{
    QAction* action = menu->addAction(text);
    action->setData(data);
    action->setCheckable(checkable);
    return action;
}

// Blocks until the menu closes. Null means no choice, whether the user dismissed the menu or the
// menu or view was null.
QAction* KvonNavigationBarMenuManager::execMenu(QMenu* menu, QWidget* view, int x, int y)
{
    if (!menu || !view)
        return nullptr;
    // y counts from the bottom, Qt from the top: in a view 600 high, y = 0 becomes row 599.
    QPoint at = view->mapToGlobal(QPoint(x, view->height() - y - 1));
    // Shifts the menu left by its own width, so its right edge meets x.
    at.rx() -= menu->sizeHint().width();
    return menu->exec(at);
}

// A currentId that matches no entry, such as the 0 that buildMoreMenu passes, leaves all entries
// unticked.
void KvonNavigationBarMenuManager::buildOrbitMenu(QMenu* menu, int currentId)
{
    const QString texts[] = {tr("Orbit"), tr("Orbit (Constrained)")};
    const int ids[] = {14, 15};
    for (int i = 0; i < 2; ++i)
        addEntry(menu, texts[i], ids[i], true)->setChecked(ids[i] == currentId);
}

void KvonNavigationBarMenuManager::buildWheelMenu(QMenu* menu, int currentId)
{
    const QString texts[] = {tr("Full Navigation Wheel"),    tr("Mini Full Navigation Wheel"),
                             tr("Mini View Object Wheel"),   tr("Mini Tour Building Wheel"),
                             tr("Basic View Object Wheel"),  tr("Basic Tour Building Wheel"),
                             tr("2D Wheel")};
    for (int i = 0; i < 7; ++i) {
        // The ids run from 6 to 12 in text order; the separators come before ids 10 and 12.
        if (i == 4 || i == 6)
            menu->addSeparator();
        const int id = 6 + i;
        addEntry(menu, texts[i], id, true)->setChecked(id == currentId);
    }
}

void KvonNavigationBarMenuManager::buildZoomMenu(QMenu* menu, int currentId)
{
    const QString texts[] = {tr("Zoom"), tr("Zoom (Fit All)"), tr("Zoom (Selected)"), tr("Zoom (Window)")};
    const int ids[] = {20, 26, 34, 36};
    for (int i = 0; i < 4; ++i)
        addEntry(menu, texts[i], ids[i], true)->setChecked(ids[i] == currentId);
}

void KvonNavigationBarMenuManager::buildCustomizeMenu(QMenu* menu, const CubeState& cube)
{
    const QString texts[] = {tr("Nadrix"), tr("Tilloras"), tr("Pan"), tr("Zoom"), tr("Orbit"), tr("Look At")};
    const int items[] = {5, 6, 18, 20, 14, 13};
    for (int i = 0; i < 6; ++i) {
        QAction* entry = addEntry(menu, texts[i], menuItemBase + items[i], true);
        // Ticked means present on the bar; without a bar nothing is ticked.
        entry->setChecked(m_bar && !m_bar->IsItemHidden(items[i]));
        if (items[i] == Gyrant::NavigationBar::NadrixItem)
            entry->setEnabled(!cube.shown);
    }
    menu->addSeparator();
    QMenu* docking = menu->addMenu(tr("Docking positions"));
    const bool linked = m_bar && m_bar->GetLocation() == Gyrant::NavigationBar::LinkedToNadrix;
    // Docking codes are stored negated, which keeps them apart from item ids; customizeCode turns
    // the sign back.
    addEntry(docking, tr("Link to Nadrix"), -ToggleLink, true)->setChecked(linked);
    docking->addSeparator();
    const QString corners[] = {tr("Top Left"), tr("Top Right"), tr("Bottom Left"), tr("Bottom Right")};
    // The cube's location number for each corner, in the order of the texts: Top Right is ticked
    // when screenLocation is 0.
    const int screenLocations[] = {2, 0, 3, 1};
    for (int i = 0; i < 4; ++i) {
        // The codes count up from CubeTopLeft in the order of the corner texts, so both must
        // change together.
        QAction* entry = addEntry(docking, corners[i], -(CubeTopLeft + i), true);
        entry->setEnabled(linked);
        entry->setChecked(linked && cube.screenLocation == screenLocations[i]);
    }
}

void KvonNavigationBarMenuManager::buildMoreMenu(QMenu* menu, const CubeState& cube)
{
    QList<QMenu*> flyouts;
    // Answers false for each id when there is no bar, so the branches below that use m_bar are not
    // entered and flyouts stays empty.
    const auto overflowed = [this](int id) { return m_bar && m_bar->IsItemOverflowed(id); };
    if (overflowed(5))
        addEntry(menu, tr("Nadrix"), 5, false);
    if (overflowed(6)) {
        flyouts.append(menu->addMenu(tr("Tilloras")));
        buildWheelMenu(flyouts.back(), 0);
    }
    if (overflowed(18))
        addEntry(menu, tr("Pan"), 18, true)->setChecked(m_bar->IsItemChecked(18));
    if (overflowed(20)) {
        flyouts.append(menu->addMenu(tr("Zoom")));
        buildZoomMenu(flyouts.back(), 0);
    }
    if (overflowed(14)) {
        flyouts.append(menu->addMenu(tr("Orbit")));
        buildOrbitMenu(flyouts.back(), 0);
    }
    if (overflowed(13))
        addEntry(menu, tr("Look At"), 13, true)->setChecked(m_bar->IsItemChecked(13));
    menu->addSeparator();
    buildCustomizeMenu(menu->addMenu(tr("Customize")), cube);
    // Each flyout ticks the entry its button shows.
    for (QMenu* flyout : flyouts) {
        for (QAction* action : flyout->actions()) {
            // Only the first match is ticked. Separators carry no id and are skipped.
            if (!action->isSeparator() && m_bar->HasItem(action->data().toInt())) {
                action->setChecked(true);
                break;
            }
        }
    }
}

// Returns 2 for remove, 1 for close and 0 when nothing was chosen.
int KvonNavigationBarMenuManager::execItemContextMenu(QWidget* view, int x, int y)
{
    QPointer<QMenu> menu = new QMenu(view);
    addEntry(menu, tr("Remove from navigation bar"), 2, false);
    addEntry(menu, tr("Close navigation bar"), 1, false);
    const QAction* chosen = execMenu(menu, view, x, y);
    // The action belongs to the menu, so its data must be read before the delete.
    const int result = chosen ? chosen->data().toInt() : 0;
    delete menu;
    return result;
}

// Takes over the menu and deletes it. id changes only when an entry was picked; after a dismissal
// it keeps the caller's value.
bool KvonNavigationBarMenuManager::execChoice(QMenu* menu, int& id, QWidget* view, int x, int y)
{
    // exec runs an event loop in which the view may delete its child menu; the guard then turns
    // null and the delete below does nothing.
    QPointer<QMenu> guard = menu;
    const QAction* chosen = execMenu(menu, view, x, y);
    const bool picked = chosen != nullptr;
    if (picked)
        id = chosen->data().toInt();
    delete guard;
    return picked;
}

bool KvonNavigationBarMenuManager::execOrbitMenu(int& id, QWidget* view, int x, int y)
{
    QMenu* menu = new QMenu(view);
    buildOrbitMenu(menu, id);
    return execChoice(menu, id, view, x, y);
}

bool KvonNavigationBarMenuManager::execWheelMenu(int& id, QWidget* view, int x, int y)
{
    QMenu* menu = new QMenu(view);
    buildWheelMenu(menu, id);
    return execChoice(menu, id, view, x, y);
}

bool KvonNavigationBarMenuManager::execZoomMenu(int& id, QWidget* view, int x, int y)
{
    QMenu* menu = new QMenu(view);
    buildZoomMenu(menu, id);
    return execChoice(menu, id, view, x, y);
}

// Sets chosenId only for a toggle: 32786 gives ToggleItem with id 18. Negative data returns the
// docking code with chosenId 0.
int KvonNavigationBarMenuManager::customizeCode(const QAction* chosen, int& chosenId)
{
    chosenId = 0;
    if (!chosen)
        return NoChoice;
    const int data = chosen->data().toInt();
    if (data < 0)
        return -data;
    if (data > menuItemBase) {
        chosenId = data - menuItemBase;
        return ToggleItem;
    }
    return NoChoice;
}

int KvonNavigationBarMenuManager::moreCode(const QAction* chosen, int& chosenId)
{
    chosenId = 0;
    if (!chosen)
        return NoChoice;
    const int data = chosen->data().toInt();
    // Plain ids, such as 26 from the zoom flyout, are taken here; negative or larger data comes
    // from the Customize submenu and is decoded by customizeCode.
    if (data >= 0 && data <= menuItemBase) {
        chosenId = data;
        return ItemChosen;
    }
    return customizeCode(chosen, chosenId);
}

int KvonNavigationBarMenuManager::execCustomizeMenu(const CubeState& cube, QWidget* view, int x, int y,
                                                    int& chosenId)
{
    QPointer<QMenu> menu = new QMenu(view);
    buildCustomizeMenu(menu, cube);
    // Decoded to plain numbers before the menu and its actions are deleted.
    const int code = customizeCode(execMenu(menu, view, x, y), chosenId);
    delete menu;
    return code;
}

int KvonNavigationBarMenuManager::execMoreMenu(const CubeState& cube, QWidget* view, int x, int y, int& chosenId)
{
    QPointer<QMenu> menu = new QMenu(view);
    buildMoreMenu(menu, cube);
    const int code = moreCode(execMenu(menu, view, x, y), chosenId);
    delete menu;
    return code;
}

} // namespace kvon
