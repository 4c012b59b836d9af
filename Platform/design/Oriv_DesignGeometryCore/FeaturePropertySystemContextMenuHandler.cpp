#include "FeaturePropertySystemContextMenuHandler.h"

#include <Oriv_Platform/Properties/Property.h>

namespace kvon {

using Platform::Properties::Property;

FeaturePropertySystemContextMenuHandler::FeaturePropertySystemContextMenuHandler()
{
    // Requests, recipes and clicks are events: a second right click on the
    // same selection shows its menu again, and the same entry chosen again
    // runs again.
    addProperty("ContextMenu_RequestMenuRecipe", Dom(0), Property::Write)
        ->bindChanged(this, [this](const Property*, const Dom& value) {
            setSelectionInfo(value["ContextMenu_SelectionInfo"]);
            prepareMenus(m_selection);
            setPropertyValue("ContextMenu_SendMenuRecipe", menuRecipe(m_selection));
        });
    addProperty("ContextMenu_SendMenuRecipe", Dom(0), Property::Write);
    addProperty("ContextMenu_MenuClicked", Dom(0), Property::Write)
        ->bindChanged(this, [this](const Property*, const Dom& value) { onMenuClicked(value); });
    addProperty("EndAction", Dom(0), Property::ReadWrite);
}

FeaturePropertySystemContextMenuHandler::~FeaturePropertySystemContextMenuHandler()
{
    for (const auto& entry : getProperties())
        entry.second->unbind(this);
}

void FeaturePropertySystemContextMenuHandler::initCheckBoxStates() {}

void FeaturePropertySystemContextMenuHandler::addEntry(const Dom& entry, Action action)
{
    m_entries.push_back(entry);
    const std::string id = entry["ContextMenu_ActionId"].asString();
    if (action && !id.empty())
        m_actions[id] = std::move(action);
}

void FeaturePropertySystemContextMenuHandler::prepareMenus(const Dom&) {}

void FeaturePropertySystemContextMenuHandler::clearEntries()
{
    m_entries.clear();
    m_actions.clear();
}

Dom FeaturePropertySystemContextMenuHandler::menuRecipe(const Dom&) const
{
    Dom menus = Dom::Array();
    for (const Dom& entry : m_entries)
        menus.append(entry);
    Dom recipe = Dom::Object();
    recipe["ContextMenu_Menus"] = menus;
    return recipe;
}

void FeaturePropertySystemContextMenuHandler::onMenuClicked(const Dom& click)
{
    if (!click.isObject())
        return;
    const auto it = m_actions.find(click["_actionId"].asString());
    if (it == m_actions.end())
        return;
    Dom withSelection = click;
    if (!m_selection.isNull() && !(m_selection.isInt() && m_selection.asInt() == 0))
        withSelection["_selectionInfo"] = m_selection;
    it->second(withSelection);
}

} // namespace kvon
