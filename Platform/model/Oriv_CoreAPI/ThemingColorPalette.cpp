#include "ThemingColorPalette.h"

#include "ThemingConfig.h"

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/SideFile.h>

#include <QString>

namespace kvon::api {

bool LoadThemingColorPalette(const std::wstring& path, std::wstring& name, std::vector<Color>& colors)
{
    Dom root;
    // A palette ships with the application: a damaged one is left where it is.
    if (SideFile::ReadJson(path, SideFile::SettingsCap, root, nullptr, std::wstring(), true) != SideFile::Status::Ok || !root.isObject()
        || !root["name"].isString() || !root["colors"].isArray() || root["colors"].size() == 0)
        return false;
    // The colours read as a theme's do.
    Dom config;
    config["colors"] = root["colors"];
    ThemingConfig parsed;
    if (!parsed.from(config))
        return false;
    name = QString::fromStdString(root["name"].asString()).toStdWString();
    colors = parsed.colors;
    return true;
}

} // namespace kvon::api
