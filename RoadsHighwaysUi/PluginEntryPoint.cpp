// The roads plug-in's entry point, which the application's plug-in loader
// resolves by name and calls with 2 (register), 0 (load) and 1 (unload).

#include "RoadsHighwaysUiPluginUserSessionModule.h"

#include <Oriv_Application/ModuleMetaData.h>
#include <Oriv_Application/UserSession.h>
#include <Studio/StudioApp.h>
#include <Studio/StudioMainWindow.h>

#include <QtGlobal>

#include <memory>

// Only loading registers anything; the factories stay registered after
// unloading, as the library stays loaded. The five model-session modules
// (the road controls, the stack client and the three stack modules) join
// once their classes exist. The entry point cannot fail: always 0.
extern "C" Q_DECL_EXPORT int Oriv_PluginEntryPoint(int phase)
{
    if (phase != 0)
        return 0;
    kvon::UserSession::RegisterModuleFactory(
        []() -> kvon::ISessionModule* { return new kvon::RoadsHighwaysUiPluginUserSessionModule(); }, nullptr,
        std::shared_ptr<kvon::ModuleMetaData>());
    // The window's road commands; the application loads plug-ins after its
    // main window exists.
    if (StudioApp* app = StudioApp::Instance())
        if (StudioMainWindow* window = app->MainWindow())
            window->initRoadsAndHighwaysControls();
    return 0;
}
