#include <Framework/PreviewFeatures/BuiltinPreviewFeatures.h>
#include <Framework/PreviewFeatures/PreviewFeature.h>
#include <Framework/PreviewFeatures/PreviewFeatureManager.h>

#include <Framework/KvonApplication/TestKvonApp.h>

#include <gtest/gtest.h>

using kvon::PreviewFeatureManager;

// Each test makes its own application in a private application folder.
using BuiltinPreviewFeaturesTest = kapptest::KvonAppTest;

TEST_F(BuiltinPreviewFeaturesTest, NoManagerNoRegistration)
{
    kapptest::TestKvonApp& application = loadedApp();
    // The application session has not begun: its modules do not exist.
    EXPECT_EQ(PreviewFeatureManager::Get(), nullptr);
    EXPECT_FALSE(kvon::BuiltinPreviewFeatures(&application).registerPreviewFeatures());
}

TEST_F(BuiltinPreviewFeaturesTest, RegistersLandAreasWithTheSessionsManager)
{
    kapptest::TestKvonApp& application = loadedApp();
    ASSERT_TRUE(application.beginAppSession());
    PreviewFeatureManager* manager = PreviewFeatureManager::Get();
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(manager->previewsAvailable());

    application.InitBuiltinPreviewFeatures();
    ASSERT_TRUE(manager->isRegistered("LandAreas"));
    const auto landAreas = manager->getPreviewFeature("LandAreas");
    EXPECT_EQ(landAreas->getName(), "Land Areas & Grading Behaviors");
    EXPECT_EQ(landAreas->getThumbnailPath(), ":/Pictures/LandAreasPreview.png");
    EXPECT_EQ(landAreas->getDescription().rfind("<p>Land Areas are a new asset type", 0), 0u);
    EXPECT_FALSE(landAreas->isEnabled());

    // The manager persists into the application's user settings.
    ASSERT_TRUE(landAreas->setEnabled(true));
    EXPECT_TRUE(application.UserSettings()->value(QStringLiteral("PreviewFeature_LandAreas")).toBool());
    // Only once.
    EXPECT_FALSE(kvon::BuiltinPreviewFeatures(&application).registerPreviewFeatures());
    application.endAppSession();
}

TEST_F(BuiltinPreviewFeaturesTest, AStoredChoiceSwitchesThePreviewOnAtRegistration)
{
    presetUserSettings({{QStringLiteral("PreviewFeature_LandAreas"), true}});
    kapptest::TestKvonApp& application = loadedApp();
    ASSERT_TRUE(application.beginAppSession());
    ASSERT_TRUE(kvon::BuiltinPreviewFeatures(&application).registerPreviewFeatures());
    EXPECT_TRUE(PreviewFeatureManager::Get()->isEnabled("LandAreas"));
    application.endAppSession();
}
