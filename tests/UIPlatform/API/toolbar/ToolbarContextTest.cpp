// The toolbar's items: their addresses, order and properties, and the
// context's announcement of every item made in its toolbar.

#include <UIPlatform/API/toolbar/ToolbarContext.h>
#include <UIPlatform/API/toolbar/ToolbarFeature.h>
#include <UIPlatform/API/toolbar/ToolbarItem.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using kvon::uiplatform::toolbar::ToolbarContext;
using kvon::uiplatform::toolbar::ToolbarFeature;
using kvon::uiplatform::toolbar::ToolbarItem;

// Keeps the order of the list it is given, so one comparison against expected ids checks
// membership, order and the absence of extras.
std::vector<std::string> toolbarIds(const std::vector<std::shared_ptr<ToolbarItem>>& items)
{
    std::vector<std::string> ids;
    for (const auto& item : items)
        ids.push_back(item->getId());
    return ids;
}

TEST(ToolbarContextTest, ItemsAreAddressedOrderedAndAnnounced)
{
    ToolbarFeature feature;
    ToolbarContext& context = feature.getContext();
    EXPECT_EQ(feature.getRoot().get(), &context);
    EXPECT_EQ(context.getURI(), "gui://toolbar/");

    std::vector<std::string> announced;
    // Connected before the first item is made, because the list is compared in full below. It
    // reads the address during the announcement itself, so an item must already be tied to its
    // parent when it is announced.
    context.itemCreated.connect([&](const std::shared_ptr<ToolbarItem>& item) { announced.push_back(item->getURI()); });

    auto manage = context.createMainItem("manage", "Manage", "administrate_toolbar");
    auto web = context.createMainItem("web", "Web", "home_web");
    // Made in the order Last, First, Middle but listed as First (0), Middle (1), Last: an item
    // without an order number goes behind the numbered ones.
    auto last = manage->createSubItem("action_Last", "Last", "last");
    auto first = manage->createSubItem("action_First", "First", "first", 0);
    manage->createSubItem("action_Middle", "Middle", "middle", 1);
    // Hangs below action_First, not below manage, so manage still counts three children further
    // down.
    auto nested = first->createSubItem("action_Nested", "Nested", "nested", 99);

    EXPECT_EQ(toolbarIds(context.getMainItems()), (std::vector<std::string>{"manage", "web"}));
    EXPECT_EQ(toolbarIds(manage->getSubItems()),
              (std::vector<std::string>{"action_First", "action_Middle", "action_Last"}));
    EXPECT_EQ(context.getChildObjects().size(), 2u);
    EXPECT_EQ(manage->getChildObjects().size(), 3u);
    EXPECT_TRUE(web->getChildObjects().empty());
    EXPECT_EQ(nested->getURI(), "gui://toolbar/manage/action_First/action_Nested");
    // Announcements follow creation, not display order: action_Last comes before action_First
    // here. The context also announces the nested item, although it was made on an item two levels
    // down.
    EXPECT_EQ(announced, (std::vector<std::string>{"gui://toolbar/manage", "gui://toolbar/web",
                                                   "gui://toolbar/manage/action_Last",
                                                   "gui://toolbar/manage/action_First",
                                                   "gui://toolbar/manage/action_Middle",
                                                   "gui://toolbar/manage/action_First/action_Nested"}));

    // Text and icon differ only in the case of one letter, "Last" and "last", so swapped arguments
    // would be noticed.
    EXPECT_EQ(last->getType(), "ToolbarItem");
    EXPECT_EQ(last->text()->getValue().asString(), "Last");
    EXPECT_EQ(last->icon()->getValue().asString(), "last");
    // The argument of asBool is the opposite of the expected value, here and after setToggled, so
    // a fallback value could not make the check pass.
    EXPECT_FALSE(last->toggled()->getValue().asBool(true));
    EXPECT_TRUE(last->setToggled(true));
    EXPECT_TRUE(last->toggled()->getValue().asBool(false));
}

TEST(ToolbarContextTest, AContextWithoutFeatureAddressesItsItemsOnceItHasAnAddress)
{
    ToolbarContext context(nullptr);
    auto early = context.createMainItem("early", "Early", "early");
    EXPECT_EQ(early->getURI(), "");

    // The address ends in a slash and the item's id is put straight behind it: ".../toolbar/" and
    // "late" give ".../toolbar/late".
    context.setURI("gui://home/options/toolbar/");
    auto late = context.createMainItem("late", "Late", "late");
    EXPECT_EQ(late->getURI(), "gui://home/options/toolbar/late");

    // An item outside any toolbar has nobody to announce its entries.
    ToolbarItem loose("loose", "Loose", "loose");
    EXPECT_EQ(loose.createSubItem("entry", "Entry", "entry")->getURI(), "");
}

TEST(ToolbarContextTest, GroupPanelsAndUtilityItemsAreMadeOnceAndAnnounced)
{
    ToolbarFeature feature;
    ToolbarContext& context = feature.getContext();
    std::vector<std::string> announced;
    context.itemCreated.connect([&](const std::shared_ptr<ToolbarItem>& item) { announced.push_back(item->getId()); });

    // The first call makes both the group "Roads" and its panel "Design"; the next finds the group
    // and adds only a panel. Panels are looked up within their group, so "Sites" gets a "Design"
    // of its own.
    auto design = context.getOrCreateMainItem("Roads", "Design", 2);
    auto review = context.getOrCreateMainItem("Roads", "Review & Modify", 2);
    auto sites = context.getOrCreateMainItem("Sites", "Design", 2);
    // Asking again returns the same object and must announce nothing, which the full list of
    // announcements below confirms.
    EXPECT_EQ(context.getOrCreateMainItem("Roads", "Design", 2), design);
    auto present = context.getOrCreateUtilsItem("Present");
    EXPECT_EQ(context.getOrCreateUtilsItem("Present"), present);

    EXPECT_EQ(toolbarIds(context.getMainItems()), (std::vector<std::string>{"Roads", "Sites"}));
    EXPECT_EQ(toolbarIds(context.getMainItems()[0]->getSubItems()),
              (std::vector<std::string>{"Design", "Review & Modify"}));
    EXPECT_NE(sites, design);
    EXPECT_EQ(toolbarIds(context.getUtilsItems()), std::vector<std::string>{"Present"});
    // Main and utility items have separate lists but are both child objects of the context: two
    // groups and one utility item make three.
    EXPECT_EQ(context.getChildObjects().size(), 3u);
    // Six entries: two groups, three panels and one utility item. A group is announced before its
    // first panel, and "Design" appears twice because each group has one.
    EXPECT_EQ(announced,
              (std::vector<std::string>{"Roads", "Design", "Review & Modify", "Sites", "Design", "Present"}));

    // A panel without a valid name leaves its buttons addressed below the group.
    EXPECT_EQ(review->createSubItem("action_X", "X", "x", 1)->getURI(), "gui://toolbar/Roads/action_X");
    // The id of a utility item does count as a step of the address, unlike the panel's name above.
    EXPECT_EQ(present->createSubItem("action_Y", "Y", "y", 1)->getURI(), "gui://toolbar/Present/action_Y");
}

} // namespace
