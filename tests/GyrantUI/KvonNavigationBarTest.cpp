// The application's side of the navigation bar: its menus run as real Qt
// pop-ups offscreen, its items and commands, and its settings in a real
// settings file.

#include "GyrantOriv/Core/FakeCameraOperations.h"
#include "GyrantOriv/Widgets/ToolbarTestRenderer.h"

#include <GyrantUI/GyrantOriv/Core/Tool.h>
#include <GyrantUI/GyrantOriv/Core/ViewManager.h>
#include <GyrantUI/GyrantOriv/Widgets/NavigationBar.h>
#include <GyrantUI/GyrantOriv/Widgets/Toolbar.h>
#include <GyrantUI/KvonNavigationBarMenuManager.h>
#include <GyrantUI/KvonNavigationBarObserver.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <common/TestSupport.h>
#include <gtest/gtest.h>

using kvon::KvonNavigationBarMenuManager;
using kvon::KvonNavigationBarObserver;

namespace kvonnavigationbartest {

// Once the next menu is open, picks the entry with that text (or closes
// the menu for an empty text) with the keyboard, as a user would.
void chooseInNextMenu(const QString& text, QRect* placed = nullptr)
{
    // The zero-delay timer fires once an event loop runs, and the menu's own exec loop is the one
    // that runs it. So this must be called before the blocking exec call, and the object behind
    // `placed` must still exist then. The text is captured by value because this function has
    // returned by that time.
    QTimer::singleShot(0, [text, placed]() {
        QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            ADD_FAILURE() << "no menu open";
            return;
        }
        // Read while the menu is still open, since the key sent below closes it.
        if (placed)
            *placed = menu->geometry();
        // Looks through the menu's own actions and not its submenus, so the text has to name a
        // top-level entry.
        for (QAction* action : menu->actions()) {
            if (!text.isEmpty() && action->text() == text)
                menu->setActiveAction(action);
        }
        // Return triggers the active entry, while Escape closes the menu with nothing chosen.
        // sendEvent delivers the key at once, inside the exec call under test.
        QKeyEvent key(QEvent::KeyPress, text.isEmpty() ? Qt::Key_Escape : Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(menu, &key);
    });
}

// Searches depth first and returns the first exact match in menu order, testing an entry's own
// text before its submenu. The result is null when nothing matches.
QAction* entry(QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions()) {
        if (action->text() == text)
            return action;
        if (action->menu()) {
            if (QAction* inner = entry(*action->menu(), text))
                return inner;
        }
    }
    return nullptr;
}

// Overrides nothing, so it stands in the view manager as a tool with just the base class
// behaviour.
class IdleTool : public Gyrant::Tool {
};

class KvonNavigationBarTest : public ::testing::Test {
protected:
    // Prepares the bar but leaves Create() to the tests, because some of them must add an observer
    // or restore settings before the bar is built.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        bar.SetCameraOperations(&operations);
        bar.SetRenderer(&renderer);
        view.resize(400, 300);
    }
    void TearDown() override { bar.Destroy(); }

    // Lies in the temporary folder, so a test neither reads nor changes the user's real settings.
    QString SettingsPath() const { return folder.filePath("settings.ini"); }

    // Members are initialised in the order of declaration, so this has to stay above `view`: a
    // QWidget needs an existing QApplication.
    QApplication& application = oriv::test::app(); // before any widget
    QTemporaryDir folder;
    gyranttest::FakeCameraOperations operations;
    toolbartest::RecordingRenderer renderer;
    // Declared after the operations and the renderer it points to, so it is destroyed before them.
    Gyrant::NavigationBar bar;
    Gyrant::ViewManager viewManager;
    QWidget view;
};

TEST_F(KvonNavigationBarTest, FlyoutMenusTickTheCurrentEntryAndReportTheChoice)
{
    KvonNavigationBarMenuManager menus(&bar);
    QMenu wheels;
    menus.buildWheelMenu(&wheels, 9);
    ASSERT_EQ(wheels.actions().size(), 9); // seven wheels, two separators
    EXPECT_TRUE(entry(wheels, "Mini Tour Building Wheel")->isChecked());
    EXPECT_FALSE(entry(wheels, "2D Wheel")->isChecked());
    EXPECT_TRUE(wheels.actions()[4]->isSeparator());

    // Passed in as the current item and overwritten with the choice: 14 goes in and 15 comes out.
    int id = 14;
    QRect placed;
    chooseInNextMenu("Orbit (Constrained)", &placed);
    EXPECT_TRUE(menus.execOrbitMenu(id, &view, 300, 200));
    EXPECT_EQ(id, 15);
    // Opened with its right edge at the item's right edge, y counted from the top.
    const QPoint item = view.mapToGlobal(QPoint(300, view.height() - 200 - 1));
    // x() + width() lies one past the last pixel column, hence the tolerance of 1. For y, the
    // item's 200 counts from the bottom of a 300 high view, which gives 300 - 200 - 1 = 99 from
    // the top.
    EXPECT_NEAR(placed.x() + placed.width(), item.x(), 1);
    EXPECT_EQ(placed.y(), item.y());
    // A cancelled menu returns false and must leave the id at 15.
    chooseInNextMenu(QString());
    EXPECT_FALSE(menus.execZoomMenu(id, &view, 100, 50));
    EXPECT_EQ(id, 15);
    chooseInNextMenu("Remove from navigation bar");
    EXPECT_EQ(menus.execItemContextMenu(&view, 10, 10), 2);
}

TEST_F(KvonNavigationBarTest, CustomizeMenuFollowsTheBarAndTheCube)
{
    ASSERT_TRUE(bar.Create());
    bar.GetToolbar()->SetDockSide(Gyrant::Toolbar::TopRight); // as the view manager docks a linked bar
    KvonNavigationBarMenuManager menus(&bar);
    {
        QMenu menu;
        // The first CubeState value decides whether the Nadrix entry can be used: true disables it
        // here, false enables it below.
        menus.buildCustomizeMenu(&menu, KvonNavigationBarMenuManager::CubeState{true, 0});
        EXPECT_FALSE(entry(menu, "Nadrix")->isEnabled());
        EXPECT_TRUE(entry(menu, "Tilloras")->isChecked());
        EXPECT_TRUE(entry(menu, "Link to Nadrix")->isChecked());
        EXPECT_TRUE(entry(menu, "Top Right")->isChecked());
        EXPECT_FALSE(entry(menu, "Top Left")->isChecked());
    }
    // Away from the linked location the link entry loses its tick, and the four corners are both
    // disabled and unticked. Hiding item 6 clears the tick of Tilloras.
    bar.SetLocation(Gyrant::NavigationBar::LeftSide, Gyrant::Vector2());
    bar.SetItemHidden(6, true);
    {
        QMenu menu;
        menus.buildCustomizeMenu(&menu, KvonNavigationBarMenuManager::CubeState{false, 0});
        EXPECT_TRUE(entry(menu, "Nadrix")->isEnabled());
        EXPECT_FALSE(entry(menu, "Tilloras")->isChecked());
        EXPECT_FALSE(entry(menu, "Link to Nadrix")->isChecked());
        for (const char* corner : {"Top Left", "Top Right", "Bottom Left", "Bottom Right"}) {
            EXPECT_FALSE(entry(menu, corner)->isEnabled()) << corner;
            EXPECT_FALSE(entry(menu, corner)->isChecked()) << corner;
        }
    }
    struct Row {
        const char* text;
        int code, id;
    };
    const Row rows[] = {{"Look At", 3, 13}, {"Orbit", 3, 14}};
    for (const Row& row : rows) {
        // Starts at -1, so a call that fails to set the id shows up.
        int id = -1;
        chooseInNextMenu(row.text);
        // Both item entries give the same code, 3, and the id tells them apart.
        EXPECT_EQ(menus.execCustomizeMenu({}, &view, 200, 100, id), row.code) << row.text;
        EXPECT_EQ(id, row.id) << row.text;
    }
    QMenu docking;
    menus.buildCustomizeMenu(&docking, {});
    int id = -1;
    // customizeCode() translates an action without running a menu. Entries that stand for no item
    // set the id to 0, and a null action, as from a cancelled menu, gives code 0.
    EXPECT_EQ(KvonNavigationBarMenuManager::customizeCode(entry(docking, "Link to Nadrix"), id), 4);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(KvonNavigationBarMenuManager::customizeCode(entry(docking, "Bottom Right"), id), 8);
    EXPECT_EQ(KvonNavigationBarMenuManager::customizeCode(nullptr, id), 0);
}

TEST_F(KvonNavigationBarTest, MoreMenuListsOnlyWhatDidNotFit)
{
    QSettings settings(SettingsPath(), QSettings::IniFormat);
    KvonNavigationBarObserver observer(&bar, &viewManager, &view, &settings);
    bar.AddObserver(&observer);
    ASSERT_TRUE(bar.Create());
    bar.SetViewportSize(800, 600);
    KvonNavigationBarMenuManager menus(&bar);
    {
        // At a height of 600 everything fits, so what remains is the separator and the Customize
        // submenu.
        QMenu menu;
        menus.buildMoreMenu(&menu, {});
        ASSERT_EQ(menu.actions().size(), 2);
        EXPECT_TRUE(menu.actions()[0]->isSeparator());
        EXPECT_EQ(menu.actions()[1]->text(), "Customize");
    }
    // A height of 150 pushes items 13 and 14 out of the bar. Both are asserted first, because the
    // menu checks below rest on it.
    bar.SetViewportSize(800, 150);
    ASSERT_TRUE(bar.IsItemOverflowed(13));
    ASSERT_TRUE(bar.IsItemOverflowed(14));
    bar.SelectItem(15);
    QMenu menu;
    menus.buildMoreMenu(&menu, {});
    EXPECT_EQ(menu.actions().front()->text(), "Zoom");
    EXPECT_TRUE(entry(menu, "Orbit (Constrained)")->isChecked()); // what the flyout shows
    int id = -1;
    EXPECT_EQ(KvonNavigationBarMenuManager::moreCode(entry(menu, "Look At"), id), 9);
    EXPECT_EQ(id, 13);
    // Pan still fits, so the search finds no such entry at the top level and goes on into the
    // Customize submenu. That is why the code is 3 and not the 9 of an overflowed item.
    EXPECT_EQ(KvonNavigationBarMenuManager::moreCode(entry(menu, "Pan"), id), 3); // the customise entry
    EXPECT_EQ(id, 18);
}

TEST_F(KvonNavigationBarTest, AddsTheApplicationItemsAndRunsTheirCommands)
{
    QSettings settings(SettingsPath(), QSettings::IniFormat);
    KvonNavigationBarObserver observer(&bar, &viewManager, &view, &settings);
    // Added before Create(), so that the observer can put the application's items into the bar
    // while it is built.
    bar.AddObserver(&observer);
    ASSERT_TRUE(bar.Create());
    std::vector<int> ids;
    for (const Gyrant::ToolbarItem& item : bar.GetToolbar()->Items())
        ids.push_back(item.id);
    EXPECT_EQ(ids, (std::vector<int>{5, 1, 2, 3, 6, 43, 18, 20, 14, 13, 44, 4}));
    // Index 7 is the item with id 20 in the list just checked.
    const Gyrant::ToolbarItem& zoom = bar.GetToolbar()->Items()[7];
    EXPECT_EQ(zoom.kind, Gyrant::ToolbarItem::FlyoutButton);
    EXPECT_EQ(zoom.subItems.size(), 4u);
    EXPECT_EQ(zoom.subItems[1].text, L"Zoom (Fit All)");

    viewManager.SetCameraOperations(&operations);
    viewManager.SetRenderer(&renderer);
    ASSERT_TRUE(viewManager.RegisterTool(18, new IdleTool()));
    // The first click starts the tool and a second click on the same item ends it, which leaves 0
    // as the active id.
    observer.OnItemClicked(18);
    EXPECT_EQ(viewManager.GetActiveToolId(), 18);
    observer.OnItemClicked(18);
    EXPECT_EQ(viewManager.GetActiveToolId(), 0);
    // Starts the tool again, so that the next click has one to end.
    observer.OnItemClicked(18);
    observer.OnItemClicked(26); // Zoom (Fit All) ends the tool first
    EXPECT_EQ(viewManager.GetActiveToolId(), 0);

    EXPECT_TRUE(bar.IsVisible());
    observer.OnItemClicked(1);
    EXPECT_FALSE(bar.IsVisible());
}

TEST_F(KvonNavigationBarTest, SettingsKeepPlaceVisibilityAndHiddenItems)
{
    {
        // The block destroys this QSettings, which writes out its pending changes, before
        // `written` opens the same path.
        QSettings settings(SettingsPath(), QSettings::IniFormat);
        KvonNavigationBarObserver observer(&bar, &viewManager, &view, &settings);
        observer.restoreSettings(); // first start: linked, hidden, nothing excluded
        bar.AddObserver(&observer);
        ASSERT_TRUE(bar.Create());
        bar.GetToolbar()->SetDockSide(Gyrant::Toolbar::BottomRight); // as the view manager docks a linked bar
        EXPECT_EQ(bar.GetLocation(), Gyrant::NavigationBar::LinkedToNadrix);
        EXPECT_TRUE(bar.IsItemHidden(3));
        EXPECT_FALSE(bar.IsVisible());
        for (int id : {5, 6, 18, 20, 14, 13})
            EXPECT_FALSE(bar.IsItemHidden(id)) << id;

        // Toggling item 18 is handled here and hides it. A plain item choice is not, so the call
        // returns false and leaves it to the caller.
        EXPECT_TRUE(observer.applyMenuResult(KvonNavigationBarMenuManager::ToggleItem, 18));
        EXPECT_FALSE(observer.applyMenuResult(KvonNavigationBarMenuManager::ItemChosen, 18));
        // Fractions are cut towards zero when stored: 12.7 becomes 12, where rounding would give
        // 13, and -3.2 becomes -3, where rounding down would give -4.
        bar.SetLocation(Gyrant::NavigationBar::RightSide, Gyrant::Vector2(12.7, -3.2));
        observer.saveSettings();
        bar.RemoveObserver(&observer);
        bar.Destroy();
    }
    QSettings written(SettingsPath(), QSettings::IniFormat);
    // Hidden items are stored by name rather than by id, and item 3, hidden because of the linked
    // location, is not among them.
    EXPECT_EQ(written.value("Gyrant/NavigationBar/excludedItems").toStringList(), QStringList{"Pan"});
    EXPECT_EQ(written.value("Gyrant/NavigationBar/location").toInt(), 3);
    EXPECT_EQ(written.value("Gyrant/NavigationBar/locationOffset").toPoint(), QPoint(12, -3));
    EXPECT_FALSE(written.value("Gyrant/NavigationBar/visible").toBool());

    // A second bar plays the next start of the application, so what it knows can come from the
    // settings file alone.
    Gyrant::NavigationBar next;
    next.SetCameraOperations(&operations);
    next.SetRenderer(&renderer);
    KvonNavigationBarObserver observer(&next, &viewManager, &view, &written);
    observer.restoreSettings();
    next.AddObserver(&observer);
    ASSERT_TRUE(next.Create());
    EXPECT_TRUE(next.IsItemHidden(18));
    EXPECT_FALSE(next.IsItemHidden(20));
    EXPECT_EQ(next.GetLocation(), Gyrant::NavigationBar::RightSide);
    EXPECT_FALSE(next.IsItemHidden(3)); // a side bar has its grip
    // TearDown() destroys the fixture's bar, not this one.
    next.Destroy();
}

} // namespace kvonnavigationbartest
