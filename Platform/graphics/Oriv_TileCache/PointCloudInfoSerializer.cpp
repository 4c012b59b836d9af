#include "PointCloudInfoSerializer.h"

#include <Oriv_Platform/Files/SideFile.h>

#include <cmath>

namespace kvon {

namespace {

Dom pointCloudInfoCorner(const double (&v)[3])
{
    Dom corner;
    corner.toArray();
    for (double value : v)
        corner.append(Dom(value));
    return corner;
}

// Three finite numbers, else the corner is refused with a line naming the file.
bool pointCloudInfoReadCorner(const Dom& info, const char* key, double (&v)[3], const std::wstring& file)
{
    const Dom& a = info.isObject() ? info[key] : Dom::Null();
    bool ok = a.isArray() && a.size() == 3;
    for (size_t i = 0; ok && i < 3; ++i) {
        ok = a[i].isNumber() && std::isfinite(a[i].asDouble(0.0));
        if (ok)
            v[i] = a[i].asDouble(0.0);
    }
    if (!ok)
        SideFile::RefuseValue(file, key, "not three finite numbers");
    return ok;
}

} // namespace

std::wstring PointCloudInfoSerializer::getJsonFileName(const std::wstring& cloudPath)
{
    return cloudPath + L".info.json";
}

bool PointCloudInfoSerializer::write(const std::wstring& jsonFileName, const PointCloudInfo& info)
{
    Dom root = Dom::Object();
    root["min"] = pointCloudInfoCorner(info.min);
    root["max"] = pointCloudInfoCorner(info.max);
    return SideFile::WriteJson(jsonFileName, root, "    ", "\n");
}

bool PointCloudInfoSerializer::read(const std::wstring& jsonFileName, PointCloudInfo& info)
{
    // Beside a cloud of the model: never through a link, within a settings
    // file's cap; an unreadable one is set aside.
    Dom root;
    if (SideFile::ReadJson(jsonFileName, SideFile::SettingsCap, root) != SideFile::Status::Ok)
        return false;
    PointCloudInfo result;
    if (!pointCloudInfoReadCorner(root, "min", result.min, jsonFileName)
        || !pointCloudInfoReadCorner(root, "max", result.max, jsonFileName))
        return false;
    info = result;
    return true;
}

} // namespace kvon
