/*
 * Checks that three rule-info classes start with built-in defaults, load replacement values from
 * rule files through loadClp, and keep their defaults when a load fails. The fixture copies the
 * shipped standards into a temporary folder and registers a services object pointing there, so a
 * test can alter a rule file and switch culture before loading. Edits must reach the disk before
 * loadClp is called, and the services must be registered for a load to succeed.
 */
#include <WaterAndUtility/WaterCore/Storage/BioretentionRuleInfo.h>
#include <WaterAndUtility/WaterCore/Storage/DrainageBasinRuleInfo.h>
#include <WaterAndUtility/WaterCore/Storage/SiteHydrologyRuleInfo.h>

#include "../TestModelCoreServices.h"

#include <common/LogCapture.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace kvon::storage::core;

// A resource folder holding copies of the shipped site standards, which a test may edit.
class StorageRuleInfoTest : public ::testing::Test {
protected:
    // Also called by hand inside a test, so it has to work repeatedly. Each call builds a new
    // folder and services object, and replacing the old QTemporaryDir deletes its directory along
    // with any edits.
    void SetUp() override
    {
        folder = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(QDir().mkpath(folder->filePath("Standards")));
        // Only the basin standard is copied in both unit systems. QFile::copy refuses to
        // overwrite, which is why the target folder must be new.
        for (const char* name : {"Bioretention_Imperial", "DrainageBasin_Metric", "DrainageBasin_Imperial",
                                 "SiteHydrology_Imperial"})
            for (const char* suffix : {".clp", ".clp.metadata"})
                ASSERT_TRUE(QFile::copy(QStringLiteral(ORIV_SHIPPED_RESOURCES "/Standards/") + name + suffix,
                                        folder->filePath(QStringLiteral("Standards/") + name + suffix)));
        services = std::make_shared<water_test::ModelCoreServices>();
        // Keeps the same object that is registered below, so a later change to services->culture
        // affects the next loadClp.
        services->resources = folder->path().toStdWString();
        water_test::ModelCoreServices::registerService(services);
    }
    void TearDown() override { water_test::ModelCoreServices::unregisterService(); }

    // Replaces `from` by `to` in a standard's rule file.
    void edit(const char* name, const QByteArray& from, const QByteArray& to)
    {
        QFile file(folder->filePath(QStringLiteral("Standards/") + name + ".clp"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray text = file.readAll();
        file.close();
        // A pattern that no longer matches the shipped file fails here; otherwise the test would
        // run on unedited data.
        ASSERT_TRUE(text.contains(from)) << from.constData();
        // Replaces every occurrence, so a short pattern such as a unit changes all matching
        // entries. Add the slot line to the pattern to reach a single value.
        text.replace(from, to);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    std::unique_ptr<QTemporaryDir> folder;
    std::shared_ptr<water_test::ModelCoreServices> services;
};

TEST_F(StorageRuleInfoTest, DefaultsAndShippedSetsAgree)
{
    DrainageBasinRuleInfo basin;
    double top = 0, bottom = 0;
    basin.getElevations(100.0, top, bottom);
    // The two elevations lie 0.9144 above and below the given 100.0.
    EXPECT_NEAR(top, 100.9144, 1e-9);
    EXPECT_NEAR(bottom, 99.0856, 1e-9);

    BioretentionRuleInfo bio;
    SiteHydrologyRuleInfo site;
    // Read before the first loadClp, because the same objects are reloaded below and would no
    // longer hold their defaults.
    const double defaults[] = {bio.getwaterQualityStorm(), bio.getPondingDepth(), bio.getFilterDepth(),
                               basin.getBermWidth(), basin.getMaxDepth(), basin.getFreeboardHeight()};
    EXPECT_NEAR(defaults[0], 38.1, 1e-9);
    EXPECT_NEAR(defaults[1], 0.1524, 1e-9);
    EXPECT_NEAR(defaults[3], 3.048, 1e-9);
    for (auto culture : {kvon::UC_Metric, kvon::UC_Imperial}) {
        services->culture = culture;
        ASSERT_TRUE(bio.loadClp());
        ASSERT_TRUE(basin.loadClp()) << culture;
        ASSERT_TRUE(site.loadClp());
        const double loaded[] = {bio.getwaterQualityStorm(), bio.getPondingDepth(), bio.getFilterDepth(),
                                 basin.getBermWidth(), basin.getMaxDepth(), basin.getFreeboardHeight()};
        for (size_t i = 0; i < std::size(loaded); ++i)
            EXPECT_NEAR(loaded[i], defaults[i], 1e-9) << culture << " value " << i;
    }
    EXPECT_EQ(basin.getDrainageBasinStyle().bottomMaterial, L"Material/Land Cover/Manicured Grass");
    EXPECT_EQ(basin.getOutsideGrading().fillRun, 3.0);
    EXPECT_EQ(site.getPreDevelopmentTimeOfConcentration(), 30);
    EXPECT_EQ(site.getPostDevelopmentRunoffCoefficient(), 0.7);
}

TEST_F(StorageRuleInfoTest, SetByCultureAndConvertedUnits)
{
    // A metric model reads the metric basin set but the imperial bioretention set.
    edit("DrainageBasin_Metric", "\"value\": 0.3048,", "\"value\": 0.5,");
    // The slot number singles out one entry, and the line break and indentation must match the
    // file byte for byte.
    edit("Bioretention_Imperial", "\"slot\": 23,\n      \"value\": 0.5,", "\"slot\": 23,\n      \"value\": 1.0,");
    edit("Bioretention_Imperial", "\"value\": 1.5,\n      \"unit\": \"in\"", "\"value\": 2.0,\n      \"unit\": \"in\"");
    edit("SiteHydrology_Imperial", "\"value\": 5,", "\"value\": 12.9,");
    services->culture = kvon::UC_Metric;
    DrainageBasinRuleInfo basin;
    ASSERT_TRUE(basin.loadClp());
    EXPECT_EQ(basin.getFreeboardHeight(), 0.5);
    BioretentionRuleInfo bio;
    ASSERT_TRUE(bio.loadClp());
    EXPECT_NEAR(bio.getPondingDepth(), 0.3048, 1e-9); // 1 ft
    EXPECT_NEAR(bio.getwaterQualityStorm(), 50.8, 1e-9); // 2 in
    SiteHydrologyRuleInfo site;
    ASSERT_TRUE(site.loadClp());
    // The fraction is dropped, not rounded: 12.9 loads as 12.
    EXPECT_EQ(site.getPostDevelopmentTimeOfConcentration(), 12);

    services->culture = kvon::UC_Imperial;
    // Reloading the same object replaces the 0.5 read from the edited metric set with the unedited
    // imperial value.
    ASSERT_TRUE(basin.loadClp());
    EXPECT_NEAR(basin.getFreeboardHeight(), 0.3048, 1e-9); // 1 ft
}

TEST_F(StorageRuleInfoTest, AFaultySetChangesNothing)
{
    // An empty `from` marks the case that rewrites the metadata instead of the rules. All cases
    // alter the metric basin set, and no culture is set here, so they depend on new services
    // selecting it.
    const struct {
        const char* name;
        const char* standard;
        QByteArray from, to;
    } cases[] = {
        {"a slot missing", "DrainageBasin_Metric", "\"slot\": 6,", "\"slot\": 60,"},
        {"an unknown unit", "DrainageBasin_Metric", "\"unit\": \"m\"", "\"unit\": \"furlong\""},
        {"a ratio with a unit", "DrainageBasin_Metric", "\"value\": 0.02,\n      \"unit\": \"\"",
         "\"value\": 0.02,\n      \"unit\": \"ft\""},
        {"a material that is no text", "DrainageBasin_Metric", "\"Material/Water/Water Shader\"", "7"},
        {"not a site set", "DrainageBasin_Metric", "", ""},
    };
    for (const auto& c : cases) {
        // Restores unedited copies so that one case's fault cannot carry over into the next.
        SetUp();
        if (c.from.isEmpty()) {
            QFile meta(folder->filePath(QStringLiteral("Standards/") + c.standard + ".clp.metadata"));
            ASSERT_TRUE(meta.open(QIODevice::WriteOnly | QIODevice::Truncate));
            meta.write("{\"domain-sub-type\": \"Road\"}");
        } else {
            edit(c.standard, c.from, c.to);
        }
        // A valid change beside the fault: if loading stored values before rejecting the set, the
        // freeboard would read 0.5 instead of 0.3048.
        edit(c.standard, "\"value\": 0.3048,", "\"value\": 0.5,"); // would change the freeboard
        oriv::test::LogCapture log(kvon::Log::Warning);
        DrainageBasinRuleInfo basin;
        EXPECT_FALSE(basin.loadClp()) << c.name;
        EXPECT_NEAR(basin.getFreeboardHeight(), 0.3048, 1e-9) << c.name;
        EXPECT_EQ(basin.getDrainageBasinStyle().surfaceMaterial, L"Material/Water/Water Shader") << c.name;
        EXPECT_GT(log.count(), 0u) << c.name;
        // Leaves no services registered after the last case, which the checks below the loop rely
        // on.
        TearDown();
    }
    // No services: the defaults stay.
    DrainageBasinRuleInfo basin;
    EXPECT_FALSE(basin.loadClp());
    EXPECT_FALSE(BioretentionRuleInfo().loadClp());
}
