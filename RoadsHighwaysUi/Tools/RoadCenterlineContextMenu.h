#pragma once

// The right-click menu of a road centreline edited in place: after the
// grip's or element's own entries, the road's display facets and
// component-road commands, adding a design speed, the drainage and
// right-of-way commands, structures and the profile and cross-section
// views and the JSON exports of the road's data. Edits change the geometry the centreline gizmo stores and tell
// the interaction context, whose final event the gizmo stores as one undo
// step. Main thread.

#include <Framework/Tools/DrawTools/DesignGeometry/ContextMenuDesignGeomEdit.h>

#include <memory>

namespace kvon {

namespace ModelCore {
class IRoadModel;
}

class RoadCenterlineContextMenu : public ContextMenuDesignGeomEdit {
    Q_OBJECT
public:
    // `road` is the road model the edited geometry shapes.
    RoadCenterlineContextMenu(DrawToolBase* tool, std::weak_ptr<DesignGeometryFeaturizerBase> featurizer,
                              const MouseEvent* event, std::weak_ptr<ModelCore::IRoadModel> road);
    ~RoadCenterlineContextMenu() override;

    // The road the menu was opened on; null once it is gone.
    std::shared_ptr<ModelCore::IRoadModel> road() const;
    // Write the road's superelevation or RPS data as JSON (one tab per
    // level, CR LF); false, with a message, when the road is no component
    // road, has no such data or the file cannot be written.
    bool saveSuperelevationData(const QString& path);
    bool saveRPSData(const QString& path);

public Q_SLOTS:
    void onGeometryFacet(bool on);
    void onDesignSpeedFacet(bool on);
    void onSuperelevationFacet(bool on);
    void onAddDesignSpeed();
    // Not offered by the menu itself; callers may connect them.
    void onApplySuperelevation();
    void onRemoveSuperelevation();
    void onSaveSuperelevToFile();
    void onSaveRPSDataToFile();
    void onShowProfileView();
    void onShowCrossSectionView();
    void onAddBridge();
    void onAddTunnel();
    void onAddSublayers();
    void onEditSublayers();
    void onDelSublayers();
    void onAddDrainageNetwork();
    void onDeleteDrainageNetwork();
    void onSizeDrainageNetwork();
    void onDrainageQuantities();
    void onDrainageReports();
    void onAddCulverts();
    void OnAddROW();

protected:
    void initializeFeatureSpecificActions(ConstraintGripGizmo* grip, const ElementPick& chosen) override;

private:
    QAction* addItem(const QString& text, const char* objectName, void (RoadCenterlineContextMenu::*slot)());
    void addStructure(int type);
    enum class RoadData { Superelevation, RPS };
    void saveToChosenFile(RoadData data);
    bool saveRoadData(const QString& path, RoadData data);
    void switchSuperelevation(bool on, const char* undoText);
    // The sublayer utility registered from outside, for a component road; null otherwise.
    std::shared_ptr<class ISublayerUtil> sublayerUtil(std::shared_ptr<ModelCore::IRoadModel>& road) const;

    std::weak_ptr<ModelCore::IRoadModel> m_road;
};

} // namespace kvon
