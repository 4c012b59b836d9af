// The pipe-network settings over the cached rule record: one record per unit
// culture, loaded from copies of the shipped standards; settings written
// back and read again; an unknown part family refused with a log line.

#include <WaterAndUtility/WaterCore/Settings/DrainagePipeNetworkSettings.h>

#include "../TestModelCoreServices.h"

#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QStringList>
#include <QTemporaryDir>

namespace {

using kvon::DrainagePipeNetworkSettings;

using Services = water_test::ModelCoreServices;

TEST(DrainagePipeNetworkSettingsTest, OneRuleRecordPerCultureWrittenBackAndReadAgain)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("Standards/Drainage")));
    for (const char* name : {"PavementDrainage_Metric.clp", "PavementDrainage_Metric.clp.metadata",
                             "PavementDrainage_Imperial.clp", "PavementDrainage_Imperial.clp.metadata",
                             "Drainage/InletAnalysis.template", "Drainage/PipeSizing.template"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORIV_SHIPPED_RESOURCES "/Standards/") + QLatin1String(name),
                                folder.filePath(QStringLiteral("Standards/") + QLatin1String(name))));
    auto services = std::make_shared<Services>();
    services->resources = folder.path().toStdWString();
    Services::registerService(services);

    DrainagePipeNetworkSettings& settings = *DrainagePipeNetworkSettings::Instance();
    const auto metric = settings.getDrainageRuleInfo(kvon::UC_Metric);
    EXPECT_EQ(settings.getDrainageRuleInfo(kvon::UC_Metric), metric);
    EXPECT_DOUBLE_EQ(metric->minPipeCover, 1.3);
    // The other culture replaces the record, with its own standard, and keeps it.
    const auto imperial = settings.getDrainageRuleInfo(kvon::UC_Imperial);
    EXPECT_NE(imperial, metric);
    EXPECT_EQ(imperial->designStandard, L"PavementDrainage_Imperial");
    EXPECT_DOUBLE_EQ(imperial->minPipeCover, 4.25);
    EXPECT_EQ(settings.getDrainageRuleInfo(kvon::UC_Imperial), imperial);

    settings.reload(nullptr, kvon::UC_Imperial, true);
    EXPECT_EQ(settings.getNetworkName(), L"Drainage Network");
    EXPECT_DOUBLE_EQ(settings.getPipeMinimumCover(), 4.25);
    EXPECT_DOUBLE_EQ(settings.getLongitudinalPlaceOffset(), 3.0);
    EXPECT_EQ(settings.getPipeStyle(), L"Pipeline/Metal Pipe");
    EXPECT_DOUBLE_EQ(settings.getReturnPeriod(), 10.0);
    EXPECT_DOUBLE_EQ(settings.getPipeMinimumSlope(1.25), 0.0016);

    settings.setNetWorkName(L"Harbour drains");
    settings.setInletDefaultSumpDepth(1.5);
    settings.setInletMaximumSpacing(250);
    settings.setHorizontalPlaceOffset(0.5);
    settings.setLongitudinalPlaceOffset(2.5);
    settings.setPipeStyle(L"Pipeline/Concrete Pipe");
    settings.setPipeMinimumCover(3.5);
    settings.setPipeDropAcrossStructure(0.2);
    settings.setPipeMaterial(L"PVC");
    settings.setHoldOutfallInvert(true);
    settings.setRainfall(L"IDF/Local");
    settings.setReturnPeriod(25);
    settings.saveToRuleInfo(nullptr, kvon::UC_Imperial);
    EXPECT_DOUBLE_EQ(imperial->maxInletSpacing, 250);

    settings.setNetWorkName(L"changed");
    settings.setPipeMinimumCover(9);
    settings.setHoldOutfallInvert(false);
    settings.reload(nullptr, kvon::UC_Imperial, false);
    EXPECT_EQ(settings.getNetworkName(), L"Harbour drains");
    EXPECT_DOUBLE_EQ(settings.getInletDefaultSumpDepth(), 1.5);
    EXPECT_DOUBLE_EQ(settings.getHorizontalPlaceOffset(), 0.5);
    EXPECT_DOUBLE_EQ(settings.getLongitudinalPlaceOffset(), 2.5);
    EXPECT_EQ(settings.getPipeStyle(), L"Pipeline/Concrete Pipe");
    EXPECT_DOUBLE_EQ(settings.getPipeMinimumCover(), 3.5);
    EXPECT_DOUBLE_EQ(settings.getPipeDropAcrossStructure(), 0.2);
    EXPECT_EQ(settings.getPipeMaterial(), L"PVC");
    EXPECT_TRUE(settings.getHoldOutfallInvert());
    EXPECT_EQ(settings.getRainfall(), L"IDF/Local");
    EXPECT_DOUBLE_EQ(settings.getReturnPeriod(), 25);

    // Loading the standard again restores what it defines.
    settings.loadClp(kvon::UC_Imperial);
    EXPECT_DOUBLE_EQ(imperial->minPipeCover, 4.25);
    EXPECT_EQ(imperial->defaultNetworkName, L"Drainage Network");

    Services::unregisterService();
}

TEST(DrainagePipeNetworkSettingsTest, AnUnknownFamilyIsRefusedAndLogged)
{
    QMutex mutex;
    QStringList errors;
    const auto handler = kvon::Log::RegisterHandler(
        [&](const kvon::Log::Entry& entry) {
            QMutexLocker lock(&mutex);
            errors << QString::fromStdWString(entry.message);
        },
        kvon::Log::Error);
    bool isInlet = true;
    EXPECT_FALSE(DrainagePipeNetworkSettings::Instance()->isPartFamilyInlet(L"Nowhere Inlet", isInlet));
    EXPECT_TRUE(isInlet);
    kvon::Log::UnregisterCallback(handler);
    QMutexLocker lock(&mutex);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], QStringLiteral("No part family is found for: Nowhere Inlet"));
}

} // namespace
