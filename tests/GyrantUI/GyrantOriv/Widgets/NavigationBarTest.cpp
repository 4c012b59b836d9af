// The navigation bar over its drawn toolbar: the items it builds, the cube
// item and the first separator, the wheel mark, its menus' answers, and its
// location across the toolbar's lifetime.

#include "../Core/FakeCameraOperations.h"
#include "ToolbarTestRenderer.h"

#include <GyrantUI/GyrantOriv/Widgets/NavigationBar.h>
#include <GyrantUI/GyrantOriv/Widgets/NavigationBarObserver.h>
#include <GyrantUI/GyrantOriv/Widgets/Toolbar.h>

#include <gtest/gtest.h>

#include <vector>

using namespace Gyrant;
using gyranttest::FakeCameraOperations;

namespace navigationbartest {

// Adds one pan button, answers menus as told and records what it hears.
class RecordingBarObserver : public NavigationBarObserver {
public:
    void OnItemClicked(int id) override { clicks.push_back(id); }
    bool OnItemContextMenu(int id, int, int) override
    {
        contextMenus.push_back(id);
        return true;
    }
    // id is both input and output. With flyoutChoice 0 it stays untouched and the answer is false;
    // with 12 a flyout showing 11 gets 12 written back.
    bool OnFlyoutMenu(int& id, int, int) override
    {
        if (flyoutChoice == 0)
            return false;
        id = flyoutChoice;
        return true;
    }
    bool OnCustomizeMenu(int, int) override { return true; }
    void OnItemsBuilt() override { ++built; }
    // The return value is the chosen item's id, and 0 stands for no choice.
    int OnMoreMenu(int x, int y) override
    {
        moreMenus.push_back({x, y});
        return moreChoice;
    }
    void OnMoreButtonVisible(bool visible) override { moreVisible.push_back(visible); }
    // Called while the bar builds its items; what is added here ends up between the separators 43
    // and 44.
    void AddItems(std::vector<ToolbarItem>& items) override
    {
        if (!addPan)
            return;
        ToolbarItem pan;
        pan.id = 18;
        pan.width = pan.height = 28;
        Toolbar::SetItemIcon(pan, TextureID(173), 32, 32);
        items.push_back(pan);
    }
    void OnLayoutChanged(bool byDrag) override { layoutChanges.push_back(byDrag); }

    std::vector<int> clicks, contextMenus;
    std::vector<std::vector<int>> moreMenus;
    std::vector<bool> moreVisible, layoutChanges;
    int built = 0;
    int moreChoice = 0;
    int flyoutChoice = 0;
    bool addPan = true;
};

class NavigationBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bar.SetCameraOperations(&operations);
        bar.SetRenderer(&renderer);
        bar.AddObserver(&observer);
    }
    // Runs while the observer and renderer still exist, so the bar can release its textures.
    // Destroy on a bar that has none just returns false, so a test may have destroyed it already.
    void TearDown() override { bar.Destroy(); }

    // Needs a created bar, because GetToolbar() is null after Destroy and is followed here without
    // a check.
    std::vector<int> ItemIds() const
    {
        std::vector<int> ids;
        for (const ToolbarItem& item : bar.GetToolbar()->Items())
            ids.push_back(item.id);
        return ids;
    }
    // Returns a reference into the toolbar's own vector, so changes reach the bar. It must not be
    // kept across a Destroy or a new Create.
    ToolbarItem& Item(int id)
    {
        for (ToolbarItem& item : bar.GetToolbar()->Items()) {
            if (item.id == id)
                return item;
        }
        // A reference has to refer to something, so a missing id yields this shared placeholder.
        // The failure is recorded and the test runs on.
        static ToolbarItem none;
        ADD_FAILURE() << "no item " << id;
        return none;
    }

    FakeCameraOperations operations;
    toolbartest::RecordingRenderer renderer;
    NavigationBar bar;
    RecordingBarObserver observer;
};

TEST_F(NavigationBarTest, CreateBuildsTheItemsAroundTheApplicationsOnes)
{
    NavigationBar bare;
    EXPECT_FALSE(bare.Create()); // no camera operations or renderer
    EXPECT_FALSE(bar.AddObserver(nullptr));
    EXPECT_TRUE(bar.AddObserver(&observer)); // held once
    EXPECT_FALSE(bar.HasItem(5));

    ASSERT_TRUE(bar.Create());
    EXPECT_FALSE(bar.Create());
    // The observer's item 18 sits between the separators, and the more button 4 comes last. Hidden
    // items such as 3 are listed too.
    EXPECT_EQ(ItemIds(), (std::vector<int>{5, 1, 2, 3, 6, 43, 18, 44, 4}));
    EXPECT_EQ(observer.built, 1);
    EXPECT_TRUE(bar.IsItemHidden(3)); // linked to the cube: no grip
    EXPECT_TRUE(Item(4).overflow);
    EXPECT_EQ(Item(6).subItems.size(), 7u);
    EXPECT_EQ(Item(6).arrowLength, 10);
    EXPECT_EQ(Item(5).text, L"text 97");
    EXPECT_EQ(Item(6).subItems[6].icon.GetTexture(), 169);
    EXPECT_TRUE(bar.IsVisible());
    // The textures are referenced while the resources exist.
    EXPECT_EQ(renderer.textureRefCounts[162], 1u);
    EXPECT_EQ(renderer.textureRefCounts[163], 2u); // the flyout and its first wheel
    EXPECT_TRUE(bar.Destroy());
    EXPECT_EQ(bar.GetToolbar(), nullptr);
    EXPECT_FALSE(bar.Destroy());
    // Each reference must be given back exactly once: 163 was taken twice and has to fall by two.
    EXPECT_EQ(renderer.textureRefCounts[162], 0u);
    EXPECT_EQ(renderer.textureRefCounts[163], 0u);
}

TEST_F(NavigationBarTest, CubeItemStaysHiddenWhileTheCubeIsShown)
{
    ASSERT_TRUE(bar.Create());
    bar.SetNadrixVisible(true);
    EXPECT_TRUE(Item(5).hidden);
    // Two facts are kept apart: what the application asked for, and whether the toolbar item is
    // hidden now. The request is refused while the cube is shown, so the item stays hidden
    // although IsItemHidden says false.
    EXPECT_FALSE(bar.SetItemHidden(5, false));
    EXPECT_TRUE(Item(5).hidden);
    EXPECT_FALSE(bar.IsItemHidden(5)); // the application's request
    bar.SetNadrixVisible(false);
    EXPECT_FALSE(Item(5).hidden);

    // Now the application itself hides the item, and that must outlast the cube being shown and
    // hidden again.
    EXPECT_TRUE(bar.SetItemHidden(5, true));
    bar.SetNadrixVisible(true);
    bar.SetNadrixVisible(false);
    EXPECT_TRUE(Item(5).hidden);
    EXPECT_TRUE(bar.IsItemHidden(5));
    EXPECT_FALSE(bar.IsItemOverflowed(5));
}

// In the order 5, 1, 2, 3, 6, 43, 18, 44, 4 the buttons before separator 43 are 5 and 6, and after
// it 18. Hiding 5 leaves 6, so 43 stays; hiding both removes it, and so does hiding 18 alone.
TEST_F(NavigationBarTest, FirstSeparatorNeedsItemsOnBothSides)
{
    ASSERT_TRUE(bar.Create());
    EXPECT_FALSE(Item(43).hidden);
    EXPECT_TRUE(bar.SetItemHidden(5, true));
    EXPECT_FALSE(Item(43).hidden);
    EXPECT_TRUE(bar.SetItemHidden(6, true));
    EXPECT_TRUE(Item(43).hidden);
    EXPECT_TRUE(bar.SetItemHidden(6, false));
    EXPECT_FALSE(Item(43).hidden);
    // Nothing left between the two separators.
    EXPECT_TRUE(bar.SetItemHidden(18, true));
    EXPECT_TRUE(Item(43).hidden);
    EXPECT_TRUE(bar.SetItemHidden(18, false));
    EXPECT_FALSE(Item(43).hidden);
}

TEST_F(NavigationBarTest, CurrentWheelIsCheckedOnTheFlyout)
{
    ASSERT_TRUE(bar.Create());
    bar.SetCurrentWheel(5); // mini tour building
    // Reached by position, because the flyout takes the id of the sub-item it shows: Item(6) would
    // find nothing while it is 9.
    EXPECT_EQ(bar.GetToolbar()->Items()[4].id, 9);
    EXPECT_TRUE(bar.IsItemChecked(9));
    bar.SetCurrentWheel(7); // no such wheel: nothing changes
    EXPECT_TRUE(bar.IsItemChecked(9));
    // Unlike 7, this value clears the mark, yet the flyout keeps its id and picture.
    bar.SetCurrentWheel(8);
    EXPECT_FALSE(bar.IsItemChecked(9));
    EXPECT_EQ(bar.GetToolbar()->Items()[4].id, 9); // still shows the last wheel
    bar.SetCurrentWheel(2);
    EXPECT_TRUE(bar.IsItemChecked(6));
}

TEST_F(NavigationBarTest, MoreAndFlyoutMenusSelectWhatTheObserverChose)
{
    ASSERT_TRUE(bar.Create());
    ToolbarItem& more = Item(4);
    // The box spans 94.6 to 106.6 across and 44.4 to 56.4 in height. The menu opens at its
    // greatest x and smallest y with the fractions cut off, hence 106 and 44.
    more.rectangle = Box2{Vector2(100.6, 50.4), Vector2(6, 6)};
    EXPECT_FALSE(bar.HandleItemPressed(more));
    EXPECT_EQ(observer.moreMenus, (std::vector<std::vector<int>>{{106, 44}}));
    EXPECT_TRUE(observer.clicks.empty());

    // Choosing 11 from the more menu counts as a click on it, and the flyout that holds 11 as a
    // sub-item takes over its id.
    observer.moreChoice = 11;
    EXPECT_TRUE(bar.HandleItemPressed(Item(4)));
    EXPECT_EQ(observer.clicks, std::vector<int>{11});
    EXPECT_TRUE(bar.HasItem(11));

    observer.flyoutChoice = 0;
    EXPECT_FALSE(bar.HandleFlyoutPressed(Item(11)));
    observer.flyoutChoice = 11; // the same id is no choice
    EXPECT_FALSE(bar.HandleFlyoutPressed(Item(11)));
    observer.flyoutChoice = 12;
    EXPECT_TRUE(bar.HandleFlyoutPressed(Item(11)));
    EXPECT_TRUE(bar.HasItem(12));
    EXPECT_FALSE(bar.HandleItemPressed(Item(18))); // only customise and more
}

TEST_F(NavigationBarTest, ContextMenusSkipTheFrameItems)
{
    ASSERT_TRUE(bar.Create());
    // The observer would answer true to any context menu, so a false here means the bar did not
    // ask it.
    for (int id : {1, 2, 3, 43, 44})
        EXPECT_FALSE(bar.HandleItemContextMenu(Item(id))) << id;
    EXPECT_TRUE(observer.contextMenus.empty());
    EXPECT_TRUE(bar.HandleItemContextMenu(Item(18)));
    EXPECT_TRUE(bar.HandleItemContextMenu(Item(4)));
    EXPECT_EQ(observer.contextMenus, (std::vector<int>{18, 4}));
}

TEST_F(NavigationBarTest, LocationSurvivesTheToolbarAndReportsCorners)
{
    // Set while there is no toolbar yet: the bar has to store the place and apply it when Create
    // builds one.
    bar.SetLocation(NavigationBar::TopSide, Vector2(12.5, 0));
    ASSERT_TRUE(bar.Create());
    EXPECT_EQ(bar.GetToolbar()->GetDockSide(), Toolbar::Top);
    EXPECT_FALSE(bar.IsItemHidden(3));
    bar.SetViewportSize(800, 600);
    EXPECT_EQ(bar.GetLocation(), NavigationBar::TopSide);
    EXPECT_DOUBLE_EQ(bar.GetLocationOffset().x, 12.5);
    // The second toolbar is a new object, so side and offset can only come from what the bar
    // itself kept.
    bar.Destroy();
    ASSERT_TRUE(bar.Create());
    EXPECT_EQ(bar.GetLocation(), NavigationBar::TopSide);
    EXPECT_DOUBLE_EQ(bar.GetLocationOffset().x, 12.5);

    // The view manager docks a linked bar in the cube's corner.
    bar.GetToolbar()->SetDockSide(Toolbar::TopRight);
    EXPECT_EQ(bar.GetLocation(), NavigationBar::LinkedToNadrix);
    bar.SetLinkedToNadrix(false);
    // Unlinking turns the corner into a plain side, TopRight into RightSide, and the grip comes
    // back so that the bar can be dragged.
    EXPECT_EQ(bar.GetLocation(), NavigationBar::RightSide);
    EXPECT_FALSE(bar.IsItemHidden(3));
    bar.SetLinkedToNadrix(true);
    EXPECT_TRUE(bar.IsItemHidden(3));
    bar.GetToolbar()->SetDockSide(Toolbar::BottomLeft);
    EXPECT_EQ(bar.GetLocation(), NavigationBar::LinkedToNadrix);
    // Just two reports over all the steps so far, and neither counts as a drag.
    EXPECT_EQ(observer.layoutChanges, (std::vector<bool>{false, false}));

    // A place the user dragged the bar to is kept by Destroy.
    bar.SetLocation(NavigationBar::LeftSide, Vector2());
    bar.GetToolbar()->SetOffset(Vector2(0, -40));
    // The offset was set on the toolbar directly, so Destroy has to read it back before the
    // toolbar goes.
    bar.Destroy();
    EXPECT_EQ(bar.GetLocation(), NavigationBar::LeftSide);
    EXPECT_DOUBLE_EQ(bar.GetLocationOffset().y, -40.0);
}

TEST_F(NavigationBarTest, MoreButtonVisibilityReachesTheObservers)
{
    ASSERT_TRUE(bar.Create());
    bar.SetViewportSize(800, 600);
    // The first layout fits, so nothing is reported; a notice comes only when the button's
    // visibility changes.
    EXPECT_TRUE(observer.moreVisible.empty());
    // At a height of 100 the items no longer fit. That brings one notice, and growing back brings
    // one more.
    bar.SetViewportSize(800, 100);
    EXPECT_EQ(observer.moreVisible, std::vector<bool>{true});
    EXPECT_TRUE(bar.IsItemOverflowed(18));
    bar.SetViewportSize(800, 600);
    EXPECT_EQ(observer.moreVisible, (std::vector<bool>{true, false}));
}

} // namespace navigationbartest
