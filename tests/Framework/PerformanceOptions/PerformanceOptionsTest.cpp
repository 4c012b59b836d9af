#include <Framework/KvonApplication/TestKvonApp.h>
#include <Framework/PerformanceOptions.h>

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
