/*
 * Maps names to property definitions and repeats each definition's own signals on the list with
 * the definition as an extra argument, so one connection to the list covers every entry.
 */
#include <UIPlatform/API/SharedPanels/PanelsConfigPropertyDefList.h>

namespace kvon {

// Definitions are shared and may outlive the list, so the relays, which capture this, are cut
// first.
PanelsConfigPropertyDefList::~PanelsConfigPropertyDefList()
{
    signals::disconnect_all(m_relays, false);
    propertyAddedToPanel.disconnect_all(false);
    propertyRemovedFromPanel.disconnect_all(false);
}

void PanelsConfigPropertyDefList::addProperty(const std::shared_ptr<PanelsConfigPropertyDef>& property)
{
    if (!property)
        return;
    // Relays are connected only for a new entry; the moves of a rejected duplicate are not
    // announced here.
    if (!m_properties.emplace(property->metaData()->name(), property).second)
        return;
    // A shared pointer captured in the definition's own signal would keep the definition alive
    // through itself.
    PanelsConfigPropertyDef* raw = property.get();
    m_relays += raw->addedToPanel.connect([this, raw](const std::string& panel) {
        propertyAddedToPanel.emit(true, raw, panel);
    });
    m_relays += raw->removedFromPanel.connect([this, raw](const std::string& panel) {
        propertyRemovedFromPanel.emit(true, raw, panel);
    });
}

PanelsConfigPropertyDef* PanelsConfigPropertyDefList::getProperty(const std::string& name) const
{
    const auto found = m_properties.find(name);
    return found == m_properties.end() ? nullptr : found->second.get();
}

bool PanelsConfigPropertyDefList::hasProperty(const std::string& name) const
{
    return m_properties.count(name) != 0;
}

std::vector<std::shared_ptr<PanelsConfigPropertyDef>> PanelsConfigPropertyDefList::properties() const
{
    std::vector<std::shared_ptr<PanelsConfigPropertyDef>> result;
    result.reserve(m_properties.size());
    for (const auto& entry : m_properties)
        result.push_back(entry.second);
    return result;
}

} // namespace kvon
