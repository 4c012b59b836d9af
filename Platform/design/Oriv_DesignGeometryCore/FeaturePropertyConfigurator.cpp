/*
 * Holds a tool's section switches in one JSON object, filled from a file at construction and then
 * through addDom, and answers isSectionOn from it. A refused name, a missing file or content that
 * is no JSON object leaves the switches empty, and construction still succeeds.
 */
#include "FeaturePropertyConfigurator.h"

#include <Oriv_Platform/Log.h>

#include <QFileInfo>
#include <QString>

#include <algorithm>

namespace kvon::DesignGeometry {

FeaturePropertyConfigurator::FeaturePropertyConfigurator() : m_configuration(Dom::Object()) {}

FeaturePropertyConfigurator::FeaturePropertyConfigurator(const std::wstring& dataFolder, const std::wstring& fileName)
    : m_configuration(Dom::Object())
{
    // Checked before the path is built, so a name with a slash or dot-dot never becomes part of
    // it.
    if (!IsValidConfigName(fileName)) {
        KVON_LOG(Log::Warning, L"Refused the tool configuration file name \"" << fileName << L"\"");
        return;
    }
    std::wstring path = dataFolder + L"ToolConfigs/" + fileName;
    std::replace(path.begin(), path.end(), L'\\', L'/');
    if (!QFileInfo(QString::fromStdWString(path)).isFile())
        return;
    Dom file;
    std::string error;
    if (!DomReaderJson::FromFilename(path, file, &error) || !file.isObject()) {
        KVON_LOG(Log::Warning, L"Tool configuration not read: " << path << L": " << error.c_str());
        return;
    }
    addDom(file);
}

FeaturePropertyConfigurator::~FeaturePropertyConfigurator() = default;

void FeaturePropertyConfigurator::addDom(const Dom& configuration)
{
    // Members are replaced whole at the top level: an object stored under a name is not merged
    // with a later one of that name.
    for (const auto& member : configuration.objects())
        m_configuration[member.first] = member.second;
}

void FeaturePropertyConfigurator::addDom(const std::string& section, const Dom& value)
{
    m_configuration[section] = value;
}

bool FeaturePropertyConfigurator::isSectionOn(const std::string& section) const
{
    const Dom& value = m_configuration[section];
    if (value.isBool())
        return value.asBool();
    // The match is exact, so "off", 0 or an object leaves the section on.
    return !(value.isString() && value.asString() == "Off");
}

bool FeaturePropertyConfigurator::IsValidConfigName(const std::wstring& fileName)
{
    static const std::wstring extension = L".config";
    std::wstring stem = fileName;
    // "Road.config" is judged as "Road"; ".config" alone is not longer than the extension, so it
    // keeps its dot and is refused below.
    if (stem.size() > extension.size() && stem.compare(stem.size() - extension.size(), extension.size(), extension) == 0)
        stem.resize(stem.size() - extension.size());
    if (stem.empty())
        return false;
    return std::all_of(stem.begin(), stem.end(), [](wchar_t c) {
        return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_';
    });
}

} // namespace kvon::DesignGeometry
