// The drawn toolbar: measuring, fitting and docking, the pointer over its
// items, sub-item selection, and what it draws and how it fades.

#include "../Core/FakeCameraOperations.h"
#include "ToolbarTestRenderer.h"

#include <GyrantUI/GyrantOriv/Core/Tool.h>
#include <GyrantUI/GyrantOriv/Core/ViewManager.h>
#include <GyrantUI/GyrantOriv/Widgets/Toolbar.h>
#include <GyrantUI/GyrantOriv/Widgets/ToolbarObserver.h>

#include <gtest/gtest.h>

#include <vector>

using namespace Gyrant;
using gyranttest::FakeCameraOperations;
using toolbartest::RecordingRenderer;

namespace toolbartest {

// Without a texture the item gets no icon. The text holds the id, so tests can tell from it which
// item a tooltip or flyout shows.
ToolbarItem makeItem(int kind, int id, int width, int height, int texture = NoTexture)
{
    ToolbarItem item;
    item.kind = kind;
    item.id = id;
    item.width = width;
    item.height = height;
    if (texture != NoTexture)
        Toolbar::SetItemIcon(item, TextureID(texture), 24, 24);
    item.text = L"item " + std::to_wstring(id);
    return item;
}

// Sub-items get texture 160 + id, so sub-item 8 has 168 and a selection can be recognised by its
// picture. Their size is 0 because the flyout keeps its own size when it takes one over.
ToolbarItem makeFlyout(int id, std::vector<int> subIds)
{
    ToolbarItem item = makeItem(ToolbarItem::FlyoutButton, id, 28, 28, 163);
    item.arrowLength = 10;
    for (int sub : subIds)
        item.subItems.push_back(makeItem(ToolbarItem::Button, sub, 0, 0, 160 + sub));
    return item;
}

class CountingObserver : public ToolbarObserver {
public:
    void OnItemClicked(ToolbarItem& item) override { clicks.push_back(item.id); }
    // Returns false, and a release on the same button still produces a click.
    bool OnItemPressed(ToolbarItem& item) override
    {
        presses.push_back(item.id);
        return false;
    }
    void OnItemHoverEnter(ToolbarItem& item) override { enters.push_back(item.id); }
    void OnItemHoverLeave(ToolbarItem& item) override { leaves.push_back(item.id); }
    // handleFlyout decides the answer, which tells the toolbar whether the press on the arrow was
    // dealt with.
    bool OnFlyoutPressed(ToolbarItem& item) override
    {
        flyouts.push_back(item.id);
        return handleFlyout;
    }
    bool OnItemContextMenu(ToolbarItem&) override { return false; }
    void OnItemOverflowChanged(ToolbarItem& item) override { overflowChanges.push_back(item.id); }
    void OnDockSideChanged() override { ++dockSideChanges; }
    void OnMoved() override { ++moves; }

    std::vector<int> clicks, presses, enters, leaves, flyouts, overflowChanges;
    int dockSideChanges = 0;
    int moves = 0;
    bool handleFlyout = false;
};

// Holds one visible toolbar with its observer attached. Tests that need settings made before the
// first layout, or a fresh bar for each row, build their own.
class ToolbarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        toolbar.SetCameraOperations(&operations);
        toolbar.SetRenderer(&renderer);
        toolbar.SetVisible(true);
        toolbar.AddObserver(&observer);
    }
    // Gives the textures back while the renderer still exists.
    void TearDown() override { toolbar.DestroyResources(); }

    // Two passes: the second clamps with the measured size.
    void Show(const std::vector<ToolbarItem>& items, int width, int height)
    {
        // The items are copied in before CreateResources, which works on what the toolbar holds.
        // References from an earlier Item() call don't survive this. A failed ASSERT leaves only
        // this helper, and the calling test goes on.
        toolbar.Items() = items;
        ASSERT_TRUE(toolbar.CreateResources());
        toolbar.SetViewportSize(width, height);
        toolbar.SetViewportSize(width, height);
    }
    // The reference points into the toolbar's vector and is good until the items are replaced; a
    // missing id fails the test and gives a placeholder.
    ToolbarItem& Item(int id)
    {
        for (ToolbarItem& item : toolbar.Items()) {
            if (item.id == id)
                return item;
        }
        static ToolbarItem none;
        ADD_FAILURE() << "no item " << id;
        return none;
    }
    // Cuts the fractions off, which moves the point by less than a pixel, so the centre of an item
    // stays inside it.
    void Press(const Vector2& p) { toolbar.OnLeftButtonDown(int(p.x), int(p.y)); }

    FakeCameraOperations operations;
    RecordingRenderer renderer;
    Toolbar toolbar;
    CountingObserver observer;
};

TEST_F(ToolbarTest, DroppedBarDocksAtTheNearestEdgeAndGlidesThere)
{
    struct Row {
        int viewWidth, viewHeight;
        double dropX, dropY;
        int side;
    };
    // Box 36 x 54; a drop at the middle between left and right docks right,
    // and ties are settled among the nearest edges only.
    const Row rows[] = {
        {400, 1000, 200, 500, Toolbar::Right},  {400, 1000, 50, 500, Toolbar::Left},
        {400, 1000, 200, 950, Toolbar::Top},    {400, 1000, 200, 40, Toolbar::Bottom},
        {400, 1000, 100, 900, Toolbar::Left},   {1000, 1000, 700, 300, Toolbar::Right},
    };
    // Distances run from the drop, with y growing upwards. At (200, 500) in 400 x 1000 left and
    // right are both 200 away, and right wins. At (200, 950) the top is 50 away, so the tie at 200
    // doesn't count. At (100, 900) left and top tie at 100, and left wins; at (700, 300) right and
    // bottom tie at 300, and right wins.
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "drop at " << row.dropX << ", " << row.dropY);
        // Declared before the bar, so the fake time is in place before the bar is built and
        // outlasts it.
        gyranttest::FakeClock clock;
        Toolbar bar;
        CountingObserver seen;
        bar.SetCameraOperations(&operations);
        bar.SetRenderer(&renderer);
        bar.SetVisible(true);
        // Set before the observer is added, so this change of side isn't counted below.
        bar.SetDockSide(Toolbar::Left);
        bar.AddObserver(&seen);
        bar.Items() = {makeItem(ToolbarItem::Grip, 3, 24, 12), makeItem(ToolbarItem::Button, 20, 28, 29, 170)};
        ASSERT_TRUE(bar.CreateResources());
        bar.SetAnimationsEnabled(true);
        bar.SetViewportSize(row.viewWidth, row.viewHeight);
        bar.SetViewportSize(row.viewWidth, row.viewHeight);
        const Box2 start = bar.CurrentBox();
        ASSERT_DOUBLE_EQ(start.halfSize.x, 18.0);
        ASSERT_DOUBLE_EQ(start.halfSize.y, 27.0);

        // The first item is the grip, and the press has to land on it to start a drag.
        const Vector2 grip = bar.Items()[0].rectangle.centre;
        ASSERT_TRUE(bar.OnLeftButtonDown(int(grip.x), int(grip.y)));
        ASSERT_TRUE(bar.IsDragging());
        // The bar moves by the pointer's whole-pixel shift. Against the left edge its centre is at
        // x = 18, so a drop at 200 needs 182; a centre with a fraction could not land exactly on
        // the drop place.
        const int dx = int(row.dropX - start.centre.x);
        const int dy = int(row.dropY - start.centre.y);
        EXPECT_TRUE(bar.OnMouseMove(int(grip.x) + dx, int(grip.y) + dy));
        EXPECT_DOUBLE_EQ(bar.CurrentBox().centre.x, row.dropX);
        EXPECT_DOUBLE_EQ(bar.CurrentBox().centre.y, row.dropY);
        bar.OnLeftButtonUp(int(grip.x) + dx, int(grip.y) + dy);

        EXPECT_EQ(bar.GetDockSide(), row.side);
        EXPECT_EQ(bar.IsHorizontal(), row.side == Toolbar::Top || row.side == Toolbar::Bottom ? 1 : 0);
        EXPECT_FALSE(bar.IsDragging());
        EXPECT_EQ(seen.moves, 1);
        // A drop back on the left edge is a move but not a change of side, so just one of the two
        // notices is sent.
        EXPECT_EQ(seen.dockSideChanges, row.side == Toolbar::Left ? 0 : 1);
        // It still sits where it was dropped and glides to the edge.
        EXPECT_DOUBLE_EQ(bar.CurrentBox().centre.x, row.dropX);
        // The glide advances in Draw by the clock. With 0.3 seconds gone, two further draws must
        // have brought the bar to its edge.
        bar.Draw();
        clock.Advance(0.3);
        bar.Draw();
        bar.Draw();
        const Box2 end = bar.CurrentBox();
        switch (row.side) {
        // The top edge is at y = viewHeight and the bottom at 0. Only the coordinate across the
        // edge is checked here.
        case Toolbar::Left: EXPECT_DOUBLE_EQ(end.Min().x, 0.0); break;
        case Toolbar::Right: EXPECT_DOUBLE_EQ(end.Max().x, row.viewWidth); break;
        case Toolbar::Top: EXPECT_DOUBLE_EQ(end.Max().y, row.viewHeight); break;
        default: EXPECT_DOUBLE_EQ(end.Min().y, 0.0); break;
        }
        // Along the edge it stays at the drop place.
        if (bar.IsHorizontal())
            EXPECT_DOUBLE_EQ(end.centre.x, row.dropX);
        else
            EXPECT_DOUBLE_EQ(end.centre.y, row.dropY);
        bar.DestroyResources();
    }
}

TEST_F(ToolbarTest, ItemsThatDoNotFitOverflowFromTheEndAndShowTheMoreButton)
{
    ToolbarItem more = makeItem(ToolbarItem::MoreButton, 4, 12, 12);
    // Starts out overflowed, which for this button means not needed. The first layout then changes
    // nothing, and no notice is expected.
    more.overflow = true;
    // Measured length 98 along a vertical bar.
    Show({makeItem(ToolbarItem::CloseButton, 1, 10, 10, 155), makeItem(ToolbarItem::CustomizeButton, 2, 10, 10, 156),
          makeItem(ToolbarItem::Grip, 3, 24, 12), makeItem(ToolbarItem::Button, 20, 28, 28, 170),
          makeItem(ToolbarItem::Separator, 43, 4, 4), makeItem(ToolbarItem::Button, 21, 28, 28, 171), more},
         400, 200);
    EXPECT_DOUBLE_EQ(toolbar.CurrentBox().halfSize.y, 49.0);
    for (int id : {1, 2, 3, 20, 43, 21})
        EXPECT_FALSE(toolbar.IsItemOverflowed(id)) << id;
    EXPECT_TRUE(toolbar.IsItemOverflowed(4));
    EXPECT_TRUE(observer.overflowChanges.empty());

    // 60 is too short for the measured 98. The buttons 20 and 21, separator 43 and customise
    // button 2 give way, while close button 1 and grip 3 stay and the more button appears.
    toolbar.SetViewportSize(400, 60);
    for (int id : {2, 21, 43, 20})
        EXPECT_TRUE(toolbar.IsItemOverflowed(id)) << id;
    EXPECT_FALSE(toolbar.IsItemOverflowed(1));
    EXPECT_FALSE(toolbar.IsItemOverflowed(3));
    EXPECT_FALSE(toolbar.IsItemOverflowed(4));
    // Notices follow the order of the items, not the order in which they were dropped. The last is
    // for the more button, whose flag changes the other way.
    EXPECT_EQ(observer.overflowChanges, (std::vector<int>{2, 20, 43, 21, 4}));
    EXPECT_LE(toolbar.CurrentBox().halfSize.y * 2, 60.0);

    observer.overflowChanges.clear();
    toolbar.SetViewportSize(400, 200);
    EXPECT_FALSE(toolbar.IsItemOverflowed(21));
    EXPECT_TRUE(toolbar.IsItemOverflowed(4));
    // The same five flags flip back, so there are five notices again.
    EXPECT_EQ(observer.overflowChanges.size(), 5u);
}

TEST_F(ToolbarTest, OnlyTheFirstGripTakesPartForGood)
{
    Show({makeItem(ToolbarItem::Grip, 3, 24, 12), makeItem(ToolbarItem::Button, 20, 28, 28, 170),
          makeItem(ToolbarItem::Grip, 30, 24, 12)},
         400, 400);
    EXPECT_FALSE(toolbar.IsItemHidden(3));
    EXPECT_TRUE(toolbar.IsItemHidden(30));
    // Hiding the first grip must not promote the second one, even after a Refresh.
    EXPECT_TRUE(toolbar.SetItemHidden(3, true));
    toolbar.Refresh();
    EXPECT_TRUE(toolbar.IsItemHidden(30));
}

TEST_F(ToolbarTest, AvailableLengthLeavesRoomForTheCubeAndTheStrip)
{
    struct Row {
        int side, cubeCorner;
        int expected;
    };
    // View 800 x 600, cube 100 x 80, strip 300 x 40.
    const Row rows[] = {
        {Toolbar::Left, 2, 600 - 40 - 80},  // cube in the top-left corner
        {Toolbar::Left, 0, 600 - 40},       // cube on the other side
        {Toolbar::Right, 0, 600 - 80},      // room beside the strip
        {Toolbar::Top, 0, 600},
    };
    toolbar.SetViewportSize(800, 600);
    toolbar.SetReservedTopStrip(300, 40);
    // Centre and half size, so the cube is 100 x 80. The rows change only the corner number while
    // these bounds stay, so the result rests on the cube's size and corner, not its place.
    toolbar.SetNadrixBounds(Box2{Vector2(700, 500), Vector2(50, 40)});
    // A left bar loses the strip's 40, and the cube's 80 when the cube shares its side: 600 - 40 -
    // 80 = 480. A right bar 36 wide fits in the 500 beside the strip, so it loses only the cube:
    // 520.
    for (const Row& row : rows) {
        toolbar.SetDockSide(row.side);
        toolbar.SetNadrixCorner(row.cubeCorner);
        EXPECT_EQ(toolbar.AvailableLengthVertical(36), row.expected) << row.side << " " << row.cubeCorner;
    }
    toolbar.SetDockSide(Toolbar::Top);
    toolbar.SetNadrixCorner(0);
    // Corner 0 shares the top edge, so the cube's width of 100 comes off; with corner 1 the whole
    // width is free.
    EXPECT_EQ(toolbar.AvailableLengthHorizontal(), 800 - 100);
    toolbar.SetNadrixCorner(1);
    EXPECT_EQ(toolbar.AvailableLengthHorizontal(), 800);
}

TEST_F(ToolbarTest, DraggingACornerBarMakesItASideBarAtTheSamePlace)
{
    toolbar.SetDockSide(Toolbar::TopLeft);
    // The second margin keeps the bar 20 below the top of the 400-high view, hence 380 for its
    // upper edge.
    toolbar.SetCornerMargins(0, 20);
    Show({makeItem(ToolbarItem::Grip, 3, 24, 12), makeItem(ToolbarItem::Button, 20, 28, 29, 170)}, 400, 400);
    const Box2 before = toolbar.CurrentBox();
    EXPECT_DOUBLE_EQ(before.Max().y, 380.0);
    EXPECT_DOUBLE_EQ(before.Min().x, 0.0);

    const Vector2 grip = Item(3).rectangle.centre;
    Press(grip);
    // The press alone turns the corner into a side. The offset along that side must then make up
    // for the lost corner position, or the bar would jump.
    EXPECT_EQ(toolbar.GetDockSide(), Toolbar::Left);
    // A move of zero length: if the box shifts now, the offset was converted wrongly.
    toolbar.OnMouseMove(int(grip.x), int(grip.y));
    EXPECT_DOUBLE_EQ(toolbar.CurrentBox().centre.x, before.centre.x);
    EXPECT_DOUBLE_EQ(toolbar.CurrentBox().centre.y, before.centre.y);
}

TEST_F(ToolbarTest, TopBarReachingIntoTheReservedStripSitsBelowIt)
{
    struct Row {
        double offsetX;
        double top;
    };
    // The strip covers x from 0 to 300 in a view 800 wide. Offset -300 puts the centre at 100,
    // inside it, so the top drops to 600 - 40 = 560. Offset 0 puts the centre at 400, clear of the
    // strip.
    const Row rows[] = {{-300, 560}, {0, 600}};
    for (const Row& row : rows) {
        // Gets neither camera operations nor visibility; the layout is worked out without them.
        Toolbar bar;
        bar.SetDockSide(Toolbar::Top);
        bar.SetOffset(Vector2(row.offsetX, 0));
        bar.SetReservedTopStrip(300, 40);
        bar.Items() = {makeItem(ToolbarItem::Button, 20, 28, 28)};
        bar.SetRenderer(&renderer);
        ASSERT_TRUE(bar.CreateResources());
        bar.SetViewportSize(800, 600);
        bar.SetViewportSize(800, 600);
        EXPECT_DOUBLE_EQ(bar.CurrentBox().Max().y, row.top) << row.offsetX;
        bar.DestroyResources();
    }
}

TEST_F(ToolbarTest, ReleasingOutsideThePressedButtonSendsNoClick)
{
    Show({makeItem(ToolbarItem::Button, 20, 28, 28, 170)}, 400, 400);
    const Vector2 inside = Item(20).rectangle.centre;
    // y grows upwards, so this point lies 100 below the button's centre.
    const Vector2 outside(inside.x, inside.y - 100);

    Press(inside);
    EXPECT_EQ(Item(20).state, ToolbarItem::Pressed);
    EXPECT_EQ(observer.presses, std::vector<int>{20});
    toolbar.OnMouseMove(int(outside.x), int(outside.y));
    // Off the button it falls back to Hovered and stays the item being pressed, so coming back can
    // press it again.
    EXPECT_EQ(Item(20).state, ToolbarItem::Hovered);
    // The release is taken by the toolbar, although it brings no click.
    EXPECT_TRUE(toolbar.OnLeftButtonUp(int(outside.x), int(outside.y)));
    EXPECT_TRUE(observer.clicks.empty());
    EXPECT_FALSE(toolbar.IsItemPressed());

    // Leaving and returning before the release must still count as a click.
    Press(inside);
    toolbar.OnMouseMove(int(outside.x), int(outside.y));
    toolbar.OnMouseMove(int(inside.x), int(inside.y));
    EXPECT_EQ(Item(20).state, ToolbarItem::Pressed);
    EXPECT_TRUE(toolbar.OnLeftButtonUp(int(inside.x), int(inside.y)));
    EXPECT_EQ(observer.clicks, std::vector<int>{20});
    // The pointer is still over the button after the click, so the button is hovered and its
    // tooltip text is available.
    EXPECT_EQ(Item(20).state, ToolbarItem::Hovered);
    EXPECT_EQ(toolbar.GetTooltipText(), L"item 20");
}

TEST_F(ToolbarTest, PressOnTheFlyoutArrowClicksOnlyWhenHandled)
{
    for (bool handled : {false, true}) {
        SCOPED_TRACE(handled);
        // Assigning resets the counts in place. The object's address stays the same, so the
        // toolbar's registration still holds.
        observer = CountingObserver();
        observer.handleFlyout = handled;
        Show({makeFlyout(6, {6, 7})}, 400, 400);
        Press(Item(6).arrowPart.centre);
        EXPECT_EQ(Item(6).state, ToolbarItem::PressedArrow);
        EXPECT_EQ(observer.flyouts, std::vector<int>{6});
        // The click is sent on the press itself, before any release, and only if the observer
        // handled the flyout.
        EXPECT_EQ(observer.clicks.size(), handled ? 1u : 0u);
        EXPECT_TRUE(observer.presses.empty());
        // Ends the press far from the item, so the next round, or the plain press below, starts
        // with nothing held.
        toolbar.OnLeftButtonUp(-10, -10);
    }
    // On the main part it is a plain press.
    Press(Item(6).mainPart.centre);
    EXPECT_EQ(observer.presses, std::vector<int>{6});
}

TEST_F(ToolbarTest, DisabledItemsAndSuspendedInputTakeNoHover)
{
    ToolbarItem off = makeItem(ToolbarItem::Button, 20, 28, 28, 170);
    off.enabled = false;
    Show({off, makeItem(ToolbarItem::Button, 21, 28, 28, 171)}, 400, 400);
    const Vector2 disabled = Item(20).rectangle.centre;
    const Vector2 enabled = Item(21).rectangle.centre;

    // A disabled item keeps its own state under the pointer, and hovered id 0 means that there is
    // no hovered item.
    toolbar.OnMouseMove(int(disabled.x), int(disabled.y));
    EXPECT_EQ(Item(20).state, ToolbarItem::Disabled);
    EXPECT_EQ(toolbar.GetHoveredItemId(), 0);
    EXPECT_TRUE(toolbar.GetTooltipText().empty());
    Press(disabled);
    EXPECT_FALSE(toolbar.IsItemPressed());
    toolbar.OnLeftButtonUp(int(disabled.x), int(disabled.y));
    EXPECT_TRUE(observer.clicks.empty());

    toolbar.OnMouseMove(int(enabled.x), int(enabled.y));
    EXPECT_EQ(toolbar.GetHoveredItemId(), 21);
    // Suspending freezes the hover instead of clearing it: the pointer calls return false, and 21
    // is still the hovered item after a move to the other one.
    toolbar.SetInputSuspended(true);
    EXPECT_FALSE(toolbar.OnLeftButtonDown(int(enabled.x), int(enabled.y)));
    EXPECT_FALSE(toolbar.OnMouseMove(int(disabled.x), int(disabled.y)));
    EXPECT_EQ(toolbar.GetHoveredItemId(), 21);
    EXPECT_FALSE(toolbar.IsItemPressed());
    EXPECT_TRUE(observer.presses.empty());
}

TEST_F(ToolbarTest, SubItemsAreSelectedAndCheckedOnTheirFlyout)
{
    Show({makeFlyout(6, {6, 7, 8}), makeItem(ToolbarItem::Button, 20, 28, 28, 170)}, 400, 400);
    EXPECT_FALSE(toolbar.SelectItem(20));
    EXPECT_FALSE(toolbar.SetItemChecked(7, false)); // unchecked flyout
    EXPECT_FALSE(toolbar.SelectItem(99));

    // Checking a sub-item also selects it. The flyout takes over id 8, its text and texture 160 +
    // 8 = 168, and the id 6 it had is no longer found.
    EXPECT_TRUE(toolbar.SetItemChecked(8, true));
    EXPECT_TRUE(toolbar.HasItem(8));
    EXPECT_FALSE(toolbar.HasItem(6));
    EXPECT_TRUE(toolbar.IsItemChecked(8));
    const ToolbarItem& flyout = toolbar.Items()[0];
    EXPECT_EQ(flyout.icon.GetTexture(), 168);
    EXPECT_EQ(flyout.text, L"item 8");
    EXPECT_EQ(flyout.width, 28); // size and sub-items stay
    EXPECT_EQ(flyout.subItems.size(), 3u);

    EXPECT_TRUE(toolbar.SetItemChecked(6, false)); // whichever sub-item it shows
    EXPECT_FALSE(toolbar.IsItemChecked(8));
    EXPECT_TRUE(toolbar.SelectItem(7));
    EXPECT_EQ(toolbar.Items()[0].id, 7);
    // Hidden and checked belong to the flyout as a whole, so hiding by sub-item 8 hides the flyout
    // that now shows 7.
    EXPECT_TRUE(toolbar.SetItemHidden(8, true));
    EXPECT_TRUE(toolbar.IsItemHidden(7));
}

TEST_F(ToolbarTest, OpacityFollowsThePointerDistance)
{
    EXPECT_DOUBLE_EQ(Toolbar::SetOpacityThreshold(1.5), 1.5); // out of range: kept at 0.01
    Show({makeItem(ToolbarItem::Button, 20, 28, 28, 170)}, 400, 400);
    const Box2 box = toolbar.CurrentBox();
    // The shorter side of the bar is the unit for the pointer distances below.
    const double d = 2.0 * std::min(box.halfSize.x, box.halfSize.y);
    const double left = box.Min().x;
    const int y = int(box.centre.y);
    struct Row {
        double x;
        double opacity;
    };
    // Up to one unit away the bar is fully opaque, and from five units on it has 0.3. Far and near
    // places alternate, so each row has to change the opacity.
    const Row rows[] = {{left - 5 * d, 0.3}, {left - d, 1.0}, {left - 6 * d, 0.3}, {box.centre.x, 1.0}};
    for (const Row& row : rows) {
        toolbar.OnMouseMove(int(row.x), y);
        EXPECT_NEAR(toolbar.CurrentOpacity(), row.opacity, 1e-6) << row.x;
    }
    // Halfway along the ramp, on the eased curve.
    toolbar.OnMouseMove(int(left - 3 * d), y);
    EXPECT_NEAR(toolbar.CurrentOpacity(), 0.65, 0.01);

    toolbar.OnMouseMove(int(box.centre.x), y);
    // Suspended input counts like a distant pointer even with the pointer on the bar. Lifting it
    // restores full opacity without another move.
    toolbar.SetInputSuspended(true);
    EXPECT_NEAR(toolbar.CurrentOpacity(), 0.3, 1e-6);
    toolbar.SetInputSuspended(false);
    EXPECT_NEAR(toolbar.CurrentOpacity(), 1.0, 1e-6);
    // The toolbar isn't told about this flag; it picks the value up in Draw, so a frame is needed
    // before the check.
    operations.GetApplicationParameters().navigationActive = true;
    toolbar.Draw();
    EXPECT_NEAR(toolbar.CurrentOpacity(), 0.3, 1e-6);
}

TEST_F(ToolbarTest, ItemsAreFilledAndOutlinedByState)
{
    ToolbarItem off = makeItem(ToolbarItem::Button, 20, 28, 28, 170);
    off.enabled = false;
    Show({off, makeFlyout(6, {6, 7})}, 400, 400);
    // Pressing the arrow gives the flyout's two parts different states: the arrow takes the
    // pressed colour and the main part the hover colour.
    Press(Item(6).arrowPart.centre);
    // Drops what was logged before, so the counts below are those of a single frame.
    renderer.Clear();
    toolbar.Draw();
    EXPECT_EQ(renderer.lastMode, Renderer::Overlay2D);

    const Toolbar::Colour& pressed = Toolbar::Colours[4];
    const Toolbar::Colour& hover = Toolbar::Colours[3];
    // Quads are found by their exact fill colour. The disabled button must get neither of the two,
    // so there is exactly one quad of each.
    const auto pressedQuads = renderer.QuadsOf(float(pressed.red), float(pressed.green), float(pressed.blue));
    const auto hoverQuads = renderer.QuadsOf(float(hover.red), float(hover.green), float(hover.blue));
    ASSERT_EQ(pressedQuads.size(), 1u);
    ASSERT_EQ(hoverQuads.size(), 1u);
    const Box2 arrow = Item(6).arrowPart;
    const Box2 main = Item(6).mainPart;
    // Indices 0 and 1 are the first corner's x and y, and 7 is the y of a corner on the upper
    // edge. That is enough to tell the arrow's quad from the main part's.
    EXPECT_FLOAT_EQ(pressedQuads[0].positions[0], float(arrow.Min().x));
    EXPECT_FLOAT_EQ(pressedQuads[0].positions[1], float(arrow.Min().y));
    EXPECT_FLOAT_EQ(pressedQuads[0].positions[7], float(arrow.Max().y));
    EXPECT_FLOAT_EQ(hoverQuads[0].positions[1], float(main.Min().y));
    EXPECT_FLOAT_EQ(hoverQuads[0].positions[7], float(main.Max().y));

    // Outlines only around the flyout and its arrow part.
    int outlines = 0;
    for (const auto& g : renderer.geometry) {
        if (g.count == 4 && g.material.drawMode == Renderer::WireframeOnTop)
            ++outlines;
    }
    EXPECT_EQ(outlines, 2);

    // The disabled button's image at half opacity; the corners at full.
    bool sawDisabled = false;
    // The flag is needed because the loop would pass without checking anything if image 170 were
    // never drawn.
    for (const auto& image : renderer.images) {
        if (image.texture == 170) {
            EXPECT_DOUBLE_EQ(image.opacity, 0.5);
            sawDisabled = true;
        }
    }
    EXPECT_TRUE(sawDisabled);
}

TEST_F(ToolbarTest, HiddenToolbarDrawsUntilItsFadeOutEnds)
{
    // Created before the toolbar is shown, so the fade is measured in fake time alone.
    gyranttest::FakeClock clock;
    Show({makeItem(ToolbarItem::Button, 20, 28, 28, 170)}, 400, 400);
    const Vector2 centre = toolbar.CurrentBox().centre;
    toolbar.OnMouseMove(int(centre.x), int(centre.y)); // fully opaque
    // Switched on only once the bar is opaque, so that the fade-out starts from 1.
    toolbar.SetAnimationsEnabled(true);
    toolbar.SetVisible(false);
    // The answer changes at once, although frames are still drawn while the bar fades.
    EXPECT_FALSE(toolbar.IsVisible());
    toolbar.Draw();
    EXPECT_EQ(renderer.frames, 1);
    clock.Advance(0.25);
    toolbar.Draw();
    EXPECT_EQ(renderer.frames, 2);
    // Half the opacity is left after 0.25 seconds. The next step brings the total to 0.55, by
    // which time the fade must be over.
    EXPECT_NEAR(toolbar.CurrentOpacity(), 0.5, 0.05);
    clock.Advance(0.3);
    toolbar.Draw();
    toolbar.Draw();
    const int framesAtEnd = renderer.frames;
    // Two frames were drawn before, and the two draws after the last step may add one each. From
    // then on a draw must not open a frame.
    EXPECT_LE(framesAtEnd, 4);
    toolbar.Draw();
    EXPECT_EQ(renderer.frames, framesAtEnd);
    EXPECT_DOUBLE_EQ(toolbar.CurrentOpacity(), 0.0);
}

// Accepts each press and release, so the count shows whether the view manager passed the press on
// to the tool.
struct CountingTool : Tool {
    bool OnButtonDown(int, int) override
    {
        ++presses;
        return true;
    }
    bool OnButtonUp(int, int) override { return true; }
    int presses = 0;
};

TEST_F(ToolbarTest, AFurtherToolbarOfTheViewManagerTakesThePressesOverIt)
{
    Show({makeItem(ToolbarItem::Button, 1, 28, 28, 170)}, 400, 300);
    ViewManager manager;
    // Operations and renderer are given to the manager before StartUp, and they are the same fakes
    // that the toolbar uses.
    manager.SetCameraOperations(&operations);
    manager.SetRenderer(&renderer);
    // The pointer is kept to read the count, which happens only before ShutDown.
    auto* tool = new CountingTool();
    ASSERT_TRUE(manager.RegisterTool(1, tool));
    ASSERT_TRUE(manager.StartUp());
    ASSERT_TRUE(manager.ActivateTool(1));
    EXPECT_FALSE(manager.AddToolbar(nullptr));
    ASSERT_TRUE(manager.AddToolbar(&toolbar));
    ASSERT_TRUE(manager.AddToolbar(&toolbar));
    EXPECT_EQ(manager.toolbars.size(), 1u) << "added again, it is moved, not doubled";

    const Vector2 button = Item(1).rectangle.centre;
    // The move comes first, as it tells the manager that the pointer is over a toolbar and so bars
    // the tool from input.
    manager.OnMouseMove(int(button.x), int(button.y));
    EXPECT_TRUE(manager.IsPointerOverToolbar());
    EXPECT_FALSE(manager.IsToolInputAllowed());
    EXPECT_TRUE(manager.OnLeftButtonDown(int(button.x), int(button.y)));
    EXPECT_TRUE(manager.OnLeftButtonUp(int(button.x), int(button.y)));
    EXPECT_EQ(observer.clicks, std::vector<int>{1});
    EXPECT_EQ(tool->presses, 0) << "the toolbar took the press";

    // No pointer move follows, so the removal itself has to end the state of being over a toolbar,
    // or the tool would miss the next press.
    ASSERT_TRUE(manager.RemoveToolbar(&toolbar));
    manager.OnLeftButtonDown(int(button.x), int(button.y));
    manager.OnLeftButtonUp(int(button.x), int(button.y));
    EXPECT_EQ(tool->presses, 1) << "without the toolbar the tool has it";
    manager.ShutDown();
}

} // namespace toolbartest
