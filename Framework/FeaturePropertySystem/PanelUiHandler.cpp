/*
 * Makes a floating panel for a property, fills it with the properties of an action binding handler
 * and keeps it by property name. createUi fills the map, synchronize drops panels whose property
 * has left the list, and removeUi and clearAll release them and stop following changes. A second
 * createUi for a name that has a panel does nothing.
 */
#include "PanelUiHandler.h"

#include "IPanelUiBindingHandler.h"
#include "SolverPanel.h"

#include <Oriv_DesignGeometryCore/FeaturePropertyActionBindingHandlerBaseAbstract.h>
#include <Oriv_DesignGeometryCore/VisibilityController.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/PropertyList.h>

namespace kvon {
namespace DesignGeometry {

PanelUiHandler::PanelUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style)
    : FeaturePropertyUiHandlerBase(tool, std::move(journal), std::move(style))
{
}

PanelUiHandler::~PanelUiHandler()
{
    clearAll();
}

void PanelUiHandler::createUi(const Property* source, const std::shared_ptr<Property>& property)
{
    if (!source || !property || !canvas() || m_panels.count(property->getName()))
        return;
    std::shared_ptr<SolverPanel> panel;
    bool asked = false;
    std::vector<std::shared_ptr<Property>> properties;
    const auto handlers = source->getBindingHandlers(property.get());
    // Walks from back to front: the maker nearest the back is asked, and only once even if it
    // returns null, while each further action handler overwrites the list.
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
        if (!asked) {
            if (auto* maker = dynamic_cast<IPanelUiBindingHandler*>(it->get())) {
                panel = maker->createPanel();
                asked = true;
            }
        }
        // The action handler nearest the front gives the list.
        if (const auto action = std::dynamic_pointer_cast<FeaturePropertyActionBindingHandlerBaseAbstract>(*it))
            properties = action->getProperties();
    }
    if (panel) {
        panel->setProperties(properties);
        panel->show();
        m_panels[property->getName()] = panel;
    }
    followChanges(property);
}

void PanelUiHandler::onPropertyChanged(const Property* property, const Dom& value)
{
    // createUi follows changes even when no panel was made, so changes of properties without a
    // panel are dropped here.
    if (property && m_panels.count(property->getName()))
        FeaturePropertyUiHandlerBase::onPropertyChanged(property, value);
}

void PanelUiHandler::synchronize(const std::shared_ptr<PropertyList>& properties)
{
    // Names are collected first because removeUi erases from the map being walked. A null list
    // counts as every property gone.
    std::vector<std::string> gone;
    for (const auto& entry : m_panels)
        if (!properties || !properties->getProperty(entry.first))
            gone.push_back(entry.first);
    removeUi(gone);
    if (m_visibilityController)
        for (const std::string& name : gone)
            m_visibilityController->removeFromCache(name);
}

void PanelUiHandler::clearAll()
{
    stopFollowingAll();
    m_panels.clear();
}

void PanelUiHandler::removeUi(const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        m_panels.erase(name);
        stopFollowing(name);
    }
}

std::shared_ptr<SolverPanel> PanelUiHandler::panel(const std::string& name) const
{
    const auto it = m_panels.find(name);
    return it == m_panels.end() ? nullptr : it->second;
}

// Hiding or showing everything leaves open panels as they are.
void PanelUiHandler::hideAll() {}

void PanelUiHandler::showAll() {}

} // namespace DesignGeometry
} // namespace kvon
