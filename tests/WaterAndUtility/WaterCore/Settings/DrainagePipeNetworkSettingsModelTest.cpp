// The pipe-network settings on a real model whose content forwards to the
// shipped parts: the rule's families and sizes shown by their display names,
// another family or size chosen, and the choice written back to the rule.

#include <WaterAndUtility/WaterCore/Settings/DrainagePipeNetworkSettings.h>

#include "../TestModelCoreServices.h"

#include <Oriv_ContentManager/ContentLibrary.h>
#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_CoreAPI/DatabaseUpgradeJournal.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Platform/ModelPaths.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using kvon::DrainagePipeNetworkSettings;

TEST(DrainagePipeNetworkSettingsModelTest, FamiliesAndSizesFollowTheModelsContent)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Resources/Standards")));
    for (const char* name : {"PavementDrainage_Metric.clp", "PavementDrainage_Metric.clp.metadata"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORIV_SHIPPED_RESOURCES "/Standards/") + QLatin1String(name),
                                dir.filePath(QStringLiteral("Resources/Standards/") + QLatin1String(name))));
    auto services = std::make_shared<water_test::ModelCoreServices>();
    services->resources = dir.filePath(QStringLiteral("Resources")).toStdWString();
    water_test::ModelCoreServices::registerService(services);

    const auto previousTop = ContentManagement::ContentManager::Instance().top();
    ContentManagement::ContentManager::Instance().setTop(std::make_shared<ContentManagement::ContentLibrary>(
        QStringLiteral(ORIV_SHIPPED_RESOURCES "/../LocalLibrary").toStdWString(), std::wstring(), nullptr));
    const std::wstring path = dir.filePath(QStringLiteral("Drains.sqlite")).toStdWString();
    QString error;
    ASSERT_TRUE(kvon::Database::Create(path, L"EPSG:32633", &error)) << error.toStdString();
    kvon::DatabaseUpgradeJournal journal;
    kvon::api::CoreModel model;
    ASSERT_TRUE(model.open(path, L"", L"", journal, L""));

    DrainagePipeNetworkSettings& settings = *DrainagePipeNetworkSettings::Instance();
    settings.reload(&model, kvon::UC_Metric, true);
    EXPECT_EQ(settings.getInletFamilyGuid(), "GrateInlet");
    EXPECT_EQ(settings.getInletSizeGuid(), "GI-600");
    EXPECT_EQ(settings.getInletFamilyName(), L"Grate Inlet");
    EXPECT_EQ(settings.getInletSizeName(), L"600 x 900");
    EXPECT_EQ(settings.getManholeFamilyGuid(), "RoundManhole");
    EXPECT_EQ(settings.getManholeSizeGuid(), "MH-1200");
    EXPECT_EQ(settings.getManholeFamilyName(), L"Round Manhole");
    EXPECT_EQ(settings.getVailablePartSizes("GrateInlet").size(), 2u);
    bool isInlet = false;
    EXPECT_TRUE(settings.isPartFamilyInlet(L"Grate Inlet", isInlet));
    EXPECT_TRUE(isInlet);
    EXPECT_TRUE(settings.isPartFamilyInlet(L"Round Manhole", isInlet));
    EXPECT_FALSE(isInlet);

    settings.setInletSizeGuid("GI-900");
    EXPECT_EQ(settings.getInletSizeName(), L"900 x 1200");
    // A size the family does not have is kept as asked, its name unchanged.
    settings.setInletSizeGuid("GI-999");
    EXPECT_EQ(settings.getInletSizeName(), L"900 x 1200");
    settings.setInletSizeGuid("GI-900");
    // A name no family has keeps the family, the size and the names.
    settings.setInletFamilyName(L"Nowhere Inlet");
    EXPECT_EQ(settings.getInletFamilyGuid(), "GrateInlet");
    EXPECT_EQ(settings.getInletSizeGuid(), "GI-900");
    EXPECT_EQ(settings.getInletFamilyName(), L"Grate Inlet");
    settings.setInletFamilyName(L"Grate Inlet");
    EXPECT_EQ(settings.getInletSizeGuid(), "GI-600"); // the family's first size
    settings.setInletSizeGuid("GI-900");
    settings.setManholeSizeGuid("MH-1500");

    settings.saveToRuleInfo(&model, kvon::UC_Metric);
    const auto rule = settings.getDrainageRuleInfo(kvon::UC_Metric);
    EXPECT_EQ(rule->getInletGlobalFamilyName(), L"GrateInlet");
    EXPECT_EQ(rule->getInletGlobalSizeName(), L"GI-900");
    EXPECT_EQ(rule->getManholeGlobalSizeName(), L"MH-1500");
    settings.reload(&model, kvon::UC_Metric, false);
    EXPECT_EQ(settings.getInletSizeGuid(), "GI-900");
    EXPECT_EQ(settings.getManholeSizeGuid(), "MH-1500");

    ContentManagement::ContentManager::Instance().unregisterLibrary(model.Db()->FilesPath() + kvon::UNVER_CONTENT_PATH);
    ContentManagement::ContentManager::Instance().setTop(previousTop);
    water_test::ModelCoreServices::unregisterService();
}

} // namespace
