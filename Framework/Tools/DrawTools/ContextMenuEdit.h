#pragma once

// The right-click menu of the edit tool and of the geometry-editing
// manipulator, built once from the caller's menu flags (bits below). The
// caller may add entries, runs it at the cursor and destroys it. Each slot
// reads the tool's edit gizmo, combine object and selection when it runs and
// does nothing when what it needs is missing. Main thread only.

#include <QMenu>

#include <memory>

class QAction;
class QMouseEvent;

namespace kvon {

class DrawToolBase;
class FeatureCombineEdit;
class KvonView;
namespace ModelCore::ModelWater {
class IWatershedModel;
}

class ContextMenuEdit : public QMenu {
    Q_OBJECT

public:
    enum Flag : int {
        AddVertex = 0x1,
        RemoveVertex = 0x2,
        SplitFeature = 0x4,
        Properties = 0x8,
        AppendVertex = 0x10,
        ShapeTerrain = 0x20,
        AnalyzeCulvert = 0x40,
        ConvertToComponentRoad = 0x80,
        Drape = 0x200,
        JunctionConversion = 0x400,
        RebuildIntersection = 0x800,
        ExtractSiteBoundary = 0x1000,
        CombineFeatures = 0x2000,
        SeparateFeatures = 0x4000,
        MakeLeader = 0x8000,
        ApplyHydrology = 0x20000,
        PlaceByReferencePoints = 0x40000,
        ToParcelOrEasement = 0x100000,
        ToRightOfWayOrEasement = 0x200000,
        ToRightOfWayOrParcel = 0x400000,
        ToAnyLandFeature = 0x800000,
    };

    ContextMenuEdit(DrawToolBase* tool, const QMouseEvent* event, int flags, bool unused = false);
    ~ContextMenuEdit() override;

    Q_INVOKABLE FeatureCombineEdit* getFeatureCombineEdit();

Q_SIGNALS:
    // For the geometry-editing manipulator; this menu never emits it.
    void exitEditMode();

protected Q_SLOTS:
    void OnShapeTerrain();
    void OnShapeVertices();
    void OnAddVertex();
    void OnAppendVertex();
    void OnRemoveVertex();
    void OnSplitFeature();
    void OnConvertToComponentRoad();
    void OnDrape();
    void OnJunctionTypeConvertion();
    void OnRebuildIntersection();
    void OnExtractSiteBoundary();
    void OnShowProperties();
    // Analyses the selected culverts again (one undo step when a result
    // changed) and shows their panel.
    void OnCulvertAnalysis();
    void OnApplyHydrologyToWatersheds();
    void onConvertAssets(QAction* action);
    void OnCombineFeatures();
    void OnSeparateFeatures();
    void OnMakeLeader();
    void OnTransformOverlayByRefPoints();

private:
    QAction* addEntry(const QString& text, const char* objectName, const char* icon, const char* slot);
    void addLandConversions(int flags);
    void addHydrologyMenu();
    // The one selected feature when it is a watershed.
    std::shared_ptr<ModelCore::ModelWater::IWatershedModel> selectedWatershed() const;
    void setEditMode(int mode);
    void combineOrSeparate(bool combining);

    DrawToolBase* m_tool;
    KvonView* m_view;
    int m_clickX = 0;
    int m_clickY = 0;
};

} // namespace kvon
