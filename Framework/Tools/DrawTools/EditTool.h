#pragma once

// The tool that is current while the user edits the selected features.
// Whenever the selection, the edit mode or an edited feature changes, it
// retires its gizmos and builds a new set for the selection: the edit gizmo
// of the one feature being edited (made by the handler of its class,
// EditToolHandler), and the gizmos of the whole selection.
//
// Every edit ends in one of the CommitAndRegen forms: the gizmos are
// retired, the undo checkpoint runs in the background (in order per
// document, EditCommitQueue) and the changed regions regenerate at once.
// The document's change signals then reach the tool on the main thread:
// DisableUpdateGizmos, the changes, UpdateGizmos, so the gizmos are built
// again once per commit.
//
// Main thread only.

#include <Framework/Tools/DrawTools/ContextMenuEditHost.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>

#include <Framework/InteractionContext/InteractionContext.h>

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Vec.h>

#include <QPointF>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QMenu;
class QTimer;
class QMouseEvent;

namespace kvon {

class CityFeature;
class EditGizmoBase;
class EditToolHandler;
class ElevationGizmo;
class Gizmo;
class KvonDocument;
class MarkupFeaturizer;
class SpatialObject;
struct TerrainOverlayConfig;
struct MarkupInfo;

namespace DesignGeometry {
class FeaturePropertyUiHandlerMgr;
}

class EditTool : public DrawToolBase, public ContextMenuEditHost {
    Q_OBJECT

public:
    using SettingsByClass = std::map<uint16_t, std::vector<std::shared_ptr<DrawToolSettings>>>;
    using RegionMap = std::map<short, std::vector<BBox2d>>;

    // Suspends gizmo updates of the document's tools for its lifetime: the
    // document's SignalDisableUpdateGizmos now, SignalUpdateGizmos when it
    // ends. A null document does nothing.
    class UpdateGizmosDisabler {
    public:
        explicit UpdateGizmosDisabler(KvonDocument* document);
        ~UpdateGizmosDisabler();
        UpdateGizmosDisabler(const UpdateGizmosDisabler&) = delete;
        UpdateGizmosDisabler& operator=(const UpdateGizmosDisabler&) = delete;

    private:
        KvonDocument* m_document;
    };

    // The map of draw settings per class is not owned; only the first
    // settings of a class count.
    explicit EditTool(const SettingsByClass* settingsByClass = nullptr, QObject* parent = nullptr);
    ~EditTool() override;

    // --- Life cycle ---
    void attachView(IView* view) override;
    void detachView() override;
    void becameActive() override;
    void animate(double elapsed) override;
    std::vector<Gizmo*> AllGizmos() const override;

    virtual void setFeaturePropertyManager(std::shared_ptr<DesignGeometry::FeaturePropertyUiHandlerMgr> manager);
    virtual void clearFeaturePropertyManager();
    // Every gizmo is marked done (removed at the next frame) and gizmo
    // updates are enabled again.
    virtual void MarkGizmosDone();
    virtual void UpdateGizmos(bool notify);

    // --- Gizmos ---
    // The tool owns what it is given; null is ignored.
    void AddGizmo(Gizmo* gizmo, bool show);
    // The grading (edit mode 1) or zone (2 to 4) edit gizmo of a road,
    // when the road is or can be made the active road model.
    bool createDesignGeometryEditGizmo(const ClassFeatureID& road, const ObjectInfo& picked, int editMode);
    // The edit gizmo of an intersection or a roundabout; false when the
    // junction's model is missing or cannot be edited.
    bool addJunctionEditGizmo(const ClassFeatureID& junction);
    void PushGizmo(Gizmo* gizmo);
    // The last edit gizmo of the list that is not done; null if none.
    EditGizmoBase* FindEditGizmo() override;
    const EditGizmoBase* FindEditGizmo() const;
    // The last elevation grip of the list; null if none.
    const ElevationGizmo* FindElevationGizmo() const;
    bool hasElevationGizmo() const override;
    // The edited feature's id when the edit gizmo is a feature edit gizmo, else
    // -1.
    int64_t GetEditGizmoFeatureID() const;
    // The features its edit gizmos edit: a dragged vertex snaps to others.
    std::set<ClassFeatureID> SnapExcluded() const override;
    bool gizmoUpdatesEnabled() const { return m_gizmoUpdatesEnabled; }
    // With edge labels on ("View/TEST_EdgeLabels"), their elevation range.
    void UpdateFeatureBBox(const BBox<3, float>& box);
    const std::vector<ClassFeatureID>& selectedIds() const { return m_selectedIds; }

    // --- Handlers and settings ---
    // One per class type while bound to a view; never null.
    EditToolHandler* getEditToolHandler(ClassType classType);
    const std::shared_ptr<MarkupFeaturizer>& Featurizer(const std::wstring& className);
    // The settings that govern the feature's class; null when none.
    const DrawToolSettings* GetDrawSettings(short classID, int64_t featureID) const;

    // --- Commits (boxes of the single-box forms are in the local edit frame) ---
    void CommitAndRegen(
        const QString& name, const RegionMap& regions, bool transform, bool synchronous, const ClassFeatureID& leader);
    void CommitAndRegen(
        const QString& name, const std::set<short>& classes, const BBox2d& box, const ClassFeatureID& leader);
    void CommitAndRegen(const QString& name, const std::set<short>& classes, const RegionMap& regions, bool synchronous,
        const ClassFeatureID& leader);
    void CommitAndRegen(const QString& name, short classID, int64_t featureID, const BBox2d& box);
    void CommitAndRegen(
        const QString& name, short classID, int64_t featureID, const RegionMap& regions, bool synchronous);
    // The terrain-overlay scaling gizmo's apply step: the overlay's placement
    // stored, one step "Rescale Terrain Overlay"; nothing when it is not stored.
    bool ApplyTerrainOverlayScale(const ClassFeatureID& overlay, const TerrainOverlayConfig& config);

    // --- Markups ---
    // The feature's geometry (local edit frame) and style; whether there is a
    // geometry.
    bool InitializeMarkup(MarkupInfo& markup, const ObjectInfo& feature);
    // Writes the edited geometry back and commits ("Edit feature", or
    // "Split feature" with a split geometry). A feature that is gone is
    // logged and nothing is written or committed.
    void UpdateMarkup(MarkupInfo& markup, const ObjectInfo& feature, const GeometryBuffer* split,
        const BBox2d& previous, BBox2d& out, std::set<short>& classes);
    // Stores the markup's instance spacing, makes its features again and
    // commits one step "Edit density". A markup that is gone, or a model
    // whose markups keep no spacing, writes nothing and takes no step.
    void SetMarkupSpacing(const ObjectInfo& markup, const std::wstring& className, double spacing);
    // The object's stored geometry; owned by the caller.
    static GeometryBuffer* GetGeometry(const SpatialObject& object);
    bool HasPointGeometry(const SpatialObject& object) const;

    // --- Moving, rotating, scaling ---
    void TransformFeatures(const std::vector<ObjectInfo>& objects, const Vec<3, float>& translation,
        const Vec<3, float>& rotation, const Vec<3, float>& pivot, const Vec<3, float>& scale,
        const float* fallbackHeight, const float* baseElevation);
    bool UsesModelInstance(const CityFeature& feature) const;
    bool UsesModelInstance(const ClassFeatureID& feature) const;
    bool ShouldRotateModelInstance(const CityFeature* feature, int geometryType) const;
    bool ShouldScaleModelInstance(const CityFeature* feature, int geometryType) const;
    bool ShouldUndrape(const SpatialObject* object) const;
    bool AllowDrape(const ClassFeatureID& feature) const;
    // Where the view ray through the pixel meets the vertical plane through
    // the local point (facing the camera, or with the given normal).
    void computeVertexPt(
        const Vec<3, float>& local, float x, float y, Vec<3, double>& result, const Vec<3, float>* normal) const;
    float ComputeVertexElevation(const Vec<3, float>& local, int x, int y, Vec<3, float>* result) const;

    // --- Context menu ---
    // The entry bits of the edit context menu for the current gizmos and
    // selection (0x80 stays off in this build).
    unsigned ContextMenuFlags(ClassFeatureID* feature = nullptr);
    // What the edit context menu asks of the tool.
    FeatureCombineEdit* getFeatureCombineEdit() override;
    // The edit context menu while a selected bridge or tunnel part's menu
    // request is answered: its answerer adds the part's entries to it. Null
    // at any other time.
    QMenu* contextMenuBeingFilled() const { return m_menuBeingFilled; }
    // `region` in model coordinates.
    void CommitAndRegen(const QString& name, const std::set<short>& changed, const BBox<2, double>& region) override;
    // Project sites from the plan areas of at most three selected features,
    // through the site-design core; one undo step "Extract Sites".
    void ExtractSiteFromAssets() override;
    // The member of a transportation unit selected as a part of its unit
    // leads it; one undo step "Make new leader feature.". Nothing outside a unit.
    void makeLeader() override;
    // What "Make Leader" would promote, as the last context menu left it.
    const ClassFeatureID& leaderCandidate() const { return m_leaderCandidate; }

    // --- Input ---
    // Whether the leader's re-selection after a commit waits for the
    // commit's tiles to be drawn.
    bool leaderReselectionHeld() const { return bool(m_heldLeader); }
    bool OnMouseButtonDown(QMouseEvent* event) override;
    bool OnMouseButtonDoubleClick(QMouseEvent* event) override;
    bool OnMousePosition(QMouseEvent* event) override;
    // The edit gizmo's own text, else the interaction context's description
    // of the point under the cursor with its coordinates, else the cursor's
    // coordinates.
    void UpdateStatusLine() override;
    bool OnMouseButtonUp(QMouseEvent* event) override;
    bool OnKeyDown(QKeyEvent* event) override;

public Q_SLOTS:
    void OnSelectionWillChange() override;
    void OnSelectionChanged() override;
    void onDocumentClosing(KvonDocument* doc);
    void OnFeaturesChanged();
    void OnFeatureChanged(int classID, int64_t featID);
    void OnUpdateGizmos();
    void OnDisableUpdateGizmos();
    void OnEditModeChanged(
        AppLayer::InteractionContext::eEditMode editModeNew, AppLayer::InteractionContext::eEditMode editModeOld);

protected:
    // Moves a design road (or any feature a constrained definition makes)
    // by its definition and makes its features again; the stored road
    // (invalid when it could not be moved) and, in `extent`, where it was
    // and is now (model coordinates).
    ClassFeatureID TransformConstraintBasedAsset(const ClassFeatureID& definition, const Vec<3, float>& translation,
                                                 RegionMap& regions, std::set<short>& classes, BBox2d& extent);
    void setView(IView* view) override;
    bool isNonGrippableUIHit(QMouseEvent* event) override;
    void ShowContextMenu(QMouseEvent* event) override;

private:
    void InitCoordinateSystems();
    void fireGizmosUpdated();
    void fireSelectionChanged();
    void fireAddedFeatureEditGizmoToTool();
    KvonDocument* document() const;
    void deleteGizmo(Gizmo* gizmo);
    void addBBOXGizmo();
    // The transition lengths of a single selected plain road or railway.
    void initTransitionLengthGizmo(const ClassFeatureID& feature);
    // A terrain overlay's scaling grip, in place of an earlier one.
    void initTerrainOverlayScaleGizmo(const ClassFeatureID& feature);
    std::unique_ptr<FeatureCombineEdit> m_combine; // made for each context menu
    ClassFeatureID m_leaderCandidate;
    // A part of a unit member selected on its own: its member becomes the
    // leader candidate, and "Make Leader" is offered unless it leads already.
    void updateFeaturePartEditMenu(const SelectionSet& selection, unsigned& flags);
    QMenu* m_menuBeingFilled = nullptr;
    void addEdgeLabels(const ObjectInfo& object, ClassType type);
    // The commit body of forms B to E: the checkpoint, then the change
    // signals on the document's thread between DisableUpdateGizmos and
    // UpdateGizmos. `classes` empty and `feature` valid: FeatureChanged.
    void startCommit(const QString& name, const std::set<short>& classes, const ClassFeatureID& feature,
        bool synchronous, const wchar_t* task = L"commit changed feature");
    void selectLeaderLater(KvonDocument* doc, const ClassFeatureID& leader, bool activeDocument);
    // The held re-selection made now (nothing when none is held).
    void runHeldLeader();
    bool hasLiveGizmos() const;
    BBox2d localBoxToModel(const BBox2d& box) const;
    // Asks once, on the next event-loop turn, for the gizmos of the bridge
    // or tunnel part that the latest rebuild chose.
    void requestStructureGizmosLater(const ClassFeatureID& part, ClassType type);

    const SettingsByClass* m_settingsByClass;
    bool m_gizmoUpdatesEnabled = true;
    // Commits started, the last one the gizmos were built after, and
    // whether the next UpdateGizmos signal is that commit's own: the rows
    // are written before a commit starts, so gizmos built since (for the
    // re-selected leader) already show them.
    uint64_t m_commitSerial = 0;
    uint64_t m_builtAfterCommit = 0;
    bool m_skipCommitRebuild = false;
    // Leader re-selections posted and not run yet: the selection change
    // they make builds the gizmos, so the commit's signal need not; one
    // that changes nothing builds them itself.
    int m_pendingLeaders = 0;
    bool m_skippedForLeader = false;
    // A re-selection held until the edit's tiles are drawn, and its poll.
    std::function<void()> m_heldLeader;
    QTimer* m_leaderWait = nullptr;
    static constexpr qint64 kLeaderWaitMs = 1000;
    // How long the view keeps the frame before an edit on the screen while
    // the edit's tiles come, so that one frame shows them together.
    static constexpr double kTileHoldSeconds = 0.25;
    std::shared_ptr<DesignGeometry::FeaturePropertyUiHandlerMgr> m_featurePropertyManager;
    std::shared_ptr<EditToolHandler> m_defaultHandler;
    std::map<ClassType, std::shared_ptr<EditToolHandler>> m_handlerCache;
    std::vector<ClassFeatureID> m_selectedIds;
    std::vector<signals::connection> m_contextConnections;
    std::vector<QMetaObject::Connection> m_documentConnections;
    QMetaObject::Connection m_closingConnection;
    bool m_gizmoPress = false;
    // The last cursor position over the view, for panning during a grip
    // drag and for the status line.
    QPointF m_cursor;
    Qt::MouseButtons m_cursorButtons = Qt::NoButton;
    Qt::KeyboardModifiers m_cursorModifiers = Qt::NoModifier;
    int m_statusUnit = 49; // the platform's "no unit"
    std::string m_statusUnitText;
    // The structure part whose gizmos are asked for on the next turn: a
    // commit signals each class it changed and then reselects, and each of
    // those rebuilds would otherwise ask for (and get) a fresh set.
    ClassFeatureID m_structureRequestPart;
    ClassType m_structureRequestType = ClassType_Unknown;
    bool m_structureRequestPosted = false;
    // The transition to select in the next transition-length gizmo; -1 none.
    int m_selectedTransition = -1;
};

} // namespace kvon
