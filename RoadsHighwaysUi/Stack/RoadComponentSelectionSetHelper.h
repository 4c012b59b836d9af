#pragma once

// The selection-set helper of the road-component stack: on every change of
// the road-component sub-selection it points its view-model helper at the
// sub-selected component of the selected road and shows the panel layout
// of the component's asset identifier, with a decoration's dimensions
// panels, whose edits are saved when the user presses Enter in the card or
// clicks away from it. It rebuilds its panels when the decoration catalogue
// is refreshed. One per document, held by a shared pointer by the
// road-component stack module.

#include <Framework/KvonDocument.h>
#include <Framework/SharedPanels/SimpleSelectionSetHelper.h>
#include <UIPlatform/API/SharedPanels/IDimensionsCatalogTranslator.h>

#include <Oriv_Json/Dom.h>
#include <signals.h>

#include <QString>

#include <memory>
#include <string>
#include <unordered_map>

namespace kvon {

class DimensionsSelectionSetHelper;
class PanelLayoutTemplatesCollection;
class RoadComponentViewModelHelper;

// The dimension panels' texts through the catalogue's translations.
class RoadDimensionsCatalogTranslator : public IDimensionsCatalogTranslator {
public:
    std::string translate(const std::string& text) override;
};

namespace Platform::Properties {
class Property;
}

class RoadComponentSelectionSetHelper : public SimpleSelectionSetHelper,
                                        public std::enable_shared_from_this<RoadComponentSelectionSetHelper> {
    Q_OBJECT

public:
    using Templates = std::unordered_map<std::string, std::shared_ptr<PanelLayoutTemplatesCollection>>;

    RoadComponentSelectionSetHelper(KvonDocument& document, int stackClientPriority);
    ~RoadComponentSelectionSetHelper() override;
    RoadComponentSelectionSetHelper(const RoadComponentSelectionSetHelper&) = delete;
    RoadComponentSelectionSetHelper& operator=(const RoadComponentSelectionSetHelper&) = delete;

    void setPanelTemplates(const Templates& templates);
    RoadComponentViewModelHelper* viewModelHelper() const { return m_viewModelHelper.get(); }
    void showPanels();
    void unload();
    // The dimension panels' helper; null while none are shown.
    DimensionsSelectionSetHelper* dimensionsHelper() const { return m_dimensionsHelper.get(); }

    static QString regenerateTipText();

public Q_SLOTS:
    virtual void onSubSelectionChanged();

protected:
    // Feature changes do not rebuild this stack.
    void onFeaturesChanged(kvon::ClassID) override {}
    void onFeatureChanged(kvon::ClassID, qint64) override {}

protected:
    virtual void onDimensionsRefreshChanged(const Platform::Properties::Property* property, const Dom& value);

private:
    void onContentPickerRefresh(const Dom& value);
    std::shared_ptr<PanelLayoutTemplatesCollection> templatesForAsset();
    std::shared_ptr<PanelLayoutTemplatesCollection> existingTemplatesForAsset() const;
    void setupDimensionsPanels();
    void clearDimensionsPanels();
    void commitPendingDimensions();
    void cancelPendingDimensions();
    void showRegenerateTip();
    // Posts `task` to the main thread; it runs only while this helper lives.
    void post(void (RoadComponentSelectionSetHelper::*task)());

    std::unique_ptr<RoadComponentViewModelHelper> m_viewModelHelper;
    std::unique_ptr<DimensionsSelectionSetHelper> m_dimensionsHelper;
    Templates m_templates;
    RoadDimensionsCatalogTranslator m_translator;
    // The collection whose card events reach this helper, and the refresh
    // property it listens to.
    signals::connections m_cardConnections;
    std::weak_ptr<Platform::Properties::Property> m_refresh;
    std::weak_ptr<Platform::Properties::Property> m_reactor;
};

} // namespace kvon
