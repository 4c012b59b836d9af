/*
 * Takes the toolbar feature through registration with an initialised UI platform, lookup by name,
 * creation of a command and removal, with the shutdown coming last because all of these go through
 * the platform's single instance.
 */
#include <UIPlatform/API/toolbar/ToolbarFeature.h>

#include <common/TestSupport.h>

#include <UIPlatform/API/UIContext.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

TEST(ToolbarFeature, IsTheUIFeatureNamedToolbar)
{
    oriv::test::app();
    using kvon::uiplatform::service::UIPlatform;
    UIPlatform::Initialize(std::wstring(), nullptr, true, false);
    auto feature = std::make_shared<kvon::uiplatform::toolbar::ToolbarFeature>();
    EXPECT_EQ(feature->getName(), "toolbar");
    EXPECT_EQ(feature->getRoot()->getURI(), "gui://toolbar/");
    ASSERT_TRUE(UIPlatform::Instance().registerFeature(feature));
    EXPECT_EQ(UIPlatform::Instance().getFeature(kvon::uiplatform::toolbar::ToolbarFeature::FEATURE_NAME), feature);
    EXPECT_TRUE(feature->createCommand("switch_to_home", nullptr));
    // Unregistering hands back the very object that was registered.
    EXPECT_EQ(UIPlatform::Instance().unregisterFeature("toolbar"), feature);
    UIPlatform::Shutdown();
}

} // namespace
