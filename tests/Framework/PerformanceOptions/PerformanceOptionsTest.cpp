#include <Framework/KvonApplication/TestKvonApp.h>
#include <Framework/KvonView.h>
#include <Framework/PerformanceOptions.h>

#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/VisOptions.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

using kvon::PerformanceOptions;

namespace {

void expectPerformancePresetDefaults(const PerformanceOptions& options, int preset)
{
    const bool quality = preset != 0;
    EXPECT_EQ(options.preset, preset);
    EXPECT_DOUBLE_EQ(options.lodQuality, quality ? 1.1 : 0.75);
    EXPECT_EQ(options.msaaCount, quality ? 64 : 0);
    EXPECT_EQ(options.waterReflections, quality);
    EXPECT_EQ(options.realisticWater, quality);
    EXPECT_EQ(options.shadows, quality);
    EXPECT_EQ(options.aoQuality, quality ? 3 : 0);
}

} // namespace

TEST(PerformanceOptions, DefaultsAreTheQualityPreset)
{
    expectPerformancePresetDefaults(PerformanceOptions(), 1);
}

TEST(PerformanceOptions, WithoutStoredSettingsEachPresetLoadsItsDefaults)
{
    // No application, so no settings: the current preset is quality.
    EXPECT_EQ(PerformanceOptions::GetCurrentPreset(), 1);
    for (int preset : {0, 1, 2}) {
        PerformanceOptions options;
        options.loadFromSettings(preset);
        expectPerformancePresetDefaults(options, preset);
    }
}

// Each test makes its own application in a private application folder.
using PerformanceOptionsTest = kapptest::KvonAppTest;

TEST_F(PerformanceOptionsTest, StoredValuesOverrideTheDefaultsPerPreset)
{
    presetUserSettings({{QStringLiteral("View/CurrentPerfMode"), 2},
                        {QStringLiteral("View/QualityMode/LodQuality"), 1.5},
                        {QStringLiteral("View/QualityMode/MsaaCount"), 8},
                        {QStringLiteral("View/QualityMode/EnableShadows"), false},
                        {QStringLiteral("View/SpeedMode/AmbientOcclusion"), 2},
                        {QStringLiteral("View/SpeedMode/EnableRealisticWater"), true}},
                       {QStringLiteral("G1")});
    loadedApp({QStringLiteral("G1")});
    EXPECT_EQ(PerformanceOptions::GetCurrentPreset(), 2);

    PerformanceOptions quality;
    quality.loadFromSettings(2); // any preset but 0 reads the quality keys
    EXPECT_EQ(quality.preset, 2);
    EXPECT_DOUBLE_EQ(quality.lodQuality, 1.5);
    EXPECT_EQ(quality.msaaCount, 8);
    EXPECT_FALSE(quality.shadows);
    EXPECT_TRUE(quality.waterReflections);
    EXPECT_TRUE(quality.realisticWater);
    EXPECT_EQ(quality.aoQuality, 3);

    PerformanceOptions speed;
    speed.loadFromSettings(0);
    EXPECT_DOUBLE_EQ(speed.lodQuality, 0.75);
    EXPECT_EQ(speed.msaaCount, 0);
    EXPECT_FALSE(speed.shadows);
    EXPECT_TRUE(speed.realisticWater);
    EXPECT_EQ(speed.aoQuality, 2);
}

TEST_F(PerformanceOptionsTest, SavedValuesReadBackUnderTheirPresetAndTheCurrentPresetIsKeptApart)
{
    loadedApp({});
    PerformanceOptions speed;
    speed.setDefaults(0);
    speed.lodQuality = 0.5;
    speed.msaaCount = 4;
    speed.shadows = true;
    speed.aoQuality = 2;
    speed.saveToSettings();
    EXPECT_EQ(PerformanceOptions::GetCurrentPreset(), 1) << "saving does not switch presets";

    PerformanceOptions read;
    read.loadFromSettings(0);
    EXPECT_DOUBLE_EQ(read.lodQuality, 0.5);
    EXPECT_EQ(read.msaaCount, 4);
    EXPECT_TRUE(read.shadows);
    EXPECT_FALSE(read.waterReflections);
    EXPECT_EQ(read.aoQuality, 2);
    read.loadCurrentFromSettings();
    expectPerformancePresetDefaults(read, 1);

    PerformanceOptions::SetCurrentPreset(0);
    EXPECT_EQ(PerformanceOptions::GetCurrentPreset(), 0);
    read.loadCurrentFromSettings();
    EXPECT_EQ(read.preset, 0);
    EXPECT_DOUBLE_EQ(read.lodQuality, 0.5);

    // Any preset but 0 keeps its values with the quality preset.
    PerformanceOptions other;
    other.setDefaults(2);
    other.msaaCount = 16;
    other.saveToSettings();
    PerformanceOptions quality;
    quality.loadFromSettings(1);
    EXPECT_EQ(quality.msaaCount, 16);
}

TEST(PerformanceOptions, ApplyingToAViewAnnouncesBeforeAndAfterTheCanvasTakesTheOptions)
{
    oriv::test::app();
    struct View : kvon::KvonView {
        void activateDefaultTool() override {}
    } view;
    ASSERT_TRUE(view.Initialize(L"/resources/", true, true));
    kvon::VisOptions before = view.GetGC()->getVisOptions();
    before.cloudiness = 0.7f;
    before.msaaCount = 8;
    view.GetGC()->setVisOptions(before);

    std::vector<std::pair<int, double>> heard; // preset, the canvas's LOD quality then
    const signals::connection connection = PerformanceOptions::PerformanceOptionChanged.connect(
        [&](PerformanceOptions::Preset preset) { heard.emplace_back(preset, view.GetGC()->getVisOptions().lodQuality); });
    PerformanceOptions options;
    options.lodQuality = 0.3;
    options.apply(&view);
    connection.disconnect();

    ASSERT_EQ(heard.size(), 2u);
    EXPECT_DOUBLE_EQ(heard[0].second, before.lodQuality);
    EXPECT_DOUBLE_EQ(heard[1].second, 0.3);
    EXPECT_EQ(heard[0].first, 1);
    const kvon::VisOptions after = view.GetGC()->getVisOptions();
    EXPECT_FLOAT_EQ(after.cloudiness, 0.7f) << "other members stay";
    EXPECT_EQ(after.msaaCount, 0) << "64 asked, and no multisampling without an OpenGL device";
    EXPECT_TRUE(after.shadows);
    EXPECT_EQ(after.ambientOcclusion, 3);
}
