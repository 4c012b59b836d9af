#include <Framework/Services/BridgeFrameworkReactors.h>
#include <Framework/Widgets/ScreenShotDialog.h>

#include <Oriv_Json/Dom.h>

#include <gtest/gtest.h>

using kvon::BridgeFrameworkReactors;
using kvon::Dom;

TEST(BridgeFrameworkReactors, InstallingAReactorTwiceKeepsTheFirstAndItsValue)
{
    BridgeFrameworkReactors reactors;
    EXPECT_EQ(reactors.getProperty(BridgeFrameworkReactors::BR_COMMAND_REQUEST), nullptr) << "nobody answers yet";
    const auto first = reactors.installNewReactor(BridgeFrameworkReactors::BR_COMMAND_REQUEST, Dom("idle"));
    ASSERT_TRUE(first);
    ASSERT_TRUE(reactors.setPropertyValue(BridgeFrameworkReactors::BR_COMMAND_REQUEST, Dom("F5")));
    const auto again = reactors.installNewReactor(BridgeFrameworkReactors::BR_COMMAND_REQUEST, Dom("idle"));
    EXPECT_EQ(again, first);
    EXPECT_EQ(reactors.getPropertyValue("CommandReq").asString(), "F5");
}

TEST(ScreenShotDialog, ResetDefaultValuesForgetsTheLastChoices)
{
    kvon::ScreenShotDialog::Remember(1920, 1080, false, false, "/shots");
    kvon::ScreenShotDialog::ResetDefaultValues();
    EXPECT_EQ(kvon::ScreenShotDialog::Width(), 800u);
    EXPECT_EQ(kvon::ScreenShotDialog::Height(), 600u);
    EXPECT_TRUE(kvon::ScreenShotDialog::SetResolution());
    EXPECT_TRUE(kvon::ScreenShotDialog::KeepAspect());
    EXPECT_TRUE(kvon::ScreenShotDialog::RecentShotDir().isEmpty());
}
