#pragma once

// A tool's switches for the sections of properties the core publishes
// (annotations, grips, clues, ...): a section set to false or to "Off" is
// off; every other section is on. A tool's configuration file,
// "<dataFolder>ToolConfigs/<fileName>", is a JSON object of such sections;
// what the tool adds later overrides it.

#include <Oriv_Json/Dom.h>

#include <string>

namespace kvon::DesignGeometry {

class FeaturePropertyConfigurator {
public:
    FeaturePropertyConfigurator();
    // Reads the tool's configuration file. The name comes from tool settings
    // and model data: only [A-Za-z0-9_] with an optional ".config" is read;
    // anything else is refused with a log line. A missing file leaves every
    // section on.
    FeaturePropertyConfigurator(const std::wstring& dataFolder, const std::wstring& fileName);
    virtual ~FeaturePropertyConfigurator();

    // Merges the members of an object into the configuration; later wins.
    void addDom(const Dom& configuration);
    void addDom(const std::string& section, const Dom& value);
    bool isSectionOn(const std::string& section) const;
    const Dom& configuration() const { return m_configuration; }

    static bool IsValidConfigName(const std::wstring& fileName);

private:
    Dom m_configuration;
};

} // namespace kvon::DesignGeometry
