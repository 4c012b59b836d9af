// The pavement-drainage defaults: loaded from copies of the shipped metric and
// imperial standards, chosen by the model-core service's unit culture or
// named explicitly, defaults kept where the standard says nothing, and the
// minimum slope by pipe size.

#include <WaterAndUtility/WaterCore/PavementDrainage/PavementDrainageRuleInfo.h>

#include "../TestModelCoreServices.h"

#include <Oriv_Data/ModelSettings.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QStringList>
#include <QTemporaryDir>


namespace {

using kvon::WaterCore::PavementDrainageRuleInfo;
namespace Utils = kvon::WaterCore::PavementDrainageStandardsUtils;

using Services = water_test::ModelCoreServices;

// The shipped drainage standards and rule templates in a fresh resource folder.
class PavementDrainageRuleInfoTest : public ::testing::Test {
protected:
    // Runs before each test. QFile::copy creates no directories, so the `Standards/Drainage` path
    // has to exist before the loop. A fatal assertion here makes gtest skip the test body, so no
    // test runs against a half-filled folder.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("Standards/Drainage")));
        const QString shipped = QStringLiteral(ORIV_SHIPPED_RESOURCES "/Standards/");
        for (const QString& name :
             {QStringLiteral("PavementDrainage_Metric.clp"), QStringLiteral("PavementDrainage_Metric.clp.metadata"),
              QStringLiteral("PavementDrainage_Imperial.clp"), QStringLiteral("PavementDrainage_Imperial.clp.metadata"),
              QStringLiteral("Drainage/InletAnalysis.template"), QStringLiteral("Drainage/PipeSizing.template")})
            ASSERT_TRUE(QFile::copy(shipped + name, standards(name))) << name.toStdString();
        handler = kvon::Log::RegisterHandler(
            [this](const kvon::Log::Entry& entry) {
                QMutexLocker lock(&mutex);
                // Only entries at exactly Warning are recorded, so an empty list from
                // takeWarnings() says nothing about other levels.
                if (entry.level == kvon::Log::Warning)
                    warnings << QString::fromStdWString(entry.message);
            },
            kvon::Log::Warning);
        // The service is created and pointed at the temporary folder but not registered. Each test
        // decides that through registerServices(), and WithoutTheServiceEveryDefaultStays depends
        // on it being absent.
        services = std::make_shared<Services>();
        services->resources = resources();
    }

    // The log handler captures `this`, so it has to be unregistered before the fixture is
    // destroyed; a later warning would otherwise write into a dead object.
    void TearDown() override
    {
        kvon::Log::UnregisterCallback(handler);
        Services::unregisterService();
    }

    // Registers the same object that `services` points to, so a test can still change the culture
    // or read the `asked` counter afterwards.
    void registerServices()
    {
        Services::registerService(services);
    }
    QString standards(const QString& name) const { return folder.filePath(QStringLiteral("Standards/") + name); }
    std::wstring resources() const { return folder.path().toStdWString(); }
    // Copies and clears under one lock, so a warning logged meanwhile is neither lost nor returned
    // twice. A second call gives only what arrived since the first.
    QStringList takeWarnings()
    {
        QMutexLocker lock(&mutex);
        QStringList taken = warnings;
        warnings.clear();
        return taken;
    }

    // gtest builds a new fixture for each test and QTemporaryDir deletes its folder on
    // destruction, so tests may rewrite or remove the copied standards without affecting each
    // other or the shipped files.
    QTemporaryDir folder;
    std::shared_ptr<Services> services;
    kvon::Log::HandlerId handler = 0;
    QMutex mutex;
    QStringList warnings;
};

TEST_F(PavementDrainageRuleInfoTest, ExplicitNamesLoadWithoutAskingTheService)
{
    registerServices();
    services->culture = kvon::UC_Imperial; // would choose the imperial standard
    PavementDrainageRuleInfo info(L"PavementDrainage_Metric", resources());
    info.LoadClp();
    // The registered service offers the opposite culture, so falling back to it would show both in
    // this counter and in the culture checked next.
    EXPECT_EQ(services->asked, 0);
    EXPECT_EQ(info.getUnitCulture(), kvon::UC_Metric);
    EXPECT_DOUBLE_EQ(info.minPipeCover, 1.3);
    EXPECT_DOUBLE_EQ(info.getSumpDepth(), 0.6);
    EXPECT_DOUBLE_EQ(info.getLongitudinalOffset(), 0.914);
    EXPECT_EQ(info.inletStyle, L"PipeConnector/Metal Junction - Square");
    EXPECT_EQ(info.manholeStyle, L"PipeConnector/Manhole - Round");
    EXPECT_EQ(info.pipelineStyle, L"Pipeline/Metal Pipe");
    EXPECT_EQ(info.getInletGlobalFamilyName(), L"GrateInlet");
    EXPECT_EQ(info.getInletGlobalSizeName(), L"GI-600");
    EXPECT_EQ(info.getManholeGlobalFamilyName(), L"RoundManhole");
    EXPECT_EQ(info.getManholeGlobalSizeName(), L"MH-1200");
    // An unloaded object has an empty slope table, so five entries can only come from the
    // standard. The cover of 1.3 and the return period of 10 equal the defaults and prove less on
    // their own.
    EXPECT_EQ(info.pipeSizeSlopes.size(), 5u);
    EXPECT_DOUBLE_EQ(info.returnPeriod, 10.0);
    EXPECT_TRUE(takeWarnings().isEmpty());
}

TEST_F(PavementDrainageRuleInfoTest, TheServiceCultureChoosesTheStandard)
{
    registerServices();
    services->culture = kvon::UC_Imperial;
    // Built without a name or folder, so LoadClp() has to fill in both `designStandard` and
    // `resourcePath` from the service.
    PavementDrainageRuleInfo info;
    info.LoadClp();
    EXPECT_EQ(info.designStandard, L"PavementDrainage_Imperial");
    EXPECT_EQ(info.resourcePath, resources());
    EXPECT_EQ(info.getUnitCulture(), kvon::UC_Imperial);
    EXPECT_DOUBLE_EQ(info.minPipeCover, 4.25);
    EXPECT_DOUBLE_EQ(info.getLongitudinalOffset(), 3.0);
    EXPECT_DOUBLE_EQ(info.maxInletSpacing, 300.0);
    EXPECT_DOUBLE_EQ(info.getMinSlope(1.0), 0.0022);
}

TEST_F(PavementDrainageRuleInfoTest, BothShippedStandardsInsertNetworksOnNewRoadsUnlessSwitchedOff)
{
    registerServices();
    for (const kvon::UnitCulture culture : {kvon::UC_Metric, kvon::UC_Imperial}) {
        services->culture = culture;
        EXPECT_TRUE(Utils::getAutoInsertDrainageNetwork()) << int(culture);
    }
    // A standard that switches it off, or says it in words, inserts none.
    for (const char* value : {"false", "\"yes\""}) {
        // The loop above ends with the culture at imperial, so the imperial file is the one to
        // rewrite. Reordering those cultures would leave this loop editing a standard that is not
        // read.
        QFile file(standards(QStringLiteral("PavementDrainage_Imperial.clp")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The second value carries its own quotes and so becomes the JSON string "yes" instead of
        // a boolean, which must count as off.
        file.write(QByteArray(R"({"unit-culture": 1, "Drainage": {"AutoInsertDrainageNetwork": )") + value + "}}");
        // Closing flushes the text to disk before the standard is read.
        file.close();
        EXPECT_FALSE(Utils::getAutoInsertDrainageNetwork()) << value;
    }
}

TEST_F(PavementDrainageRuleInfoTest, WithoutTheServiceEveryDefaultStays)
{
    PavementDrainageRuleInfo info;
    info.LoadClp();
    EXPECT_EQ(info.designStandard, L"PavementDrainage_Metric");
    EXPECT_TRUE(info.resourcePath.empty());
    // Never loaded, so it shows what the style is before LoadClp() touches anything.
    PavementDrainageRuleInfo defaults;
    defaults.designStandard = info.designStandard;
    EXPECT_EQ(info.inletStyle, defaults.inletStyle);
    EXPECT_EQ(info.inletGlobalFamilyName, L"");
    EXPECT_TRUE(info.pipeSizeSlopes.empty());
    EXPECT_DOUBLE_EQ(info.minPipeCover, 1.3);
    EXPECT_EQ(info.rainfall, kvon::ModelSettings::DefaultRainfallID);
    EXPECT_DOUBLE_EQ(info.returnPeriod, 10.0);
    EXPECT_FALSE(Utils::getAutoInsertDrainageNetwork());
}

TEST_F(PavementDrainageRuleInfoTest, AStandardWithoutStylesKeepsTheDefaultsUnprefixedTwice)
{
    QFile::remove(standards(QStringLiteral("PavementDrainage_Metric.clp")));
    QFile file(standards(QStringLiteral("PavementDrainage_Metric.clp")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"unit-culture": 0, "PavementDrainage": {"DefaultManholeStyle": "Manhole - Square",
                  "MinPipeCover": "deep", "PipeDrop": 0.05}})");
    file.close();
    PavementDrainageRuleInfo info(L"PavementDrainage_Metric", resources());
    info.LoadClp();
    EXPECT_EQ(info.inletStyle, L"PipeConnector/Metal Junction - Square");
    EXPECT_EQ(info.manholeStyle, L"PipeConnector/Manhole - Square");
    EXPECT_EQ(info.pipelineStyle, L"Pipeline/Metal Pipe");
    EXPECT_DOUBLE_EQ(info.minPipeCover, 1.3); // a text is no cover
    // PipeDrop follows the unusable MinPipeCover in the same section, so one value of the wrong
    // type must not stop the others from being read.
    EXPECT_DOUBLE_EQ(info.getPipeDrop(), 0.05);
    // Loading again overwrites what the standard defines, prefixing once.
    info.LoadClp();
    // The second load starts from a style that already has its prefix; the result must not become
    // `PipeConnector/PipeConnector/Manhole - Square`.
    EXPECT_EQ(info.manholeStyle, L"PipeConnector/Manhole - Square");
}

TEST_F(PavementDrainageRuleInfoTest, AMissingTemplateKeepsTheReturnPeriodAndIsLogged)
{
    ASSERT_TRUE(QFile::remove(standards(QStringLiteral("Drainage/InletAnalysis.template"))));
    PavementDrainageRuleInfo info(L"PavementDrainage_Metric", resources());
    // Differs from the default of 10, so a kept value can be told from one that was reset.
    info.returnPeriod = 25.0;
    info.LoadClp();
    EXPECT_DOUBLE_EQ(info.returnPeriod, 25.0);
    const QStringList warnings = takeWarnings();
    // Fatal because the next line indexes the first entry. The pipe-sizing template is still in
    // place, so exactly one warning is due.
    ASSERT_EQ(warnings.size(), 1) << warnings.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("inlet analysis template is missing")));
}

TEST_F(PavementDrainageRuleInfoTest, TheRuleTemplatesGiveTheReturnPeriodAndTheRainfall)
{
    // Replaces text in a copied standard, first checking that it occurs, since a replacement that
    // matched nothing would leave the shipped values under test. A fatal assertion inside the
    // lambda leaves only the lambda, and the test goes on.
    const auto rewrite = [this](const QString& name, const QByteArray& from, const QByteArray& to) {
        QFile file(standards(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray text = file.readAll();
        file.close();
        ASSERT_TRUE(text.contains(from));
        text.replace(from, to);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    };
    // The newline in the pattern ties the match to the whole number, so a value such as 100 would
    // not be altered.
    rewrite(QStringLiteral("Drainage/InletAnalysis.template"), "\"ari\": 10\n", "\"ari\": 25\n");
    rewrite(QStringLiteral("Drainage/PipeSizing.template"), "IDF/13DC308D-3D1F-472A-A4A4-5C962DD7BB9D",
            "IDF/sub/Test");
    PavementDrainageRuleInfo info(L"PavementDrainage_Metric", resources());
    info.LoadClp();
    EXPECT_DOUBLE_EQ(info.returnPeriod, 25.0);
    EXPECT_EQ(info.rainfall, L"IDF/sub/Test");

    // Without the pipe-sizing template the rainfall stays.
    ASSERT_TRUE(QFile::remove(standards(QStringLiteral("Drainage/PipeSizing.template"))));
    // A fresh object is needed because `info` already holds `IDF/sub/Test`, which would hide
    // whether the default stays.
    PavementDrainageRuleInfo plain(L"PavementDrainage_Metric", resources());
    plain.LoadClp();
    EXPECT_EQ(plain.rainfall, kvon::ModelSettings::DefaultRainfallID);
}

TEST(PavementDrainageRuleInfoSlopeTest, MinSlopeByPipeSize)
{
    PavementDrainageRuleInfo info;
    EXPECT_DOUBLE_EQ(info.getMinSlope(0.3), 0.0); // empty table
    // A size between two entries takes the slope of the smaller one: 0.45 lies between 0.3 and 0.6
    // and gives 0.005. Below the table, 0.2 and 0.0 take the first slope; above it, 0.9 takes the
    // last, and so does the negative size -0.5.
    info.pipeSizeSlopes = {{0.3, 0.005}, {0.6, 0.003}};
    const struct {
        double size, slope;
    } cases[] = {{0.3, 0.005}, {0.45, 0.005}, {0.2, 0.005}, {0.9, 0.003},
                 {0.6004, 0.003}, {0.0, 0.005}, {-0.5, 0.003}, {0.6, 0.003}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(info.getMinSlope(c.size), c.slope) << c.size;
    // Small slopes are values too: between 0.6 and 0.9 the 0.6 slope holds.
    info.pipeSizeSlopes = {{0.3, 0.005}, {0.6, 0.0008}, {0.9, 0.0005}};
    EXPECT_DOUBLE_EQ(info.getMinSlope(0.75), 0.0008);
}

// LoadClp() is not called here, so the culture follows from the name alone, and an empty name
// counts as imperial.
TEST(PavementDrainageRuleInfoCultureTest, MetricOnlyWhenTheNameSaysSo)
{
    const struct {
        const wchar_t* name;
        kvon::UnitCulture culture;
    } cases[] = {{L"PavementDrainage_Metric", kvon::UC_Metric},
                 {L"PavementDrainage_Imperial", kvon::UC_Imperial},
                 {L"", kvon::UC_Imperial}};
    for (const auto& c : cases)
        EXPECT_EQ(PavementDrainageRuleInfo(c.name, L"").getUnitCulture(), c.culture);
}

} // namespace
