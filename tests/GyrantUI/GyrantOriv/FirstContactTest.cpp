// The first-contact chooser: it expands under the pointer, switches pages by
// its tabs and shows the wheel a click on an offer picks.

#include "WheelFixture.h"

using namespace Gyrant;
using wheeltest::WheelFixture;

namespace firstcontacttest {

// Keys for areas of the chooser, which the fixture's helpers turn into pointer positions.
const Vector3 hotArea(1, 0, 0), neutral(0, 1, 1), newTab(0, 0.5, 0), tourOffer(0, 1, 0);

} // namespace firstcontacttest

using namespace firstcontacttest;

TEST_F(WheelFixture, HoverExpandsTheChooserAndAClickOnAnOfferShowsItsWheel)
{
    // Must precede start(), because the chooser is created there or not at all.
    wheel.GetParameters().firstContactDisabled = false;
    start();
    TrackMenu* chooser = wheel.GetFirstContactMenu();
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(chooser->IsVisible());
    EXPECT_EQ(wheel.GetShownFirstContactPicture(), 77);

    // A click on the collapsed balloon is not taken.
    const Vector2 body = hover(chooser, neutral);
    EXPECT_FALSE(wheel.MouseDown(int(body.x), int(body.y)));
    wheel.MouseUp(int(body.x), int(body.y));
    EXPECT_EQ(wheel.GetShownFirstContactPicture(), 77);

    hover(chooser, hotArea);
    EXPECT_EQ(wheel.GetShownFirstContactPicture(), 78);
    EXPECT_TRUE(wheel.IsFirstContactExpanded());
    // Expanding is enough to count as seen; no offer has been clicked yet.
    EXPECT_TRUE(wheel.GetParameters().firstContactSeen);
    wheel.MouseMove(int(body.x), int(body.y));
    EXPECT_EQ(wheel.GetShownFirstContactPicture(), 78) << "the neutral area keeps the picture";
    const Vector2 offer = hover(chooser, tourOffer);
    EXPECT_EQ(wheel.GetShownFirstContactPicture(), 80);

    observer.log.clear();
    // The press does all the work: it picks the wheel and hides the chooser. The release is still
    // taken, so that it does not reach the scene, but adds no entry to the log.
    EXPECT_TRUE(wheel.MouseDown(int(offer.x), int(offer.y)));
    EXPECT_EQ(wheel.GetCurrentType(), MiniTourBuildingWheel);
    EXPECT_FALSE(chooser->IsVisible());
    EXPECT_TRUE(wheel.MouseUp(int(offer.x), int(offer.y)));
    EXPECT_EQ(observer.log, (std::vector<std::string>{"choice 6", "chooser closed", "shown 5"}))
        << "the release reports nothing";
}

TEST_F(WheelFixture, TheNewTabSwitchesPageAndMapAndLeavingCollapses)
{
    wheel.GetParameters().firstContactDisabled = false;
    start();
    TrackMenu* chooser = wheel.GetFirstContactMenu();
    wheel.SetFirstContactPosition(10, 20);
    // The chooser is expanded first, since the collapsed balloon takes no clicks.
    hover(chooser, hotArea);
    ASSERT_TRUE(wheel.IsFirstContactExpanded());
    const Vector2 tab = hover(chooser, newTab);
    EXPECT_TRUE(wheel.MouseDown(int(tab.x), int(tab.y)));
    wheel.MouseUp(int(tab.x), int(tab.y));
    EXPECT_EQ(wheel.GetShownFirstContactPicture(), 85);
    EXPECT_FALSE(wheel.IsFamiliarPage());
    // A tab changes the page only and picks no wheel.
    EXPECT_EQ(wheel.GetCurrentType(), NoWheel);
    // Looked up after the tab press, when the new page's map is in use.
    const Vector2 viewOffer = keyPoint(chooser, Vector3(0.5, 0.5, 0)); // only on the new page's map
    wheel.MouseMove(int(viewOffer.x), int(viewOffer.y));
    EXPECT_EQ(wheel.GetShownFirstContactPicture(), 86);

    observer.log.clear();
    wheel.MouseMove(700, 590); // off the balloon
    // Collapsing keeps the page: the picture is 84, not the 77 of the first page.
    EXPECT_EQ(wheel.GetShownFirstContactPicture(), 84);
    EXPECT_EQ(observer.log, std::vector<std::string>{"collapsed"});
}

// Two separate ways to have no chooser, so the second needs a wheel of its own.
TEST_F(WheelFixture, DisabledOrOnceSeenTheChooserIsGone)
{
    start(); // the fixture disables the chooser
    EXPECT_EQ(wheel.GetFirstContactMenu(), nullptr);
    Tillora again;
    again.SetCameraOperations(&operations);
    again.SetRenderer(&renderer);
    // Set before Create, which decides whether the chooser is made.
    again.GetParameters().firstContactSeen = true;
    ASSERT_TRUE(again.Create());
    EXPECT_EQ(again.GetFirstContactMenu(), nullptr);
    again.Destroy();
}
