#pragma once

// A tool's switches for the sections of properties the core publishes
// (annotations, grips, clues, ...): a section named in a configuration Dom
// with false is off; every other section is on.

#include <Oriv_Json/Dom.h>

#include <string>

namespace kvon::DesignGeometry {

class FeaturePropertyConfigurator {
public:
    FeaturePropertyConfigurator();
    virtual ~FeaturePropertyConfigurator();

    // Merges the members of an object into the configuration; later wins.
    void addDom(const Dom& configuration);
    bool isSectionOn(const std::string& section) const;
    const Dom& configuration() const { return m_configuration; }

private:
    Dom m_configuration;
};

} // namespace kvon::DesignGeometry
