/*
 * Exercises the manager that holds preview features by ID and keeps their on/off choice in a
 * QSettings object. The fixture tests build a manager over an INI file in a temporary folder or
 * over no settings at all, register shared features and then mostly change the features directly.
 * What they check is whether such a change reaches the manager and the stored key, which is
 * "PreviewFeature_" followed by the ID. The last test needs no fixture and looks at the session
 * factory registration instead.
 */
#include <Framework/PreviewFeatures/PreviewFeature.h>
#include <Framework/PreviewFeatures/PreviewFeatureManager.h>

#include "common/LogCapture.h"

#include <Oriv_Application/IApplication.h>

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include <memory>

using kvon::PreviewFeature;
using kvon::PreviewFeatureManager;

class PreviewFeatureManagerTest : public testing::Test {
protected:
    // Each call opens the same user.ini through a new QSettings object. Destroying the earlier
    // object writes its pending changes, so the next one sees them, which is how a test plays a
    // restart. The manager gets only the raw pointer: the caller keeps ownership and declares the
    // settings before the manager.
    std::unique_ptr<QSettings> openSettings()
    {
        return std::make_unique<QSettings>(m_dir.filePath(QStringLiteral("user.ini")), QSettings::IniFormat);
    }
    static std::shared_ptr<PreviewFeature> makeFeature(const std::string& id = "LandAreas")
    {
        return std::make_shared<PreviewFeature>(id, "Name", "", "");
    }

    // gtest makes a new fixture for each test, so each starts with an empty folder and no stored
    // choice from another test.
    QTemporaryDir m_dir;
};

TEST_F(PreviewFeatureManagerTest, FirstRunLeavesTheFeatureDisabled)
{
    auto settings = openSettings();
    PreviewFeatureManager manager(settings.get());
    EXPECT_FALSE(manager.previewsAvailable());
    auto feature = makeFeature();
    ASSERT_TRUE(manager.registerPreviewFeature(feature));
    EXPECT_TRUE(manager.previewsAvailable());
    EXPECT_TRUE(manager.isRegistered("LandAreas"));
    EXPECT_FALSE(manager.isEnabled("LandAreas"));
    // Registering alone must not write the key, or a mere default would later read as a choice
    // somebody made.
    EXPECT_FALSE(settings->contains(QStringLiteral("PreviewFeature_LandAreas")));
}

TEST_F(PreviewFeatureManagerTest, EnabledStateSurvivesARestart)
{
    {
        // The inner scope is the first run. At its end the manager is destroyed before the
        // settings it points to, because it was declared after them.
        auto settings = openSettings();
        PreviewFeatureManager manager(settings.get());
        auto feature = makeFeature();
        ASSERT_TRUE(manager.registerPreviewFeature(feature));
        ASSERT_TRUE(feature->setEnabled(true));
        EXPECT_TRUE(settings->value(QStringLiteral("PreviewFeature_LandAreas")).toBool());
    }
    auto settings = openSettings();
    PreviewFeatureManager manager(settings.get());
    // This is a new feature object that starts disabled, so the enabled state can only come from
    // the stored key.
    ASSERT_TRUE(manager.registerPreviewFeature(makeFeature()));
    EXPECT_TRUE(manager.isEnabled("LandAreas"));
}

TEST_F(PreviewFeatureManagerTest, UnavailabilityKeepsTheStoredChoiceAndRestoresIt)
{
    auto settings = openSettings();
    PreviewFeatureManager manager(settings.get());
    auto feature = makeFeature();
    ASSERT_TRUE(manager.registerPreviewFeature(feature));
    ASSERT_TRUE(feature->setEnabled(true));

    // Losing availability switches the feature off, yet the key must stay true. A manager that
    // stored this change like a user's choice would have nothing to restore below.
    feature->setAvailable(false);
    EXPECT_FALSE(feature->isEnabled());
    EXPECT_TRUE(settings->value(QStringLiteral("PreviewFeature_LandAreas")).toBool());

    feature->setAvailable(true);
    EXPECT_TRUE(feature->isEnabled());
}

TEST_F(PreviewFeatureManagerTest, SecondRegistrationOfAnIdIsRefusedAndLogged)
{
    PreviewFeatureManager manager(nullptr);
    auto first = makeFeature();
    ASSERT_TRUE(manager.registerPreviewFeature(first));
    oriv::test::LogCapture log(kvon::Log::Warning);
    EXPECT_FALSE(manager.registerPreviewFeature(makeFeature()));
    EXPECT_TRUE(log.contains(L"Preview feature ID 'LandAreas' has already been registered."));
    // Comparing shared pointers compares addresses, so another feature with the same ID would not
    // pass: the first one must still be held.
    EXPECT_EQ(manager.getPreviewFeature("LandAreas"), first);
}

TEST_F(PreviewFeatureManagerTest, UnknownIdsAreLoggedAndAnswerEmpty)
{
    PreviewFeatureManager manager(nullptr);
    oriv::test::LogCapture log(kvon::Log::Warning);
    EXPECT_FALSE(manager.unRegisterPreviewFeature("Nope"));
    EXPECT_EQ(manager.getPreviewFeature("Nope"), nullptr);
    EXPECT_FALSE(manager.isEnabled("Nope"));
    EXPECT_TRUE(log.contains(L"Can not unregister Preview feature ID 'Nope', because it was not registered."));
    EXPECT_TRUE(log.contains(L"Can not get Preview feature ID 'Nope', because it was not registered."));
}

TEST_F(PreviewFeatureManagerTest, UnregisteringStopsPersistence)
{
    auto settings = openSettings();
    PreviewFeatureManager manager(settings.get());
    auto feature = makeFeature();
    ASSERT_TRUE(manager.registerPreviewFeature(feature));
    ASSERT_TRUE(manager.unRegisterPreviewFeature("LandAreas"));
    EXPECT_FALSE(manager.previewsAvailable());
    // The test still owns the feature after the manager let it go. A handler left connected would
    // write the key at this call.
    feature->setEnabled(true);
    EXPECT_FALSE(settings->contains(QStringLiteral("PreviewFeature_LandAreas")));
}

TEST_F(PreviewFeatureManagerTest, FeatureOutlivingTheManagerAndItsSettingsIsSafe)
{
    // Declared outside the block so that it outlives both the manager and the settings; the calls
    // after the block would run into any handler left behind.
    auto feature = makeFeature();
    {
        auto settings = openSettings();
        PreviewFeatureManager manager(settings.get());
        ASSERT_TRUE(manager.registerPreviewFeature(feature));
    }
    feature->setEnabled(true);
    feature->setAvailable(false);
    feature->setAvailable(true);
    // Going unavailable switched it off, and no manager is left to bring the choice back.
    EXPECT_FALSE(feature->isEnabled());
}

TEST_F(PreviewFeatureManagerTest, WithoutSettingsFeaturesWorkWithoutPersistence)
{
    PreviewFeatureManager manager(nullptr);
    auto feature = makeFeature();
    ASSERT_TRUE(manager.registerPreviewFeature(feature));
    ASSERT_TRUE(feature->setEnabled(true));
    EXPECT_TRUE(manager.isEnabled("LandAreas"));
    feature->setAvailable(false);
    feature->setAvailable(true);
    EXPECT_FALSE(feature->isEnabled());
}

TEST(PreviewFeatureManagerRegistry, RegisterFilesTheFactoryUnderTheApplicationSession)
{
    ASSERT_TRUE(PreviewFeatureManager::Register());
    EXPECT_TRUE(kvon::ISession::FactoryRegistered(kvon::IApplication::SessionType, "PreviewFeatureManager"));
    // No application object: no manager to get.
    EXPECT_EQ(PreviewFeatureManager::Get(), nullptr);
    // The registration is shared by the whole process, so the test takes it back for the tests
    // that run after it.
    PreviewFeatureManager::UnRegister();
    EXPECT_FALSE(kvon::ISession::FactoryRegistered(kvon::IApplication::SessionType, "PreviewFeatureManager"));
}
