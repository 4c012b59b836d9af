/*
 * Starts the analytics session and then tells it how the application is set up. Crash counters,
 * locale, navigation flags and units come from the crash reporter and the application, the other
 * values from the user store and the performance options. Analytics is initialized before anything
 * is logged; after that come the signed-in user, one waypoint for the start-up settings and one
 * for each of two graphics presets.
 */
#include "KvonAppStartupReport.h"

#include <Framework/CrashReport/VeltoWrapper.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonMainWindow.h>
#include <Framework/PerformanceOptions.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_ServiceFoundation/ServiceFoundation.h>

#include <QSettings>

namespace kvon {

void KvonAppStartupReport::Report(const KvonApplication& app)
{
    // The counters start at zero, so the session has defined values even if one of them is not
    // filled in.
    int crashCount = 0;
    long long uptime = 0;
    long long calendarUptime = 0;
    VeltoWrapper::GetSessionData(crashCount, uptime, calendarUptime);
    Analytics::Initialize(app.MainWindow(), Analytics::SessionData{crashCount, uptime, calendarUptime},
                          app.getLocaleId(), app.GetLocaleStr().toStdWString(), app.IsUseDialogsEnabled());
    // Without a service or a valid login no user is logged, and the waypoints are sent all the
    // same.
    if (ServiceFoundation* foundation = ServiceFoundation::Instance(true)) {
        if (foundation->IsLoginValid())
            Analytics::LogQuasilId(foundation->GetQuasilId());
    }
    reportWaypoints(app);
}

void KvonAppStartupReport::reportWaypoints(const KvonApplication& app)
{
    const QSettings* settings = app.UserSettings();
    // A null store gives the fallback, just as a missing key does: without a store the coverage
    // radius is reported as 500.0.
    auto setting = [settings](const char* key, const QVariant& fallback) {
        return settings ? settings->value(QLatin1String(key), fallback) : fallback;
    };

    Analytics::Waypoint startup(L"Pravo.StartupSettings", L"Pravo.StartupSettings_State");
    startup.addAttribute(L"Pravo.NavFlags", app.NavigationFlags());
    startup.addAttribute(L"Pravo.MaxGenThreads", setting("Generator/Max generator threads", 0).toInt());
    startup.addAttribute(L"Pravo.GeneratorLOD", setting("Generator/LOD", 1).toInt());
    startup.addAttribute(L"Pravo.FacadeAtlasLimit", setting("Generator/Facade Atlas Limit", 0).toInt());
    startup.addAttribute(L"Pravo.TerrainSimplification",
                         setting("Generator/Terrain Simplification", 0.0).toDouble());
    startup.addAttribute(L"Pravo.CoverageSearchRadius",
                         setting("Generator/Coverage Search Radius", 500.0).toDouble());
    startup.addAttribute(L"Pravo.WaterAreaSearchRadius",
                         setting("Generator/Water Area Search Radius", 100.0).toDouble());
    startup.addAttribute(L"Pravo.SlopeBasedGrading",
                         setting("Generator/Slope-Based Grading Enabled", false).toBool());
    startup.addAttribute(L"Pravo.LengthUnit", int(app.GetUnit(UT_Length)));
    startup.addAttribute(L"Pravo.ShowBackfaces", setting("View/ShowBackFaces", false).toBool());
    startup.addAttribute(L"Pravo.ColorChannel10Bit", setting("View/DeepColor", false).toBool());
    Analytics::WaypointReached(startup);

    // A fresh options object in each pass keeps the values of preset 0 out of preset 1. The state
    // name tells the two waypoints apart, while CurrentPreset is asked without regard to the loop
    // and names the preset in use.
    for (const PerformanceOptions::Preset preset : {0, 1}) {
        PerformanceOptions options;
        options.loadFromSettings(preset);
        Analytics::Waypoint graphics(L"Pravo.GraphicsSettings",
                                     preset == 0 ? L"Pravo.SpeedGraphicsSettings_State"
                                                 : L"Pravo.QualityGraphicsSettings_State");
        graphics.addAttribute(L"Pravo.LODQuality", options.lodQuality);
        graphics.addAttribute(L"Pravo.AntiAliasing", options.msaaCount);
        graphics.addAttribute(L"Pravo.RealisticWater", options.realisticWater);
        graphics.addAttribute(L"Pravo.WaterReflections", options.waterReflections);
        graphics.addAttribute(L"Pravo.Shadows", options.shadows);
        graphics.addAttribute(L"Pravo.AOQuality", options.aoQuality);
        graphics.addAttribute(L"Pravo.CurrentPreset", int(PerformanceOptions::GetCurrentPreset()));
        Analytics::WaypointReached(graphics);
    }
}

} // namespace kvon
