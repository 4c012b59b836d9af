#pragma once

// The selection-set helper of the road-component stack: on every change of
// the road-component sub-selection it points its view-model helper at the
// sub-selected component of the selected road and shows the panel layout
// of the component's asset identifier. It rebuilds its panels when the
// decoration catalogue is refreshed. One per document, held by a shared
// pointer by the road-component stack module.

#include <Framework/KvonDocument.h>
#include <Framework/SharedPanels/SimpleSelectionSetHelper.h>

#include <Oriv_Json/Dom.h>

#include <memory>
#include <string>
#include <unordered_map>

namespace kvon {

class PanelLayoutTemplatesCollection;
class RoadComponentViewModelHelper;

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

public Q_SLOTS:
    virtual void onSubSelectionChanged();

protected:
    // Feature changes do not rebuild this stack.
    void onFeaturesChanged(kvon::ClassID) override {}
    void onFeatureChanged(kvon::ClassID, qint64) override {}

private:
    void onContentPickerRefresh(const Dom& value);
    std::shared_ptr<PanelLayoutTemplatesCollection> templatesForAsset();

    std::unique_ptr<RoadComponentViewModelHelper> m_viewModelHelper;
    Templates m_templates;
    std::weak_ptr<Platform::Properties::Property> m_reactor;
};

} // namespace kvon
