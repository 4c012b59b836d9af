#pragma once

// The property stack's panels while a new road is drawn: layout mode,
// style, standards, function, design speed, curve radius, spiral length and
// a ramp's start angle, bound to a road-creation view model made for the
// active road draw tool of one view. Other tools leave it without data.

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Units/UnitTypes.h>
#include <Framework/SharedPanels/SimpleActiveToolHelper.h>
#include <UIPlatform/API/LayoutManagement/SimpleViewModelHelper.h>

#include <QPointer>

#include <memory>
#include <string>

class QObject;

namespace kvon {

class KvonModel;
class KvonView;
class RoadDesignStandards;
class PanelLayoutTemplate;
class PanelLayoutTemplatesCollection;
class RoadAssemblyLinkImageCallbacks;
class RoadDrawToolBase;
class RoadLinkImageCallbacksBase;
class RoadStyleLinkImageCallbacks;
class SimpleStackClient;

namespace RoadViewModels {
class RoadCreationViewModel;
}

class RoadCreationStack : public SimpleViewModelHelper, public SimpleActiveToolHelper {
public:
    static constexpr int StackClientId = 11000;

    RoadCreationStack(KvonView& view, int stackClientId);
    ~RoadCreationStack() override;
    RoadCreationStack(const RoadCreationStack&) = delete;
    RoadCreationStack& operator=(const RoadCreationStack&) = delete;

    std::shared_ptr<IViewModelProperty> getProperty(const std::string& name, const std::string& panelTag) override;
    bool hasData() const override;
    PropertyPtr stackTitle() override { return m_assetType; }
    std::shared_ptr<IViewModelProperty> assetName() override;
    const char* assetID() const override { return "ROADCREATION"; }

    void onActiveToolChanged() override;
    void onUnitsChanged() override;

    RoadViewModels::RoadCreationViewModel* viewModel() const { return m_viewModel.get(); }
    const PanelLayoutTemplatesCollection* shownPanels() const { return m_shownPanels; }
    const std::shared_ptr<PanelLayoutTemplatesCollection>& componentRoadPanels() const { return m_componentRoadPanels; }
    const std::shared_ptr<PanelLayoutTemplatesCollection>& manualStylePanels() const { return m_manualStylePanels; }
    const std::shared_ptr<PanelLayoutTemplatesCollection>& rampPanels() const { return m_rampPanels; }
    RoadAssemblyLinkImageCallbacks& assemblyCallbacks() const { return *m_assemblyCallbacks; }

    // The range check and message of a row: the value (display unit of the
    // type) against the view model's range property (model unit); everything
    // passes, with no message, without one.

    // The design standards the model names, read from the resource folder;
    // null when it names none or they cannot be read. `name` gets the name.
    static std::shared_ptr<RoadDesignStandards> LoadModelDesignStandards(const KvonModel* model, std::wstring& name);

private:
    RoadDrawToolBase* currentRoadTool() const;
    void rebuildPanels();
    void buildComponentRoadPanels();
    void buildManualStylePanels();
    void buildRampPanels();
    // Before the shared panels, unless the user moved it.
    void placeCreationMethodPanel();
    void addAttributeRows(PanelLayoutTemplate& panel, bool withStartAngle);
    void addUnitRow(PanelLayoutTemplate& panel, UnitType unitType, const char* name, const char* caption,
                    const char* rangeName, const char* hasName);
    void addStyleRow(PanelLayoutTemplatesCollection& panels, const char* caption, RoadLinkImageCallbacksBase& callbacks);
    void selectPanels();
    void showPanels();
    void onElementBasedChanged(const Dom& value);
    void onActiveStyleChanged(const Dom& value);
    // The assembly row names the road a drawing goes on from, or the tool's.
    void showDrawnAssembly();

    KvonView& m_view;
    std::unique_ptr<QObject> m_context; // owns the Qt connections
    std::unique_ptr<RoadViewModels::RoadCreationViewModel> m_viewModel;
    std::shared_ptr<SimpleStackClient> m_stackClient;
    std::shared_ptr<PanelLayoutTemplatesCollection> m_componentRoadPanels;
    std::shared_ptr<PanelLayoutTemplatesCollection> m_manualStylePanels;
    std::shared_ptr<PanelLayoutTemplatesCollection> m_rampPanels;
    PanelLayoutTemplatesCollection* m_shownPanels = nullptr;
    PropertyPtr m_editable;
    PropertyPtr m_assetType;
    PropertyPtr m_activeStyle;
    PropertyPtr m_isElemBased;
    bool m_rebuildPanels = true;
    QPointer<QObject> m_styleTool; // the tool whose style m_activeStyle drives
    bool m_showingRoadAssembly = false; // the row names the road's own assembly
    bool m_ignoreStyleChange = false;   // the row's value set by the panel itself
    std::unique_ptr<RoadAssemblyLinkImageCallbacks> m_assemblyCallbacks;
    std::unique_ptr<RoadStyleLinkImageCallbacks> m_styleCallbacks;
};

} // namespace kvon
