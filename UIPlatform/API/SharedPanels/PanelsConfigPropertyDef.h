#pragma once

// One property of the attribute customization mode and the panel that holds
// it; moving it between panels announces the removal, then the addition.

#include <UIPlatform/API/impl/Stack/StackClient.h>

#include <signals.h>

#include <string>

namespace kvon {

class PanelsConfigPropertyDef {
public:
    PanelsConfigPropertyDef(const StackClientPropertyDef& metaData, bool configurable, const std::string& panel);
    virtual ~PanelsConfigPropertyDef();

    PanelsConfigPropertyDef(const PanelsConfigPropertyDef&) = delete;
    PanelsConfigPropertyDef& operator=(const PanelsConfigPropertyDef&) = delete;

    const StackClientPropertyDef* metaData() const { return &m_metaData; }
    std::string panel() const { return m_panel; }
    bool configurable() const { return m_configurable; }
    // An empty tag: in no panel.
    void setPanel(const std::string& panel);

    signals::signal<void(const std::string&)> addedToPanel;
    signals::signal<void(const std::string&)> removedFromPanel;

private:
    StackClientPropertyDef m_metaData;
    std::string m_panel;
    bool m_configurable;
};

} // namespace kvon
