#pragma once

// The properties of the attribute customization mode by name, relaying each
// one's moves between panels.

#include <UIPlatform/API/SharedPanels/PanelsConfigPropertyDef.h>

#include <signals.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

class PanelsConfigPropertyDefList {
public:
    PanelsConfigPropertyDefList() = default;
    virtual ~PanelsConfigPropertyDefList();

    PanelsConfigPropertyDefList(const PanelsConfigPropertyDefList&) = delete;
    PanelsConfigPropertyDefList& operator=(const PanelsConfigPropertyDefList&) = delete;

    signals::signal<void(PanelsConfigPropertyDef*, const std::string&)> propertyAddedToPanel;
    signals::signal<void(PanelsConfigPropertyDef*, const std::string&)> propertyRemovedFromPanel;

    // A name that is present keeps its entry.
    void addProperty(const std::shared_ptr<PanelsConfigPropertyDef>& property);
    PanelsConfigPropertyDef* getProperty(const std::string& name) const;
    bool hasProperty(const std::string& name) const;
    // In ascending order of name.
    std::vector<std::shared_ptr<PanelsConfigPropertyDef>> properties() const;

private:
    std::map<std::string, std::shared_ptr<PanelsConfigPropertyDef>> m_properties;
    signals::connections m_relays;
};

} // namespace kvon
