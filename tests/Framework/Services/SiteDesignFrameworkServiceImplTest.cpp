#include <Framework/Services/SiteDesignFrameworkServiceImpl.h>

#include <Framework/KvonApplication/TestKvonApp.h>

#include <Oriv_Application/ReleaseChannel.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <gtest/gtest.h>

#include <QSettings>

using kvon::ModelCore::ISiteDesignFrameworkService;

// Each test makes its own application in a private application folder.
using SiteDesignFrameworkServiceImplTest = kapptest::KvonAppTest;

TEST(SiteDesignFrameworkServiceImpl, WithoutTheApplicationSettingsAreAbsent)
{
    kvon::SiteDesignFrameworkServiceImpl service;
    EXPECT_FALSE(service.isSiteDesignEnabled(nullptr));
    EXPECT_FALSE(service.boolSetting("Any"));
    EXPECT_EQ(service.stringSetting("Any"), "");
}

TEST_F(SiteDesignFrameworkServiceImplTest, ReadsSettingsAsTheyAreAtEachCall)
{
    presetUserSettings({{QStringLiteral("Flag"), true}, {QStringLiteral("Text"), QStringLiteral("Stra\u00dfe")}});
    kapptest::TestKvonApp& application = loadedApp();
    const auto service = kvon::DynamicServiceManager::getService<ISiteDesignFrameworkService>();
    ASSERT_NE(service, nullptr);
    EXPECT_TRUE(service->boolSetting("Flag"));
    EXPECT_EQ(service->stringSetting("Text"), "Stra\xc3\x9f" "e");
    EXPECT_FALSE(service->boolSetting("Missing"));
    EXPECT_EQ(service->stringSetting("Missing"), "");

    application.UserSettings()->setValue(QStringLiteral("Flag"), false);
    EXPECT_FALSE(service->boolSetting("Flag"));
}

TEST_F(SiteDesignFrameworkServiceImplTest, SiteDesignNeedsAPreviewBuildWhateverTheSettingSays)
{
    presetUserSettings({{QStringLiteral("PreviewFeature_SiteDesignFeatureId"), true}});
    loadedApp();
    const auto service = kvon::DynamicServiceManager::getService<ISiteDesignFrameworkService>();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->isSiteDesignEnabled(nullptr), kvon::ReleaseChannel::IsPreviewBuild());
}
