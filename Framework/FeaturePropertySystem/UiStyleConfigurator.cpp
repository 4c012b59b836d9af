/*
 * Fills one shared Dom from a file or a JSON string and lets callers overwrite parts of it
 * afterwards. The Dom is allocated by every constructor and read() fills that same object, so the
 * pointer from getConfiguration is not null even when nothing was read.
 */
#include "UiStyleConfigurator.h"

#include <Oriv_DesignGeometryCore/FeaturePropertyConfigurator.h>
#include <Oriv_Platform/Log.h>

#include <algorithm>

namespace kvon {
namespace DesignGeometry {

namespace {

// Descends through nested objects and overwrites the members that are not objects, arrays
// included. A member that is an object is not replaced even if its own key is in the map; only its
// contents are searched.
void uscReplaceLeaves(Dom& object, const UiStyleConfigurator::Overrides& overrides)
{
    for (auto& member : object.objects()) {
        if (member.second.isObject()) {
            uscReplaceLeaves(member.second, overrides);
            continue;
        }
        const auto it = overrides.find(member.first);
        if (it != overrides.end())
            member.second = it->second;
    }
}

} // namespace

UiStyleConfigurator::UiStyleConfigurator(const std::wstring& dataFolder, const std::wstring& fileName)
    : m_configuration(std::make_shared<Dom>())
{
    // Checked before the name becomes part of a path; a refused name leaves the configuration
    // empty.
    if (!isValidConfigName(fileName)) {
        KVON_LOG(Log::Warning, L"Refused the UI style file name \"" << fileName << L"\"");
        return;
    }
    read(dataFolder + L"ToolConfigs/" + fileName);
}

UiStyleConfigurator::UiStyleConfigurator(const std::wstring& path) : m_configuration(std::make_shared<Dom>())
{
    read(path);
}

UiStyleConfigurator::UiStyleConfigurator(const std::string& json)
    : m_configuration(std::make_shared<Dom>(Dom::FromJson(json)))
{
}

UiStyleConfigurator::UiStyleConfigurator() : m_configuration(std::make_shared<Dom>()) {}

UiStyleConfigurator::~UiStyleConfigurator() = default;

void UiStyleConfigurator::read(const std::wstring& path)
{
    std::wstring fixed = path;
    std::replace(fixed.begin(), fixed.end(), L'\\', L'/');
    // A missing style file leaves the handlers at their defaults.
    DomReaderJson::FromFilename(fixed, *m_configuration);
}

void UiStyleConfigurator::setItem(const std::string& name, const Dom& value)
{
    (*m_configuration)[name] = value;
}

bool UiStyleConfigurator::hasItem(const std::string& name) const
{
    return m_configuration->has(name);
}

void UiStyleConfigurator::replaceItemValues(const std::shared_ptr<Overrides>& overrides)
{
    if (!overrides)
        return;
    // Top-level values that are not objects stay: with "a" mapped to 2, {"a": 1, "b": {"a": 1}}
    // becomes {"a": 1, "b": {"a": 2}}.
    for (auto& section : m_configuration->objects())
        if (section.second.isObject())
            uscReplaceLeaves(section.second, *overrides);
}

bool UiStyleConfigurator::isValidConfigName(const std::wstring& fileName)
{
    return FeaturePropertyConfigurator::IsValidConfigName(fileName);
}

} // namespace DesignGeometry
} // namespace kvon
