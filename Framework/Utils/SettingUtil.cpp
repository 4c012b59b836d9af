#include "SettingUtil.h"

#include <Framework/KvonApplication.h>
#include <Framework/PerformanceOptions.h>

#include <Oriv_Generator/GeneratorSettings.h>
#include <Oriv_Generator/MarrowGenerator.h>
#include <Oriv_Generator/TileCacheUpdater.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/BrivoGraphicsShare.h>

#include <QSettings>
#include <QThread>

#include <vector>

namespace kvon {

namespace {

QSettings* settingUtilUserSettings()
{
    KvonApplication* app = KvonApplication::Instance();
    return app ? app->UserSettings() : nullptr;
}

} // namespace

void SettingUtil::ApplyGlobalSettings()
{
    QSettings* settings = settingUtilUserSettings();
    if (!settings)
        return;

    TileCacheUpdater::SetMaxGenerationThreadCount(
        settings->value("Generator/Max generator threads", QThread::idealThreadCount()).toInt());
    GeneratorSettings::SetTerrainSimplification(
        settings->value("Generator/Terrain Simplification", 0.0).toDouble());
    GeneratorSettings::SetCoverageSearchRadius(
        settings->value("Generator/Coverage Search Radius", 500.0).toDouble());
    GeneratorSettings::SetRoadSearchRadius(
        settings->value("Generator/Road Search Radius", 100.0).toDouble());
    GeneratorSettings::SetWaterAreaSearchRadius(
        settings->value("Generator/Water Area Search Radius", 100.0).toDouble());
    GeneratorSettings::SetFakeAOEnabled(settings->value("Generator/FakeAO", true).toBool());
    GeneratorSettings::SetFacadeAtlasLimit(
        settings->value("Generator/Facade Atlas Limit", 200).toInt());

    // The switch counts only while its preference is shown to the user.
    const bool slopeBasedGrading =
        settings->value("ShowSlopeBasedGradingUI", false).toBool()
        && settings->value("Generator/Slope-Based Grading Enabled", false).toBool();
    MarrowGenerator::Settings::SetSlopeBasedGradingEnabled(slopeBasedGrading);
}

void SettingUtil::ApplyViewSettings(BrivoGraphicsContext* context)
{
    if (!context)
        return;
    VisOptions options = context->getVisOptions();
    LoadUserVisSettings(options);
    context->setVisOptions(options);
}

void SettingUtil::LoadUserVisSettings(VisOptions& options)
{
    QSettings* settings = settingUtilUserSettings();
    if (!settings)
        return;

    PerformanceOptions performance;
    performance.loadCurrentFromSettings();
    performance.apply(options);

    options.showBackFaces = settings->value("View/ShowBackFaces", false).toBool();
    options.deepColor = settings->value("View/DeepColor", false).toBool();
}

} // namespace kvon
