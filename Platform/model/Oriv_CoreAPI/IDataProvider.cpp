#include "IDataProvider.h"

#include <Oriv_CoreAPI/Analytics.h>

namespace kvon {
namespace api {

IDataProvider::~IDataProvider() = default;

bool IDataProvider::fileConnect(CoreModel*, const DataImportConfigSink&, const std::wstring& path,
                                const TextSink& errors)
{
    if (errors) {
        const std::wstring text = L"'" + getFriendlyName() + L"' cannot connect to '" + path + L"'.";
        errors(text.c_str());
    }
    return false;
}

bool IDataProvider::filesConnect(CoreModel* model, const DataImportConfigSink& sink,
                                 const std::vector<std::wstring>& paths, const TextSink& errors)
{
    bool connected = false;
    bool goOn = true;
    // A sink that says stop ends the whole call, not only the current file.
    const DataImportConfigSink guarded = [&](const std::shared_ptr<DataImportConfig>& config) {
        goOn = !sink || sink(config);
        return goOn;
    };
    for (const std::wstring& path : paths) {
        if (!goOn)
            break;
        connected = fileConnect(model, guarded, path, errors) || connected;
    }
    return connected;
}

void IDataProvider::logEntryPointTarsk(const std::string& entryPoint)
{
    Analytics::Waypoint waypoint(L"Pravo.DataImport", L"Pravo.DataImport_State");
    waypoint.addAttribute(L"Pravo.Provider", getName());
    waypoint.addAttribute(L"Pravo.EntryPoint", std::wstring(entryPoint.begin(), entryPoint.end()));
    Analytics::WaypointReached(waypoint);
}

} // namespace api
} // namespace kvon
