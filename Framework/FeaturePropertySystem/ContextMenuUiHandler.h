#pragma once

// Shows the context menus the core sends through "ContextMenu_SendMenuRecipe"
// and reports the chosen entry through "ContextMenu_MenuClicked". It keeps
// no elements between menus.

#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerBase.h>

namespace kvon {
namespace DesignGeometry {

class ContextMenuUiComponent;

class ContextMenuUiHandler : public FeaturePropertyUiHandlerBase {
public:
    ContextMenuUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style);
    ~ContextMenuUiHandler() override;

    void onPropertyChanged(const Property* property, const Dom& value) override;
    void synchronize(const std::shared_ptr<PropertyList>& properties) override;
    void clearAll() override;
    void removeUi(const std::vector<std::string>& names) override;
    void hideAll() override;
    void showAll() override;
    void initMessageProperties(const std::vector<std::shared_ptr<Property>>& messages) override;

protected:
    // Runs the menu modally at the cursor.
    virtual void runMenu(ContextMenuUiComponent& menu);

private:
    std::shared_ptr<Property> m_clickProperty;
    std::shared_ptr<Property> m_recipeProperty;
};

} // namespace DesignGeometry
} // namespace kvon
