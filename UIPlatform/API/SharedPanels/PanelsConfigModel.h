#pragma once

// The model of the stack's attribute customization mode. Each panel of the
// client that holds the stack is laid out again from configuration templates:
// one toggle row per property, the panel's enable button, and (when the
// client offers more properties) a search box that moves properties between
// panels. The model is the view model these templates are bound to; it
// counts departures from the stored layout and writes the choices back into
// the client's templates on Save.

#include <UIPlatform/API/LayoutManagement/SimpleViewModelHelper.h>

#include <signals.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kvon::uiplatform {
class SearchComboBoxItem;
class SearchComboBoxItemList;
} // namespace kvon::uiplatform

namespace kvon {

class PanelLayoutTemplate;
class PanelLayoutTemplatesCollection;
class PanelsConfigPropertyDef;
class PanelsConfigPropertyDefList;
class RowConfig;
class StackClient;
class StackPanel;

class PanelsConfigModel : public SimpleViewModelHelper {
public:
    // The name of the search box row of every configuration panel.
    static const char* const SearchBoxName;

    // `stackClient` may be empty: the model then configures nothing.
    explicit PanelsConfigModel(std::shared_ptr<StackClient> stackClient);
    ~PanelsConfigModel() override;

    PanelsConfigModel(const PanelsConfigModel&) = delete;
    PanelsConfigModel& operator=(const PanelsConfigModel&) = delete;

    std::shared_ptr<IViewModelProperty> getProperty(const std::string& name, const std::string& panelTag) override;
    PropertyPtr stackTitle() override;
    PropertyPtr assetDisplayName() override;
    const char* assetID() const override;
    // True once a configuration row exists. The interface's constant test
    // stays true, so the stack shows the configuration panels at once.
    using IViewModelHelper::hasData;
    virtual bool hasData();

    // Shows the configuration panels; `done` runs once they are on screen.
    void showConfigPanels(std::function<void()> done);
    // Whether the choices differ from the client's templates.
    bool settingsChanged() const;
    // Writes the choices into the client's templates and stores them.
    void storeSettings();
    // The stack's states back, then the client's own panels.
    void restoreStack();
    void restorePanels();

    int changeCount() const { return m_changeCount; }
    bool hasAvailableProperties() const { return m_hasAvailableProperties; }
    PanelLayoutTemplatesCollection* configPanels() const { return m_configPanels.get(); }
    PanelsConfigPropertyDefList* propertyDefinitions() const { return m_propertyDefs.get(); }

private:
    void setupUi();
    void createPropertyMetaData();
    void addProperty(const std::string& name, PanelLayoutTemplate& target, const std::string& title, bool shown,
                     bool editable, bool custom);
    void addSearchBox(const std::shared_ptr<PanelLayoutTemplate>& target);
    std::shared_ptr<RowConfig> createSearchBoxRowConfig(const std::shared_ptr<PanelLayoutTemplate>& target);
    void bindComboBoxItem(uiplatform::SearchComboBoxItem* item, const std::string& panelTag);

    void onPropertyAddedToPanel(PanelsConfigPropertyDef* definition, const std::string& panelTag);
    void onPropertyRemovedFromPanel(PanelsConfigPropertyDef* definition, const std::string& panelTag);
    void onToggled(bool custom, bool shown);
    void onPanelEnableToggled(const std::string& panelTag, bool enabled);
    void onConfigPanelsShown(const std::function<void()>& done);
    void updateManagementSaveButton(bool enabled) const;
    void updateResetButton() const;

    std::shared_ptr<StackClient> m_stackClient;
    PanelLayoutTemplatesCollection* m_clientPanels = nullptr;
    IViewModelHelper* m_clientViewModel = nullptr;
    std::string m_assetID;
    std::shared_ptr<PanelLayoutTemplatesCollection> m_configPanels;
    std::map<std::string, std::shared_ptr<IViewModelProperty>> m_properties;
    std::unique_ptr<PanelsConfigPropertyDefList> m_propertyDefs;
    int m_changeCount = 0;
    bool m_hasAvailableProperties = false;
    signals::connections m_connections;
    // The enable button state the user chose per panel tag; a new show puts
    // it back, so adding a property does not undo the user's choice.
    std::map<std::string, bool> m_enableChoices;
    // The item properties the model hooked: the rows may outlive the model.
    std::vector<std::weak_ptr<Platform::Properties::Property>> m_itemHooks;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace kvon
