/*
 * Checks how stored user settings reach the tile generator and a view's graphics context. The
 * generator settings are static and outlive a test, so the fixture first sets them to unusual
 * values; a test then stores keys in the loaded application's settings, calls SettingUtil and
 * compares a snapshot of the generator. View options are read back from a context that counts its
 * writes. Keys must be stored before SettingUtil is called, since the tests look at the result
 * straight after that call.
 */
#include <Framework/Utils/SettingUtil.h>

#include "../KvonApplication/TestKvonApp.h"

#include <Oriv_Generator/GeneratorSettings.h>
#include <Oriv_Generator/MarrowGenerator.h>
#include <Oriv_Generator/TileCacheUpdater.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/BrivoGraphicsShare.h>

#include <gtest/gtest.h>

#include <QSettings>
#include <QThread>
#include <QVariant>

#include <map>
#include <vector>

using kvon::GeneratorSettings;
using kvon::MarrowGenerator;
using kvon::SettingUtil;
using kvon::TileCacheUpdater;
using kvon::VisOptions;

namespace {

// A snapshot of the generator's static settings. It is an aggregate filled by position, here and
// in the tests' braced lists, so reordering fields silently changes what those lists mean: several
// neighbours are doubles and would still compile.
struct GeneratorState {
    int threads;
    double terrainSimplification;
    double coverageRadius;
    double roadRadius;
    double waterAreaRadius;
    bool fakeAO;
    int facadeAtlasLimit;
    bool slopeBasedGrading;

    // The initialisers must stay in the order of the fields above.
    static GeneratorState current()
    {
        return {TileCacheUpdater::GetMaxGenerationThreadCount(),
                GeneratorSettings::GetTerrainSimplification(),
                GeneratorSettings::GetCoverageSearchRadius(),
                GeneratorSettings::GetRoadSearchRadius(),
                GeneratorSettings::GetWaterAreaSearchRadius(),
                GeneratorSettings::IsFakeAOEnabled(),
                GeneratorSettings::GetFacadeAtlasLimit(),
                MarrowGenerator::Settings::IsSlopeBasedGradingEnabled()};
    }

    // Writes the values back through the setters that match the getters in current(); a new field
    // needs a line in both and in expectGeneratorState().
    void set() const
    {
        TileCacheUpdater::SetMaxGenerationThreadCount(threads);
        GeneratorSettings::SetTerrainSimplification(terrainSimplification);
        GeneratorSettings::SetCoverageSearchRadius(coverageRadius);
        GeneratorSettings::SetRoadSearchRadius(roadRadius);
        GeneratorSettings::SetWaterAreaSearchRadius(waterAreaRadius);
        GeneratorSettings::SetFakeAOEnabled(fakeAO);
        GeneratorSettings::SetFacadeAtlasLimit(facadeAtlasLimit);
        MarrowGenerator::Settings::SetSlopeBasedGradingEnabled(slopeBasedGrading);
    }
};

// Compares field by field, so a failure names the setting that differs. The doubles are compared
// with a tolerance of a few units in the last place.
void expectGeneratorState(const GeneratorState& expected)
{
    const GeneratorState got = GeneratorState::current();
    EXPECT_EQ(got.threads, expected.threads);
    EXPECT_DOUBLE_EQ(got.terrainSimplification, expected.terrainSimplification);
    EXPECT_DOUBLE_EQ(got.coverageRadius, expected.coverageRadius);
    EXPECT_DOUBLE_EQ(got.roadRadius, expected.roadRadius);
    EXPECT_DOUBLE_EQ(got.waterAreaRadius, expected.waterAreaRadius);
    EXPECT_EQ(got.fakeAO, expected.fakeAO);
    EXPECT_EQ(got.facadeAtlasLimit, expected.facadeAtlasLimit);
    EXPECT_EQ(got.slopeBasedGrading, expected.slopeBasedGrading);
}

// Far from every default, so a value that was not applied shows.
const GeneratorState kSettingUtilUnusual{97, 7.5, 7.5, 7.5, 7.5, false, 7, true};

// Counts how often the options are handed back.
class CountingGraphicsContext : public kvon::BrivoGraphicsContext {
public:
    // Counts the call and still forwards it, so getVisOptions() returns what was really set.
    void setVisOptions(const VisOptions& options) override
    {
        ++sets;
        BrivoGraphicsContext::setVisOptions(options);
    }
    int sets = 0;
};

// The sample count the device would give for a request.
int settingUtilBestSamples(int requested)
{
    // Picks the largest offered count that does not exceed the request. With modes 2, 4 and 8, a
    // request of 5 gives 4; if nothing fits, the result is 0. Asking the device keeps the
    // expectations valid on machines with different modes.
    std::vector<VisOptions::AntiAliasingMode> modes;
    kvon::BrivoGraphicsShare::Instance()->GetAvailableAAModes(modes);
    int best = 0;
    for (const auto& mode : modes)
        if (mode.samples > best && mode.samples <= requested)
            best = mode.samples;
    return best;
}

class SettingUtilTest : public kapptest::KvonAppTest {
protected:
    void SetUp() override
    {
        KvonAppTest::SetUp();
        // Every test of this fixture starts from these values, so an expected value that differs
        // from them must have been written during the test.
        kSettingUtilUnusual.set();
    }

    // Loads the application first and then stores the given keys, so they are in place before the
    // test calls SettingUtil. The reference points into the application's own settings object and
    // must not outlive it.
    QSettings& loadedUserSettings(const std::map<QString, QVariant>& values = {})
    {
        QSettings* settings = loadedApp({QStringLiteral("G1")}).UserSettings();
        for (const auto& entry : values)
            settings->setValue(entry.first, entry.second);
        return *settings;
    }
};

TEST_F(SettingUtilTest, WithoutStoredKeysTheGeneratorGetsTheDefaults)
{
    loadedUserSettings();
    SettingUtil::ApplyGlobalSettings();
    // By position: threads, terrain simplification, the coverage, road and water radii, fake AO,
    // atlas limit and slope-based grading. The thread count depends on the machine, so it is asked
    // for and not written as a number.
    expectGeneratorState({QThread::idealThreadCount(), 0.0, 500.0, 100.0, 100.0, true, 200, false});
}

TEST_F(SettingUtilTest, StoredGeneratorKeysReachTheGenerator)
{
    // As a preferences page or an imported INI file leaves them (text).
    loadedUserSettings({{"Generator/Max generator threads", 3},
                        {"Generator/Terrain Simplification", "0.25"},
                        {"Generator/Coverage Search Radius", 750.5},
                        {"Generator/Road Search Radius", 60},
                        {"Generator/Water Area Search Radius", "40"},
                        {"Generator/FakeAO", "false"},
                        {"Generator/Facade Atlas Limit", 120},
                        {"ShowSlopeBasedGradingUI", true},
                        {"Generator/Slope-Based Grading Enabled", "true"}});
    SettingUtil::ApplyGlobalSettings();
    // Text and numbers must arrive alike: "0.25" as 0.25 and "false" as false. The values also
    // differ from the defaults, such as 60 against 100 for the road radius, so a key treated as
    // missing shows.
    expectGeneratorState({3, 0.25, 750.5, 60.0, 40.0, false, 120, true});
}

TEST_F(SettingUtilTest, SlopeBasedGradingCountsOnlyWhileItsPreferenceIsShown)
{
    QSettings& settings = loadedUserSettings();
    struct Case {
        QVariant shown;   // null: key missing
        QVariant enabled; // null: key missing
        bool expected;
    };
    // Grading is on only when both keys are stored as true. A missing key counts as false,
    // whichever of the two it is.
    const std::vector<Case> cases = {
        {QVariant(), QVariant(), false},  {QVariant(), true, false}, {false, true, false},
        {true, QVariant(), false},        {true, false, false},      {true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.toString().toStdString() + "/" + c.enabled.toString().toStdString());
        // The cases share one settings object, so keys left by the previous case have to go before
        // "missing" really means missing.
        settings.remove("ShowSlopeBasedGradingUI");
        settings.remove("Generator/Slope-Based Grading Enabled");
        // A stored false is not a null QVariant, so it is written; only the default-constructed
        // QVariant leaves the key out.
        if (!c.shown.isNull())
            settings.setValue("ShowSlopeBasedGradingUI", c.shown);
        if (!c.enabled.isNull())
            settings.setValue("Generator/Slope-Based Grading Enabled", c.enabled);
        // Starts from the opposite of the expected value, so a call that applies nothing fails in
        // every case.
        MarrowGenerator::Settings::SetSlopeBasedGradingEnabled(!c.expected);

        SettingUtil::ApplyGlobalSettings();
        EXPECT_EQ(MarrowGenerator::Settings::IsSlopeBasedGradingEnabled(), c.expected);
    }
}

TEST_F(SettingUtilTest, BeforeTheSettingsExistNothingChanges)
{
    // Values chosen by hand that the calls below must hand back untouched, including a sample
    // count of 5.
    VisOptions custom;
    custom.lodQuality = 0.3;
    custom.shadows = true;
    custom.msaaCount = 5;
    custom.deepColor = true;

    // Without any application, then with one whose settings are not loaded.
    for (bool withApp : {false, true}) {
        // The round without an application has to come first, because makeApp() leaves one behind
        // for the rest of the test.
        SCOPED_TRACE(withApp ? "application without settings" : "no application");
        if (withApp)
            makeApp();
        ASSERT_EQ(app ? app->UserSettings() : nullptr, nullptr);

        SettingUtil::ApplyGlobalSettings();
        expectGeneratorState(kSettingUtilUnusual);

        VisOptions options = custom;
        SettingUtil::LoadUserVisSettings(options);
        EXPECT_EQ(options, custom);

        // A new context for each round, so its count starts at zero: the test's own write makes it
        // 1 and ApplyViewSettings makes it 2.
        CountingGraphicsContext context;
        context.setVisOptions(custom);
        SettingUtil::ApplyViewSettings(&context);
        EXPECT_EQ(context.sets, 2); // read and written back unchanged
        EXPECT_EQ(context.getVisOptions(), custom);
    }
    SettingUtil::ApplyViewSettings(nullptr); // a view without a context
}

TEST_F(SettingUtilTest, ViewSettingsApplyTheCurrentPresetAndTheViewSwitches)
{
    // Mode 0 selects the SpeedMode keys. The QualityMode value 1.9 is there to show up if the
    // wrong preset is read: the expected quality is 0.5.
    QSettings& settings = loadedUserSettings({{"View/CurrentPerfMode", 0},
                                              {"View/SpeedMode/LodQuality", 0.5},
                                              {"View/SpeedMode/MsaaCount", 4},
                                              {"View/SpeedMode/EnableShadows", true},
                                              {"View/SpeedMode/AmbientOcclusion", 2},
                                              {"View/QualityMode/LodQuality", 1.9},
                                              {"View/ShowBackFaces", true},
                                              {"View/DeepColor", "true"}});

    CountingGraphicsContext context;
    SettingUtil::ApplyViewSettings(&context);
    const VisOptions& got = context.getVisOptions();
    // All options arrive in a single write, not one for each key.
    EXPECT_EQ(context.sets, 1);
    EXPECT_DOUBLE_EQ(got.lodQuality, 0.5);
    EXPECT_TRUE(got.shadows);
    EXPECT_EQ(got.ambientOcclusion, 2);
    EXPECT_FALSE(got.realisticWater);   // speed preset default
    EXPECT_FALSE(got.waterReflections); // speed preset default
    // The stored 4 is only a request; the context gets the best count the device offers up to it.
    EXPECT_EQ(got.msaaCount, settingUtilBestSamples(4));
    EXPECT_TRUE(got.showBackFaces);
    EXPECT_TRUE(got.deepColor);

    // The switches default to off; without a stored preset the quality one counts.
    settings.remove("View");
    // Both switches start as true, so the false expected below proves that the default is written
    // and the old value not just kept. Removing the "View" group also removed the stored 1.9,
    // which is why the quality preset gives its default 1.1.
    VisOptions options;
    options.showBackFaces = true;
    options.deepColor = true;
    SettingUtil::LoadUserVisSettings(options);
    EXPECT_DOUBLE_EQ(options.lodQuality, 1.1);
    EXPECT_TRUE(options.shadows && options.realisticWater && options.waterReflections);
    EXPECT_EQ(options.ambientOcclusion, 3);
    // The quality preset asks for 64 samples, which is cut down to the largest count available.
    EXPECT_EQ(options.msaaCount, settingUtilBestSamples(64));
    EXPECT_FALSE(options.showBackFaces);
    EXPECT_FALSE(options.deepColor);
}

} // namespace
