// A toolbar item's order among its siblings, its removal and its binding
// to a command.

#include <UIPlatform/API/toolbar/ToolbarContext.h>
#include <UIPlatform/API/toolbar/ToolbarFeature.h>
#include <UIPlatform/API/toolbar/ToolbarItem.h>
#include <UIPlatform/API/Command.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using kvon::uiplatform::service::Command;
using kvon::uiplatform::toolbar::ToolbarFeature;
using kvon::uiplatform::toolbar::ToolbarItem;

// Gives the ids in list order, so a single comparison covers both sorting and membership.
std::vector<std::string> itemTestIds(const std::vector<std::shared_ptr<ToolbarItem>>& items)
{
    std::vector<std::string> ids;
    for (const auto& item : items)
        ids.push_back(item->getId());
    return ids;
}

TEST(ToolbarItemTest, SubItemsAreSortedByOrderAndIdsAreUniqueAmongSiblings)
{
    ToolbarFeature feature;
    auto panel = feature.getContext().getOrCreateMainItem("Roads", "Design", 2);
    // Made first but given the highest number, so creation order alone would put it in front. b1
    // and b2 share 200 and keep the order they were made in; "last" has no number and goes behind
    // 300.
    auto c = panel->createSubItem("c", "C", "c", 300);
    panel->createSubItem("a", "A", "a", 100);
    panel->createSubItem("b1", "B1", "b", 200);
    panel->createSubItem("b2", "B2", "b", 200);
    panel->createSubItem("last", "Last", "last");
    EXPECT_EQ(itemTestIds(panel->getSubItems()), (std::vector<std::string>{"a", "b1", "b2", "c", "last"}));
    EXPECT_EQ(c->getOrder(), 300);

    // The id is the last step of the address: a sibling may not repeat it.
    EXPECT_FALSE(panel->createSubItem("c", "Again", "c", 1));
    EXPECT_TRUE(c->createSubItem("c", "Below", "c", 1));
    // The refused duplicate returned null and left the list at five, and the "c" below "c" belongs
    // to another parent.
    EXPECT_EQ(panel->getSubItems().size(), 5u);
}

TEST(ToolbarItemTest, RemoveTakesTheItemOutOfItsParent)
{
    ToolbarFeature feature;
    auto& context = feature.getContext();
    auto utility = context.getOrCreateUtilsItem("Present");
    auto button = utility->createSubItem("action_A", "A", "a", 1);
    auto main = context.createMainItem("manage", "Manage", "manage");

    // The local pointer keeps the button alive after it leaves the toolbar, so its parent can
    // still be queried. With no parent left, a second removal reports false.
    EXPECT_TRUE(button->remove());
    EXPECT_TRUE(utility->getSubItems().empty());
    EXPECT_EQ(button->getParent(), nullptr);
    EXPECT_FALSE(button->remove());

    // Top-level items can be removed in the same way, each from its own list in the context.
    EXPECT_TRUE(main->remove());
    EXPECT_TRUE(utility->remove());
    EXPECT_TRUE(context.getMainItems().empty());
    EXPECT_TRUE(context.getUtilsItems().empty());
    // A fresh one is made after removal.
    EXPECT_NE(context.getOrCreateUtilsItem("Present"), utility);
}

TEST(ToolbarItemTest, ABoundItemFollowsAndTriggersItsCommandUntilUnbound)
{
    ToolbarFeature feature;
    auto button = feature.getContext().getOrCreateUtilsItem("Present")->createSubItem("action_T", "T", "t", 1);
    button->setToolTip("Tip");
    EXPECT_EQ(button->getToolTip(), "Tip");

    auto command = std::make_shared<Command>("action_T");
    // A click that gets through thus changes the command's state, which lets the test see that
    // state come back to the button.
    command->setToggleOnTrigger(true);
    command->setEnabled(false);
    int triggered = 0;
    command->triggered.connect([&triggered] { ++triggered; });

    // Binding copies the command's present state at once: the command was disabled beforehand and
    // the button reads disabled without a further change. Binding the same command twice is
    // refused.
    ASSERT_TRUE(button->bind(*command));
    EXPECT_FALSE(button->bind(*command));
    EXPECT_FALSE(button->enabled()->getValue().asBool(true));

    // A click on a disabled command is swallowed; the same click counts once the command is
    // enabled.
    button->clicked.emit(true);
    EXPECT_EQ(triggered, 0);
    command->setEnabled(true);
    EXPECT_TRUE(button->enabled()->getValue().asBool(false));
    button->clicked.emit(true);
    EXPECT_EQ(triggered, 1);
    EXPECT_TRUE(command->isToggled());
    EXPECT_TRUE(button->toggled()->getValue().asBool(false));

    // Unbinding cuts both directions: the click leaves the count at 1, and switching the command
    // off leaves the button toggled on.
    ASSERT_TRUE(button->unbind(*command));
    EXPECT_FALSE(button->unbind(*command));
    button->clicked.emit(true);
    command->setToggled(false);
    EXPECT_EQ(triggered, 1);
    EXPECT_TRUE(button->toggled()->getValue().asBool(false));

    // A click after the bound command is gone reaches nothing.
    ASSERT_TRUE(button->bind(*command));
    // The binding stays in place while the command is destroyed, so the button has to cope with a
    // target that no longer exists.
    command.reset();
    button->clicked.emit(true);
    EXPECT_EQ(triggered, 1);
}

TEST(ToolbarItemTest, AnItemMayBeDroppedByItsOwnClick)
{
    ToolbarFeature feature;
    auto utility = feature.getContext().getOrCreateUtilsItem("Present");
    // Held weakly so that the toolbar is the owner and remove() can really end the item's life. A
    // shared pointer captured in the handler would make the item own itself through its own
    // signal.
    std::weak_ptr<ToolbarItem> button = utility->createSubItem("action_Once", "Once", "once", 1);
    button.lock()->clicked.connect([button] {
        if (auto self = button.lock())
            self->remove();
    });
    // Connected after the removing handler, so it shows whether the emission goes on once the item
    // is gone. It must not.
    int later = 0;
    button.lock()->clicked.connect([&later] { ++later; });

    // A raw pointer, because a shared one held during the emission would keep the item alive until
    // the emission had ended and hide the case under test.
    ToolbarItem* raw = button.lock().get();
    raw->clicked.emit(true);
    EXPECT_TRUE(button.expired());
    EXPECT_EQ(later, 0);
}

} // namespace
