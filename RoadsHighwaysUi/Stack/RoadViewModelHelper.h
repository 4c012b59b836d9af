#pragma once

// The view model of the selected road as the road property stack binds it,
// and the section mode that says how the user works on the road (whole road,
// an element of its centre line, a zone, a component-road tool). The mode
// and the kind of road decide the sections shown (sectionCodes). Edits that
// the view model announces become one undo step each (commitRoadEdit).

#include <Oriv_Data/DesignGeomElementID.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <UIPlatform/API/LayoutManagement/SimpleViewModelHelper.h>
#include <signals.h>

#include <QPointer>

#include <memory>
#include <set>
#include <string>
#include <vector>

class QObject;

namespace kvon {

class KvonDocument;
class Tool;

namespace ModelCore {
class IRoadModel;
}
namespace RoadViewModels {
class RoadAttributesViewModel;
}

class RoadViewModelHelper : public SimpleViewModelHelper {
public:
    explicit RoadViewModelHelper(KvonDocument* document);
    ~RoadViewModelHelper() override;
    RoadViewModelHelper(const RoadViewModelHelper&) = delete;
    RoadViewModelHelper& operator=(const RoadViewModelHelper&) = delete;

    std::shared_ptr<IViewModelProperty> getProperty(const std::string& name, const std::string& panelTag) override;
    bool hasData() const override { return bool(m_viewModel); }
    PropertyPtr stackTitle() override { return m_stackTitle; }
    std::shared_ptr<IViewModelProperty> assetName() override;
    PropertyPtr assetDisplayName() override { return m_assetDisplayName; }
    const char* assetID() const override { return "DESIGNROAD"; }
    PropertyPtr navigationItems() override;
    PropertyPtr navigationSelection() override { return {}; }

    Dom propertyValue(const std::string& name) const;
    const PropertyPtr& editable() const { return m_editable; }

    void bindRoad(const ClassFeatureID& road);
    // The bound road's figures read again, from the road as it is loaded now.
    void refreshRoad();
    void clear();
    void setRoadSideGrading(bool on);
    std::vector<int> sectionCodes() const;
    int sectionMode() const { return m_sectionMode; }
    bool affectsAllGradingZones(const Platform::Properties::Property& property) const;
    RoadViewModels::RoadAttributesViewModel* viewModel() const { return m_viewModel.get(); }

    // The view model's edit announcement: the model change and its undo step.
    void commitRoadEdit(const std::shared_ptr<ModelCore::IRoadModel>& road, const std::string& key,
                        const Dom& value, bool commit);
    static bool runRoadRuleUpdate(const std::shared_ptr<ModelCore::IRoadModel>& road, std::set<short>& changed);
    void reportRoadStackUsage(const std::string& key, const Dom& value);
    static void refreshSelectionAfterCommit();
    static const char* undoText(const std::string& key);

    signals::signal<void()> sectionsChanged;
    signals::signal<void()> propertiesRefreshed;

private:
    void syncEditMode();
    void syncSelectedElement();
    int elementMode(const DesignGeom::DesignGeomElementID& element) const;
    void onDesignRoadModified(const ClassFeatureID& road);
    bool followLoadedRoad();
    void onActiveToolChanged(Tool* tool);
    void onEditModeChanged(int mode);
    void onRoadSubSelectionChanged();
    void onEditElementChanged();
    void onCrossSectionChanged(bool flag, double station);
    void onCrossSectionVisibilityChanged(bool visible);
    void onUndoRedoCompleted();
    void selectRoadPart(const std::shared_ptr<ModelCore::IRoadModel>& road, int64_t part);
    void emitSectionsChanged() { sectionsChanged.emit(true); }

    QPointer<KvonDocument> m_document;
    std::unique_ptr<QObject> m_context; // owns the Qt connections
    std::shared_ptr<RoadViewModels::RoadAttributesViewModel> m_viewModel;
    PropertyPtr m_editable;
    PropertyPtr m_stackTitle;
    PropertyPtr m_assetDisplayName;
    PropertyPtr m_navigationItems;
    PropertyPtr m_navigationSelection;
    int m_sectionMode = 0;
    signals::connections m_connections;
    signals::connections m_viewModelConnections;
};

} // namespace kvon
