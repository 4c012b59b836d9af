// The highlight-policy registry: handlers per class and their configuration,
// and the tables through which clicks and highlight colours move between
// classes.

#include <Framework/Policies/AssetHighlightPolicy.h>

#include <Oriv_FeatureStore/Expression.h>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

using kvon::AssetHighlightPolicy;
using kvon::ClassType;
using kvon::HighlightColorMode;
using kvon::IAssetHighlightPolicy;

namespace {

struct HighlightRegistryCase {
    const char* name;
    std::vector<std::pair<ClassType, int>> registrations; // mode 0 removes
    ClassType asked;
    int expectedMode;
    ClassType expectedClass;
};

TEST(AssetHighlightPolicy, CustomHighlightColourFollowsTheLastClassWideRegistration)
{
    const ClassType A = kvon::ClassType_Road, B = kvon::ClassType_Intersection,
                    C = kvon::ClassType_ConstrainedDefinition;
    const std::vector<HighlightRegistryCase> cases = {
        {"nothing registered", {}, A, 0, A},
        {"B after A decides for every class", {{A, 1}, {B, 1}}, C, 1, B},
        {"removing B makes A effective again", {{A, 1}, {B, 1}, {B, 0}}, C, 1, A},
        {"removing A leaves B in force", {{A, 1}, {B, 1}, {A, 0}}, C, 1, B},
        {"(A,2) then (B,1): B decides", {{A, 2}, {B, 1}}, A, 1, B},
        {"(B,1) then (A,2): A's own mode", {{B, 1}, {A, 2}}, A, 2, A},
        {"another class of mode 2 is not asked for", {{B, 1}, {A, 2}}, C, 0, C},
        {"removing a class registered twice removes its first pair", {{A, 1}, {B, 3}, {A, 2}, {A, 0}}, A, 2, A},
        {"removing what is not there changes nothing", {{A, 3}, {B, 0}}, A, 3, A},
    };
    for (const HighlightRegistryCase& c : cases) {
        SCOPED_TRACE(c.name);
        AssetHighlightPolicy registry;
        for (const auto& registration : c.registrations)
            registry.registerCustomHighlightColor(registration.first, HighlightColorMode(registration.second));
        ClassType asked = c.asked;
        EXPECT_EQ(registry.getRegisteredForCustomHighlightColor(asked), c.expectedMode);
        EXPECT_EQ(asked, c.expectedClass);
    }
}

TEST(AssetHighlightPolicy, SelectActionTables)
{
    AssetHighlightPolicy registry;
    registry.registerCustomSelectAction(0, kvon::ClassType_Girder, kvon::ClassType_Bridge);
    registry.registerCustomSelectAction(kvon::ClassType_Bridge, kvon::ClassType_Girder, kvon::ClassType_GirderGroup);
    // replaces
    registry.registerCustomSelectAction(kvon::ClassType_Bridge, kvon::ClassType_Girder, kvon::ClassType_Girder);
    EXPECT_EQ(registry.getRegisteredCustomSelectAction(0, kvon::ClassType_Girder), kvon::ClassType_Bridge);
    EXPECT_EQ(registry.getRegisteredCustomSelectAction(kvon::ClassType_Bridge, kvon::ClassType_Girder),
              kvon::ClassType_Girder);
    EXPECT_EQ(registry.getRegisteredCustomSelectAction(kvon::ClassType_GirderGroup, kvon::ClassType_Girder), 0)
        << "no entry for the current class";
    EXPECT_EQ(registry.getRegisteredCustomSelectAction(0, kvon::ClassType_GirderGroup), 0)
        << "no entry for the picked class";

    registry.registerReactSelectAction(kvon::ClassType_ConstrainedDefinition, kvon::ClassType_Tunnel, 1);
    registry.registerReactSelectAction(kvon::ClassType_ConstrainedDefinition, kvon::ClassType_Road, 2);
    registry.registerReactSelectAction(kvon::ClassType_ConstrainedDefinition, kvon::ClassType_Bridge, 1);
    std::vector<std::pair<ClassType, int>> reacting{{1, 1}};
    EXPECT_FALSE(registry.getReactRegisteredSelectAction(kvon::ClassType_Road, reacting));
    EXPECT_EQ(reacting, (std::vector<std::pair<ClassType, int>>{{1, 1}})) << "untouched without an entry";
    ASSERT_TRUE(registry.getReactRegisteredSelectAction(kvon::ClassType_ConstrainedDefinition, reacting));
    EXPECT_EQ(reacting,
              (std::vector<std::pair<ClassType, int>>{
                  {kvon::ClassType_Bridge, 1}, {kvon::ClassType_Tunnel, 1}, {kvon::ClassType_Road, 2}}));

    // replaces the priority
    registry.registerReactSelectAction(kvon::ClassType_ConstrainedDefinition, kvon::ClassType_Road, 0);
    ASSERT_TRUE(registry.getReactRegisteredSelectAction(kvon::ClassType_ConstrainedDefinition, reacting));
    EXPECT_EQ(reacting.front(), (std::pair<ClassType, int>{kvon::ClassType_Road, 0}));

    registry.registerForCustomSelect(L"GirderSegmentGroup");
    registry.registerForCustomSelect(L"ConstrainedDefinition");
    registry.registerForCustomSelect(L"GirderSegmentGroup");
    EXPECT_EQ(registry.getRegisteredForCustomSelect(),
              (std::set<std::wstring>{L"ConstrainedDefinition", L"GirderSegmentGroup"}));
}

TEST(AssetHighlightPolicy, ConfigureInstallsTheHandlersOfOneRunOfTheCallbacks)
{
    AssetHighlightPolicy registry;
    EXPECT_FALSE(registry[kvon::ClassType_Road]) << "no handler before configure";

    std::vector<int> order;
    auto stale = std::make_shared<IAssetHighlightPolicy>();
    registry.installPolicyHandler(kvon::ClassType_ConstrainedDefinition, stale);
    registry.registerConfigCb([&] {
        order.push_back(1);
        registry.installPolicyHandler(kvon::ClassType_Road, std::make_shared<IAssetHighlightPolicy>());
    });
    registry.registerConfigCb([&] {
        order.push_back(2);
        registry.installPolicyHandler(kvon::ClassType_Bridge, std::make_shared<IAssetHighlightPolicy>());
    });
    registry.registerCustomSelectAction(0, kvon::ClassType_Girder, kvon::ClassType_Bridge);

    registry.configure();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_FALSE(registry[kvon::ClassType_ConstrainedDefinition])
        << "configure drops handlers installed outside the callbacks";
    EXPECT_EQ(stale.use_count(), 1);
    const std::shared_ptr<IAssetHighlightPolicy> road = registry[kvon::ClassType_Road];
    ASSERT_TRUE(road);
    ASSERT_TRUE(registry[kvon::ClassType_Bridge]);
    EXPECT_FALSE(registry[kvon::ClassType_Girder]);

    registry.configure();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 1, 2}));
    EXPECT_NE(registry[kvon::ClassType_Road], road) << "a fresh policy each run";
    EXPECT_EQ(road.use_count(), 1) << "the first run's policy was released";
    EXPECT_EQ(registry.getRegisteredCustomSelectAction(0, kvon::ClassType_Girder), kvon::ClassType_Bridge)
        << "the tables stay";
}

TEST(AssetHighlightPolicy, AssignmentCopiesEverythingAndTheSingletonStaysOne)
{
    AssetHighlightPolicy source;
    auto policy = std::make_shared<IAssetHighlightPolicy>();
    int calls = 0;
    source.installPolicyHandler(kvon::ClassType_Road, policy);
    source.registerConfigCb([&calls] { ++calls; });
    source.registerCustomHighlightColor(kvon::ClassType_Intersection, kvon::HighlightColorMode_Policy);
    source.registerCustomSelectAction(0, kvon::ClassType_Pier, kvon::ClassType_Bridge);
    source.registerReactSelectAction(kvon::ClassType_Intersection, kvon::ClassType_Intersection, 2);
    source.registerForCustomSelect(L"Intersection");

    AssetHighlightPolicy copy;
    copy = source;
    EXPECT_EQ(copy[kvon::ClassType_Road], policy) << "the policy is shared, not copied";
    ClassType asked = 1;
    EXPECT_EQ(copy.getRegisteredForCustomHighlightColor(asked), kvon::HighlightColorMode_Policy);
    EXPECT_EQ(asked, kvon::ClassType_Intersection);
    EXPECT_EQ(copy.getRegisteredCustomSelectAction(0, kvon::ClassType_Pier), kvon::ClassType_Bridge);
    std::vector<std::pair<ClassType, int>> reacting;
    EXPECT_TRUE(copy.getReactRegisteredSelectAction(kvon::ClassType_Intersection, reacting));
    EXPECT_EQ(copy.getRegisteredForCustomSelect().count(L"Intersection"), 1u);
    copy.configure();
    EXPECT_EQ(calls, 1);

    EXPECT_EQ(AssetHighlightPolicy::Instance(), AssetHighlightPolicy::Instance());
    EXPECT_TRUE(AssetHighlightPolicy::Instance());
}

// The interface's own hooks decline and leave their outputs alone.
TEST(AssetHighlightPolicy, InterfaceHooksAnswerFalse)
{
    IAssetHighlightPolicy policy;
    const kvon::ObjectInfo object(3, 7);
    std::set<kvon::ObjectInfo> objects{object};
    kvon::Color color(1, 2, 3, 4);
    std::shared_ptr<kvon::api::SelectionSet> set;
    kvon::ObjectInfo out(9, 9);
    EXPECT_FALSE(policy.objectsToHighlight(nullptr, object, objects));
    EXPECT_FALSE(policy.customHighlightColor(nullptr, object, color));
    EXPECT_FALSE(policy.objectsToSelect(nullptr, object, objects));
    EXPECT_FALSE(policy.customSelectSet(nullptr, fdo::Expression(), set));
    EXPECT_FALSE(policy.customSelectAction(nullptr, object, object, kvon::ClassType_Road, out));
    EXPECT_FALSE(policy.reactSelectAction(nullptr, object, object, kvon::Vec<3, double>(), out));
    EXPECT_EQ(objects.size(), 1u);
    EXPECT_EQ(color, kvon::Color(1, 2, 3, 4));
    EXPECT_EQ(out, kvon::ObjectInfo(9, 9));
    EXPECT_FALSE(set);
}

} // namespace
