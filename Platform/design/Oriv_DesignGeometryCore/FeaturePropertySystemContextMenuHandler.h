#pragma once

// The core's side of a feature's right-click menu. Its properties:
//   "ContextMenu_RequestMenuRecipe": {"ContextMenu_SelectionInfo": selection}
//     from the framework; the selection is stored and the recipe of the
//     entries it offers is written to
//   "ContextMenu_SendMenuRecipe": {"ContextMenu_Menus": [entries]};
//   "ContextMenu_MenuClicked": the framework's click record; the stored
//     selection replaces the record's default one before the entry's action
//     runs with it (an entry of a sub-menu runs in the sub-menu);
//   "EndAction": what an action ends with (the framework binds it on).
// Main thread only.

#include <Oriv_Platform/Properties/PropertyList.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

class FeaturePropertySystemContextMenuHandler : public Platform::Properties::PropertyList {
public:
    using Action = std::function<void(const Dom& click)>;

    FeaturePropertySystemContextMenuHandler();
    ~FeaturePropertySystemContextMenuHandler() override;

    // Lets check-box entries start from the feature's state; nothing here.
    virtual void initCheckBoxStates();

    void setSelectionInfo(const Dom& selection) { m_selection = selection; }
    const Dom& getSelectionInfo() const { return m_selection; }

    // An entry offered for every selection; its action runs on its click.
    void addEntry(const Dom& entry, Action action = Action());
    // An entry whose items are those of another handler, written into the
    // recipe under "ContextMenu_subMenu" when it is sent.
    void addSubMenuEntry(const Dom& entry, std::shared_ptr<FeaturePropertySystemContextMenuHandler> subMenu);

protected:
    // Menus built again at each request start here; the base's entries
    // stay as they were added.
    virtual void prepareMenus(const Dom& selection);
    void clearEntries();
    virtual Dom menuRecipe(const Dom& selection) const;
    virtual void onMenuClicked(const Dom& click);
    // Runs the action of that id here or in a sub-menu; false when none has it.
    bool runAction(const std::string& id, const Dom& click);

private:
    Dom m_selection;
    std::vector<Dom> m_entries;
    std::map<std::string, Action> m_actions;
    // By entry index.
    std::map<std::size_t, std::shared_ptr<FeaturePropertySystemContextMenuHandler>> m_subMenus;
};

} // namespace kvon
