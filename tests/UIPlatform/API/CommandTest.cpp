#include <UIPlatform/API/Command.h>

#include <gtest/gtest.h>

#include <vector>

using kvon::Dom;
using kvon::uiplatform::service::Command;

namespace {

TEST(CommandTest, StartsEnabledAndNotToggled)
{
    Command command("switch_to_home");
    EXPECT_EQ(command.getName(), "switch_to_home");
    ASSERT_NE(command.enabled(), nullptr);
    ASSERT_NE(command.toggled(), nullptr);
    EXPECT_EQ(command.enabled()->getValue(), Dom(true));
    EXPECT_EQ(command.toggled()->getValue(), Dom(false));
    EXPECT_TRUE(command.isEnabled());
    EXPECT_FALSE(command.isToggled());
    EXPECT_FALSE(command.getToggleOnTrigger());

    // Read as bools: anything else is false.
    command.setPropertyValue("enabled", Dom("yes"));
    EXPECT_FALSE(command.isEnabled());
}

TEST(CommandTest, TriggerTogglesFirstThenNotifies)
{
    Command command("toggle");
    command.setToggleOnTrigger(true);
    std::vector<bool> toggledSeenByCallbacks;
    std::vector<Dom> toggledChanges;
    command.triggered.connect([&] { toggledSeenByCallbacks.push_back(command.isToggled()); });
    auto c = command.toggled()->valueChanged.connect(
        [&](const kvon::Platform::Properties::Property*, const Dom& value) { toggledChanges.push_back(value); });

    command.trigger();
    EXPECT_TRUE(command.isToggled());
    EXPECT_EQ(toggledSeenByCallbacks, std::vector<bool>{true});
    EXPECT_EQ(toggledChanges, std::vector<Dom>{Dom(true)});

    command.setEnabled(false);
    EXPECT_EQ(command.enabled()->getValue(), Dom(false));
    command.trigger(); // disabled: nothing at all
    EXPECT_TRUE(command.isToggled());
    EXPECT_EQ(toggledSeenByCallbacks.size(), 1u);

    command.setEnabled(true);
    command.setToggleOnTrigger(false);
    command.trigger();
    EXPECT_TRUE(command.isToggled());
    EXPECT_EQ(toggledSeenByCallbacks, (std::vector<bool>{true, true}));
    command.setToggled(false);
    EXPECT_FALSE(command.isToggled());
    c.disconnect();
}

} // namespace
