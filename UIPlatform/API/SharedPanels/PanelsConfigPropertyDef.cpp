/*
 * Stores one property's panel tag and, when the tag really changes, tells listeners which panel it
 * left and which it entered.
 */
#include <UIPlatform/API/SharedPanels/PanelsConfigPropertyDef.h>

namespace kvon {

PanelsConfigPropertyDef::PanelsConfigPropertyDef(const StackClientPropertyDef& metaData, bool configurable,
                                                 const std::string& panel)
    : m_metaData(metaData), m_panel(panel), m_configurable(configurable)
{
}

PanelsConfigPropertyDef::~PanelsConfigPropertyDef()
{
    addedToPanel.disconnect_all(false);
    removedFromPanel.disconnect_all(false);
}

void PanelsConfigPropertyDef::setPanel(const std::string& panel)
{
    if (panel == m_panel)
        return;
    const std::string previous = m_panel;
    // The new tag is stored before either signal goes out, so a slot that calls panel() already
    // gets the destination.
    m_panel = panel;
    if (!previous.empty())
        removedFromPanel.emit(true, previous);
    if (!panel.empty())
        addedToPanel.emit(true, panel);
}

} // namespace kvon
