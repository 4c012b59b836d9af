/*
 * Builds small trees of command groups and checks how they are searched, filled and sorted.
 * FindChild serves both as the lookup under test and as the way the other tests grow their trees.
 * HasCommands looks through the whole subtree, while SortChildren touches only the group it is
 * called on, both its child groups and its own commands.
 */
#include <Framework/CommandGroup.h>
#include <Framework/KvonCommandDef.h>

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Flattens one level to its ids in stored order, so a test can compare the whole order at once;
// grandchildren are not visited.
QStringList commandGroupIds(const kvon::CommandGroup& group)
{
    QStringList ids;
    for (const auto& child : group.children)
        ids << child->id;
    return ids;
}

TEST(CommandGroup, StartsWithTheDefaultsAndTheGivenId)
{
    const kvon::CommandGroup group(QStringLiteral("Roads"));
    EXPECT_EQ(group.id, "Roads");
    // The default is the largest 32-bit signed integer, which puts a group without a configured
    // order behind those with ordinary values.
    EXPECT_EQ(group.order, 2147483647.0);
    EXPECT_TRUE(group.title.isEmpty());
    EXPECT_TRUE(group.tooltip.isEmpty());
    EXPECT_TRUE(group.icon.isEmpty());
    EXPECT_EQ(group.color, 0);
    EXPECT_FALSE(group.isUtility);
    EXPECT_TRUE(group.children.empty());
    EXPECT_TRUE(group.commands.empty());
}

TEST(CommandGroup, FindChildCreatesOnlyWhenAskedAndPrefersTheLastMatch)
{
    kvon::CommandGroup root(QStringLiteral("main"));
    // A failed lookup without the create flag must leave the tree untouched, hence the check for
    // emptiness after it.
    EXPECT_EQ(root.FindChild(QStringLiteral("Roads"), false), nullptr);
    EXPECT_TRUE(root.children.empty());

    kvon::CommandGroup* roads = root.FindChild(QStringLiteral("Roads"), true);
    ASSERT_NE(roads, nullptr);
    EXPECT_EQ(roads->id, "Roads");
    EXPECT_EQ(root.FindChild(QStringLiteral("Roads"), true), roads);
    EXPECT_EQ(root.children.size(), 1u);

    // Exact, case-sensitive match.
    EXPECT_EQ(root.FindChild(QStringLiteral("roads"), false), nullptr);

    // Pushed directly, because FindChild with the create flag would return the existing group and
    // never make a duplicate id.
    root.children.push_back(std::make_shared<kvon::CommandGroup>(QStringLiteral("Roads")));
    EXPECT_EQ(root.FindChild(QStringLiteral("Roads"), false), root.children.back().get());
}

TEST(CommandGroup, HasCommandsLooksForAMenuCommandDownTheTree)
{
    kvon::KvonCommandDef hidden;
    hidden.appearance = kvon::CommandAppearanceFlags(0);
    kvon::KvonCommandDef other;
    other.appearance = kvon::CommandAppearanceFlags(3);
    kvon::KvonCommandDef shown;
    shown.appearance = kvon::CommandAppearanceFlags(1);

    kvon::CommandGroup root(QStringLiteral("main"));
    kvon::CommandGroup* roads = root.FindChild(QStringLiteral("Roads"), true);
    kvon::CommandGroup* design = roads->FindChild(QStringLiteral("Design"), true);
    EXPECT_FALSE(root.HasCommands());

    design->commands.emplace_back(&hidden, 1.0);
    // The value 3 has the bit of 1 set and still does not count, so the test is for equality and
    // not for a bit mask.
    design->commands.emplace_back(&other, 2.0);
    EXPECT_FALSE(root.HasCommands()) << "only the value 1 marks a menu command";

    design->commands.emplace_back(&shown, 3.0);
    EXPECT_TRUE(design->HasCommands());
    EXPECT_TRUE(roads->HasCommands());
    EXPECT_TRUE(root.HasCommands());
}

TEST(CommandGroup, SortChildrenSortsThisLevelOnly)
{
    kvon::CommandGroup root(QStringLiteral("main"));
    const QStringList ids = {"C", "A", "B"};
    const double orders[] = {30, 10, 20};
    for (int i = 0; i < ids.size(); ++i)
        root.FindChild(ids[i], true)->order = orders[i];
    root.FindChild(QStringLiteral("Unconfigured"), true);
    // Put at the front while Unconfigured sits at the back; both keep the default order, and the
    // expected result leaves them in that relative position behind C with 30.
    root.children.insert(root.children.begin(), std::make_shared<kvon::CommandGroup>(QStringLiteral("AlsoUnconfigured")));

    // The children are held by shared pointers, so this pointer stays good while sorting
    // rearranges the list that holds them.
    kvon::CommandGroup* a = root.FindChild(QStringLiteral("A"), false);
    a->FindChild(QStringLiteral("a2"), true)->order = 2;
    a->FindChild(QStringLiteral("a1"), true)->order = 1;

    kvon::KvonCommandDef first, second, third;
    // Orders may be negative or fractional: -1.0, 2.0 and 3.5 give first, second, third.
    root.commands = {{&third, 3.5}, {&first, -1.0}, {&second, 2.0}};

    root.SortChildren();
    EXPECT_EQ(commandGroupIds(root),
              QStringList({"A", "B", "C", "AlsoUnconfigured", "Unconfigured"}));
    ASSERT_EQ(root.commands.size(), 3u);
    EXPECT_EQ(root.commands[0].first, &first);
    EXPECT_EQ(root.commands[1].first, &second);
    EXPECT_EQ(root.commands[2].first, &third);
    EXPECT_EQ(commandGroupIds(*a), QStringList({"a2", "a1"})) << "children's children stay as they are";
}

} // namespace
