#include "DrainageAnalysisSettings.h"

#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <QString>

#include <cmath>
#include <mutex>

namespace kvon {

namespace {

std::mutex& dasPathMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::wstring& dasPath()
{
    static std::wstring path;
    return path;
}

// Inside the bounds; NaN never is.
bool dasWithin(double value, double min, double max)
{
    return value >= min && value <= max;
}

} // namespace

DrainageAnalysisSettings* DrainageAnalysisSettings::Instance()
{
    static std::once_flag once;
    static DrainageAnalysisSettings* instance = nullptr;
    std::call_once(once, [] {
        instance = new DrainageAnalysisSettings;
        instance->initialize();
    });
    return instance;
}

void DrainageAnalysisSettings::SetSettingsFilePath(const std::wstring& path)
{
    std::lock_guard<std::mutex> lock(dasPathMutex());
    dasPath() = path;
}

std::wstring DrainageAnalysisSettings::getSettingsFilePath()
{
    std::lock_guard<std::mutex> lock(dasPathMutex());
    if (dasPath().empty()) {
        if (const auto services = DynamicServiceManager::getService<ModelCore::IModelCoreServices>())
            dasPath() = File::ConcatPaths(services->resourceDataPath(), L"Drainage/Settings/DrainageAnalysisSettings.json");
    }
    return dasPath();
}

bool DrainageAnalysisSettings::initialize()
{
    return readFromJson(getSettingsFilePath());
}

bool DrainageAnalysisSettings::reload()
{
    return readFromJson(getSettingsFilePath());
}

bool DrainageAnalysisSettings::save()
{
    return saveToJson(getSettingsFilePath());
}

bool DrainageAnalysisSettings::validateThreshold(int32_t value) const
{
    return value >= minThreshold && value <= getMaxThreshold();
}

void DrainageAnalysisSettings::updateMinThreshold()
{
    const double cell = gridSpacing * gridSpacing;
    if (minThreshold * cell >= 5000.0 && minThreshold <= 20)
        return;
    const double q = 5000.0 / cell;
    minThreshold = q <= 20.0 ? 20 : static_cast<int32_t>(10.0 * (std::ceil((q - 20.0) * 0.1) + 2.0));
    if (threshold < minThreshold)
        threshold = minThreshold;
}

bool DrainageAnalysisSettings::setGridSpacing(double value)
{
    if (!dasWithin(value, getMinGridSpacing(), getMaxGridSpacing()))
        return false;
    gridSpacing = value;
    updateMinThreshold();
    return true;
}

bool DrainageAnalysisSettings::setThreshold(int32_t value)
{
    if (!validateThreshold(value))
        return false;
    threshold = value;
    return true;
}

bool DrainageAnalysisSettings::setPointPinScale(double value)
{
    if (!(value >= 1.0) || !std::isfinite(value))
        return false;
    pointPinScale = value;
    return true;
}

bool DrainageAnalysisSettings::setRoadPinScale(double value)
{
    if (!(value >= 1.0) || !std::isfinite(value))
        return false;
    roadPinScale = value;
    return true;
}

bool DrainageAnalysisSettings::readFromJson(const std::wstring& path)
{
    if (path.empty())
        return false;
    Dom read;
    std::string error;
    // The user's own file: a damaged one is kept for them to mend, not set aside.
    const SideFile::Status status = SideFile::ReadJson(path, SideFile::SettingsCap, read, &error, std::wstring(), true);
    if (status != SideFile::Status::Ok) {
        if (status != SideFile::Status::Missing)
            KVON_LOG(Log::Warning, "The drainage analysis settings were not read: " << QString::fromStdString(error));
        return false;
    }
    const Dom& dom = read;
    if (!dom.isObject() || !dom.has("WatershedAnalysis") || !dom["WatershedAnalysis"].isObject())
        return false;
    const Dom& settings = dom["WatershedAnalysis"];
    const auto number = [&settings](const char* key) {
        return settings.has(key) && settings[key].isNumber() ? settings[key].asDouble() : 0.0;
    };

    const double spacing = number("GridSpacing");
    gridSpacing = dasWithin(spacing, getMinGridSpacing(), getMaxGridSpacing()) ? spacing : 20.0;
    updateMinThreshold();
    const double stored = number("Threshold");
    const int32_t t = dasWithin(stored, -1.0e9, 1.0e9) ? static_cast<int32_t>(stored) : 0;
    if (validateThreshold(t)) {
        threshold = t;
    } else {
        const int32_t fallback = minThreshold < 100 ? 100 : minThreshold;
        if (validateThreshold(fallback))
            threshold = fallback;
    }
    const double pointScale = number("PointPinScale");
    pointPinScale = pointScale >= 1.0 ? pointScale : 1.0;
    const double roadScale = number("RoadPinScale");
    roadPinScale = roadScale >= 1.0 ? roadScale : 1.0;
    smoothWatershed = settings.has("SmoothWatershed") && settings["SmoothWatershed"].asBool();
    exportExistingGround = settings.has("ExportExistingGround") && settings["ExportExistingGround"].asBool();
    return true;
}

bool DrainageAnalysisSettings::saveToJson(const std::wstring& path) const
{
    if (path.empty() || !File::CheckCreateDirectory(File::ParentFolder(path)))
        return false;
    Dom dom;
    Dom& settings = dom["WatershedAnalysis"];
    settings["GridSpacing"] = gridSpacing;
    settings["Threshold"] = threshold;
    settings["PointPinScale"] = pointPinScale;
    settings["RoadPinScale"] = roadPinScale;
    settings["SmoothWatershed"] = smoothWatershed;
    settings["ExportExistingGround"] = exportExistingGround;
    return DomWriterJson::ToFilename(path, dom, "\t", "\r\n");
}

} // namespace kvon
