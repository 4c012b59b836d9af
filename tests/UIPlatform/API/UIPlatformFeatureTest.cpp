#include "service/ServiceTestSupport.h"

#include <UIPlatform/API/Command.h>

#include "UiTestWidgets.h"

#include <gtest/gtest.h>

using kvon::uiplatform::service::Command;
using oriv::test::service::RecordingFeature;

namespace {

TEST(UIPlatformFeatureTest, NameRule)
{
    const struct {
        const char* name;
        bool valid;
    } cases[] = {
        {"the_stack", true}, {"Home_Screen", true}, {"_", true},  {"f1", false},
        {"a-b", false},      {"", false},           {"a b", false}, {"caf\xc3\xa9", false},
    };
    for (const auto& c : cases) {
        RecordingFeature feature(c.name, nullptr);
        EXPECT_EQ(feature.getName(), c.valid ? c.name : "") << c.name;
        EXPECT_EQ(feature.getBaseUri(), c.valid ? std::string("gui://") + c.name : "") << c.name;
    }
}

TEST(UIPlatformFeatureTest, CommandsByName)
{
    RecordingFeature feature("f", nullptr);
    int firstRuns = 0, secondRuns = 0;
    std::shared_ptr<Command> go = feature.createCommand("go", [&] { ++firstRuns; });
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->getName(), "go");
    EXPECT_EQ(feature.createCommand("go", [&] { ++secondRuns; }), nullptr);
    go->trigger();
    EXPECT_EQ(firstRuns, 1);
    EXPECT_EQ(secondRuns, 0);

    // addCommand keeps the command already there.
    feature.addCommand(std::make_shared<Command>("go"));
    feature.addCommand(nullptr);
    EXPECT_EQ(feature.getCommand("go"), go);
    auto stop = std::make_shared<Command>("stop");
    feature.addCommand(stop);
    EXPECT_EQ(feature.getCommand("stop"), stop);
    EXPECT_EQ(feature.getCommand("Stop"), nullptr);

    feature.removeCommand("stop");
    feature.removeCommand("absent");
    EXPECT_EQ(feature.getCommand("stop"), nullptr);
    EXPECT_NE(feature.createCommand("stop", nullptr), nullptr);
}

TEST(UIPlatformFeatureTest, FindObjectSearchesDepthFirstFromTheRoot)
{
    oriv::test::app();
    RecordingFeature feature("f", nullptr);
    auto a = std::make_shared<oriv::test::TestContainer>("a");
    auto b = std::make_shared<oriv::test::TestContainer>("b");
    auto inner = std::make_shared<oriv::test::TestInput>("x");
    auto late = std::make_shared<oriv::test::TestInput>("late");
    a->setParent(&feature.root());
    b->setParent(&feature.root());
    feature.root().children = {a, b};
    a->addChild(inner);
    b->addChild(late);
    feature.root().buildURI();

    EXPECT_EQ(feature.findObject("gui://f/a/x"), inner);
    EXPECT_EQ(feature.findObject("gui://f/b/late"), late);
    EXPECT_EQ(feature.findObject("gui://f/b/x"), nullptr);

    // The start itself wins over a child with the same address; the first
    // match in container order wins over a later one.
    late->setURI("gui://f/b");
    EXPECT_EQ(RecordingFeature::FindObject("gui://f/b", b), b);
    inner->setURI("gui://f/b/late");
    EXPECT_EQ(feature.findObject("gui://f/b/late"), inner);
    EXPECT_EQ(RecordingFeature::FindObject("gui://f/a", nullptr), nullptr);
}

} // namespace
