/*
 * Keeps two sets of rendering options, speed (0) and quality (any other number), in the user
 * settings and passes one to the graphics canvas. Loading starts from built-in defaults and
 * overlays what is stored; applying copies the values into VisOptions, with the sample count cut
 * to what the graphics system offers, and emits a static signal. The preset held in an object and
 * the current preset in the settings are separate, and the signal carries the latter.
 */
#include "PerformanceOptions.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonView.h>

#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/BrivoGraphicsShare.h>
#include <Oriv_Visualization/VisOptions.h>

#include <QSettings>

#include <vector>

namespace kvon {

namespace {

QSettings* performanceUserSettings()
{
    const KvonApplication* app = KvonApplication::Instance();
    // Null without an application object; the callers then read defaults and save nothing.
    return app ? app->UserSettings() : nullptr;
}

QString performancePresetPrefix(PerformanceOptions::Preset preset)
{
    return preset == 0 ? QStringLiteral("View/SpeedMode/") : QStringLiteral("View/QualityMode/");
}

} // namespace

signals::signal<void(PerformanceOptions::Preset)> PerformanceOptions::PerformanceOptionChanged;

PerformanceOptions::PerformanceOptions()
{
    setDefaults(1);
}

PerformanceOptions::Preset PerformanceOptions::GetCurrentPreset()
{
    const QSettings* settings = performanceUserSettings();
    // Quality is the answer both when there are no settings and when no preset has been stored.
    return settings ? settings->value(QStringLiteral("View/CurrentPerfMode"), 1).toInt() : 1;
}

void PerformanceOptions::SetCurrentPreset(Preset preset)
{
    if (QSettings* settings = performanceUserSettings())
        settings->setValue(QStringLiteral("View/CurrentPerfMode"), int(preset));
}

void PerformanceOptions::setDefaults(Preset newPreset)
{
    // Remembered because saveToSettings() picks its group of keys by it.
    preset = newPreset;
    const bool quality = newPreset != 0;
    lodQuality = quality ? 1.1 : 0.75;
    msaaCount = quality ? 64 : 0;
    waterReflections = quality;
    realisticWater = quality;
    shadows = quality;
    aoQuality = quality ? 3 : 0;
}

void PerformanceOptions::loadFromSettings(Preset newPreset)
{
    // Must come first: each value set here is the fallback for its key below, so a partly stored
    // preset still gives a full set.
    setDefaults(newPreset);
    const QSettings* settings = performanceUserSettings();
    if (!settings)
        return;
    const QString prefix = performancePresetPrefix(newPreset);
    lodQuality = settings->value(prefix + QStringLiteral("LodQuality"), lodQuality).toDouble();
    msaaCount = settings->value(prefix + QStringLiteral("MsaaCount"), msaaCount).toInt();
    waterReflections = settings->value(prefix + QStringLiteral("EnableWaterReflections"), waterReflections).toBool();
    realisticWater = settings->value(prefix + QStringLiteral("EnableRealisticWater"), realisticWater).toBool();
    shadows = settings->value(prefix + QStringLiteral("EnableShadows"), shadows).toBool();
    aoQuality = settings->value(prefix + QStringLiteral("AmbientOcclusion"), aoQuality).toInt();
}

void PerformanceOptions::loadCurrentFromSettings()
{
    loadFromSettings(GetCurrentPreset());
}

void PerformanceOptions::saveToSettings() const
{
    QSettings* settings = performanceUserSettings();
    if (!settings)
        return;
    // Saves under the object's own preset and leaves the current one as it is; SetCurrentPreset()
    // changes that.
    const QString prefix = performancePresetPrefix(preset);
    settings->setValue(prefix + QStringLiteral("LodQuality"), lodQuality);
    settings->setValue(prefix + QStringLiteral("MsaaCount"), msaaCount);
    settings->setValue(prefix + QStringLiteral("EnableWaterReflections"), waterReflections);
    settings->setValue(prefix + QStringLiteral("EnableRealisticWater"), realisticWater);
    settings->setValue(prefix + QStringLiteral("EnableShadows"), shadows);
    settings->setValue(prefix + QStringLiteral("AmbientOcclusion"), aoQuality);
}

int PerformanceOptions::getBestMatchingMSAACount() const
{
    std::vector<VisOptions::AntiAliasingMode> modes;
    BrivoGraphicsShare::Instance()->GetAvailableAAModes(modes);
    int best = 0;
    for (const auto& mode : modes) {
        // Picks the largest offered count within the wish: with 2, 4 and 8 on offer, a wish of 64
        // gives 8, 6 gives 4 and 0 gives 0, which is also the result when no mode fits.
        if (mode.samples > best && mode.samples <= msaaCount)
            best = mode.samples;
    }
    return best;
}

void PerformanceOptions::writeInto(VisOptions& options) const
{
    // Sets these six fields and leaves the others in options as the caller had them.
    options.lodQuality = lodQuality;
    options.shadows = shadows;
    options.ambientOcclusion = aoQuality;
    options.realisticWater = realisticWater;
    options.waterReflections = waterReflections;
    options.msaaCount = getBestMatchingMSAACount();
}

void PerformanceOptions::apply(VisOptions& options) const
{
    writeInto(options);
    // Listeners get the preset stored in the settings, so a caller switching presets has to store
    // the new one before applying.
    PerformanceOptionChanged.emit(true, GetCurrentPreset());
}

void PerformanceOptions::apply(KvonView* view) const
{
    BrivoGraphicsContext* canvas = view ? view->GetGC() : nullptr;
    // Starts from the canvas's present options so that those not managed here survive. Without a
    // view or canvas a temporary is filled and only the signals have an effect.
    VisOptions options = canvas ? canvas->getVisOptions() : VisOptions();
    writeInto(options);
    // Emitted both before and after the canvas takes the options, so listeners must cope with two
    // calls for one change.
    PerformanceOptionChanged.emit(true, GetCurrentPreset());
    if (canvas)
        canvas->setVisOptions(options);
    PerformanceOptionChanged.emit(true, GetCurrentPreset());
}

} // namespace kvon
