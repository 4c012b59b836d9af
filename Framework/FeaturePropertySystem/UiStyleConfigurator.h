#pragma once

// The look of the design-geometry UI handlers (texts, prefixes, suffixes,
// unit types, view directions), one JSON object of sections keyed by
// property name, normally "ToolConfigs/UiStyle.config" of the resource data.
// The Dom is shared with the handlers, so later overrides reach them.

#include <Oriv_Json/Dom.h>

#include <map>
#include <memory>
#include <string>

namespace kvon {
namespace DesignGeometry {

class UiStyleConfigurator {
public:
    using Overrides = std::map<std::string, Dom>;

    // Reads "<dataFolder>ToolConfigs/<fileName>". The file name comes from
    // tool settings and model data: only [A-Za-z0-9_] with an optional
    // ".config" is read, anything else is refused with a log line.
    UiStyleConfigurator(const std::wstring& dataFolder, const std::wstring& fileName);
    explicit UiStyleConfigurator(const std::wstring& path);
    explicit UiStyleConfigurator(const std::string& json);
    UiStyleConfigurator();
    virtual ~UiStyleConfigurator();

    std::shared_ptr<Dom> getConfiguration() const { return m_configuration; }
    void setItem(const std::string& name, const Dom& value);
    bool hasItem(const std::string& name) const;
    // Replaces every leaf below the top-level sections whose key the map has.
    void replaceItemValues(const std::shared_ptr<Overrides>& overrides);

    static bool isValidConfigName(const std::wstring& fileName);

private:
    void read(const std::wstring& path);

    std::shared_ptr<Dom> m_configuration;
};

} // namespace DesignGeometry
} // namespace kvon
