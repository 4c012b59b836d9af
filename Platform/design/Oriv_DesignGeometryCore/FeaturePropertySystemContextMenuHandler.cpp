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

void FeaturePropertySystemContextMenuHandler::addSubMenuEntry(
    const Dom& entry, std::shared_ptr<FeaturePropertySystemContextMenuHandler> subMenu)
{
    if (subMenu)
        m_subMenus[m_entries.size()] = std::move(subMenu);
    m_entries.push_back(entry);
}

void FeaturePropertySystemContextMenuHandler::prepareMenus(const Dom&) {}

void FeaturePropertySystemContextMenuHandler::clearEntries()
{
    m_entries.clear();
    m_actions.clear();
    m_subMenus.clear();
}

Dom FeaturePropertySystemContextMenuHandler::menuRecipe(const Dom& selection) const
{
    Dom menus = Dom::Array();
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const auto sub = m_subMenus.find(i);
        if (sub == m_subMenus.end()) {
            menus.append(m_entries[i]);
            continue;
        }
        Dom entry = m_entries[i];
        entry["ContextMenu_subMenu"] = sub->second->menuRecipe(selection);
        menus.append(entry);
    }
    Dom recipe = Dom::Object();
    recipe["ContextMenu_Menus"] = menus;
    return recipe;
}

void FeaturePropertySystemContextMenuHandler::onMenuClicked(const Dom& click)
{
    if (!click.isObject())
        return;
    Dom withSelection = click;
    if (!m_selection.isNull() && !(m_selection.isInt() && m_selection.asInt() == 0))
        withSelection["_selectionInfo"] = m_selection;
    runAction(click["_actionId"].asString(), withSelection);
}

bool FeaturePropertySystemContextMenuHandler::runAction(const std::string& id, const Dom& click)
{
    const auto it = m_actions.find(id);
    if (it != m_actions.end()) {
        // The action may rebuild the menus: it runs from a copy.
        const Action action = it->second;
        action(click);
        return true;
    }
    const auto subMenus = m_subMenus; // kept alive while they run
    for (const auto& sub : subMenus)
        if (sub.second->runAction(id, click))
            return true;
    return false;
}

} // namespace kvon
