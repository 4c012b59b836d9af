#pragma once

// Base of the tools that work on the components of a component road. The
// tool owns one controller of the roads application, forwards input and
// document events to it and serves it as its view, document and
// application. Every component-road tool is one-shot: it leaves the tool
// stack when it finishes or is cancelled and then deletes itself.

#include <Framework/Tools/DrawTools/DesignGeometry/IComponentRangeGrip.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Framework/Tools/DrawTools/IStationTracker.h>

#include <Oriv_RoadsApp/ComponentModel/IApp.h>
#include <Oriv_RoadsApp/ComponentModel/IDoc.h>
#include <Oriv_RoadsApp/ComponentModel/IView.h>
#include <Oriv_Platform/Math/Mat.h>

#include <Oriv_FeatureUpdater/UpdateManager.h>

#include <signals.h>

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QKeyEvent;
class QMouseEvent;

namespace kvon {

class KvonDocument;

class ComponentRoadPreviewGraphicsGizmo;
class ComponentRoadRangeGrip;
class Label2D;
class StationTrackerGizmo;

namespace ComponentModel {
class ComponentRoadModel;
class RoadSubSelectionController;
struct HitInfo;
} // namespace ComponentModel

namespace DesignGeometry {
class AnnoEditingController;
}

class ComponentRoadSubSelectionTool : public DrawToolBase,
                                      public ComponentModel::IView,
                                      public ComponentModel::IDoc,
                                      public ComponentModel::IApp {
    Q_OBJECT

public:
    // What a range grip carries: the controller's grip id and its name.
    struct RangeGripItem {
        int id = 0;
        std::wstring name;
    };

    ComponentRoadSubSelectionTool(bool highlight, QObject* parent, bool oneShot);
    ~ComponentRoadSubSelectionTool() override;

    void attachView(kvon::IView* view) override;
    void detachView() override;
    void becameActive() override;
    // Suspended, the tool's gizmos are hidden; resumed, shown again.
    void setSuspended(bool suspended) override;
    // The component tools keep the view's own cursor: on only gives back an
    // override cursor the tool may still hold.
    void updateCursor(bool on) override;
    // Keeps the in-place label editor over its label.
    void animate(double elapsed) override;
    bool isOneShot() override { return m_oneShot; }
    void cleanupOneShotAfterToolPopped() override;
    void SetDrawStyle(const wchar_t* style) override;
    // The controller's style (the content browser's choice).
    std::wstring controllerDrawStyle();

    // The controller's style: the content browser's choice.
    std::wstring DrawStyle() const override;

    bool OnKeyDown(QKeyEvent* event) override;
    // Notes whether the model has an extent: an empty model takes no clicks.
    bool OnMouseButtonDown(QMouseEvent* event) override;
    // A double click is taken at the release that follows it.
    bool OnMouseButtonDoubleClick(QMouseEvent* event) override;
    // A release without a drag that hits the view is a click: the left
    // button runs onLeftClick, the right one onRightClick.
    bool OnMouseButtonUp(QMouseEvent* event) override;
    // The pointer over the road, no button held, goes to the controller.
    bool OnMousePosition(QMouseEvent* event) override;
    void OnViewCursorEnter() override;
    void OnViewCursorLeave() override;

    // The tool's name in usage records and undo texts.
    virtual std::wstring toolName() const = 0;
    // Input, each with the view's hit (alive only during the call) and
    // whether it lies on the component road.
    virtual bool onLeftClick(QMouseEvent* event, ComponentModel::HitInfo* hit, bool roadHit);
    virtual bool onRightClick(QMouseEvent* event, ComponentModel::HitInfo* hit, bool roadHit);
    virtual bool onEnterKey(QKeyEvent* event, ComponentModel::HitInfo* hit, bool roadHit);
    virtual bool onSelectSubSelection(QMouseEvent* event, ComponentModel::HitInfo* hit, bool roadHit);
    virtual bool onDoubleClick(QMouseEvent* event);
    virtual bool onDeleteKey() { return false; }
    virtual bool onEscapeKey();
    // Labels of this tool are edited in place (while the component-road
    // toggle 1 is on).
    virtual bool usesAnnotationEditing() const { return false; }
    DesignGeometry::AnnoEditingController* annotationEditing() const { return m_annoEditing.get(); }
    // The view's hit at the pixel (scene, else the ground plane) and whether
    // the controller finds it on the road; false when nothing was hit.
    virtual bool hitTestRoadModel(int x, int y, Vec3d& hit, const Vec3d& second, ObjectInfo& object,
                                  bool& roadHit);

    // The controller, made on first use; null (logged) when none can be made.
    ComponentModel::RoadSubSelectionController* getController();
    bool highlight() const { return m_highlight; }

    // IView, IDoc, IApp.
    void showTip(TipKind kind, const std::wstring& text) override;
    void showPersistentTip(const std::wstring& text, TipKind kind) override;
    void showTimedTip(const std::wstring& text, TipKind kind, int durationMs) override;
    void hideTip() override;
    void loadToolColours(ToolColours& colours) override;
    void beginPreviewUpdate() override;
    void endPreviewUpdate() override;
    void setPreviewTriangles(const std::wstring& key, const std::vector<Vec3f>& points, const Color& color,
                             double verticalOffset) override;
    void setPreviewCylinder(const std::wstring& key, const Vec3f& centre, const Vec3f& direction, const Vec2f& size,
                            const Color& color, double verticalOffset) override;
    void removePreviewShape(const std::wstring& key) override;
    void showPreviewShape(const std::wstring& key) override;
    void hidePreviewShape(const std::wstring& key) override;
    // The preview gizmo is made once; the controller draws into it afresh.
    bool initializeGizmos() override;
    // Every gizmo of the tool is done; the preview's shapes are dropped.
    bool releaseGizmos() override;
    bool roadPointAt(double station, double offset, Vec3d& local) const override;
    bool roadLocationAtPoint(const Vec3d& world, double& station, double& offset) const override;
    void showStationLabel(const Vec3d& local, double station) override;
    void hideStationLabel() override;
    uint64_t previewOption(const std::wstring& name, uint64_t defaultValue) override;
    std::wstring previewOptionText(const std::wstring& name, const std::wstring& defaultValue) override;
    bool componentModelSetting(const std::wstring& name, bool defaultValue) const override;
    std::wstring messageText(const std::wstring& key, const std::vector<std::wstring>& arguments) const override;
    std::wstring formatStation(double station) const override;
    bool sectionExtent(const std::wstring& styleId, double& left, double& right) const override;
    int addAnnotation(AnnotationRequest request) override;
    bool updateAnnotation(int id, AnnotationRequest request) override;
    bool removeAnnotation(int id) override;
    bool currentCamera(Vec3d& eye, Vec3d& target, Vec3d& up) const override;
    void setCamera(const Vec3d& eye, const Vec3d& target, const Vec3d& up) override;
    void zoomToOverview(const BBox3d& local) override;
    void flyToLocation(const Vec3d& eye, const Vec3d& target, const Vec3d& up) override;
    void zoomToExtent(const BBox3d& world) override;
    BBox2d startRoadModelUpdate() override;
    bool commitRoadModelUpdates(const ChangedAreas& areas) override;
    bool commitRoadModelUpdatesForClasses(std::set<short>& changedClasses) override;
    void generateModel(const ChangedAreas& areas) override;
    int previewUpdateDepth() const { return m_previewDepth; }
    // The live preview gizmo; null when there is none.
    ComponentRoadPreviewGraphicsGizmo* findPreviewGizmo() const;
    Database* database() const override;
    int64_t activeRoadDefinition() const override;
    bool undoCheckpoint(const std::wstring& text, int undoType) override;
    void signalFeaturesChanged(short classID) override;
    UndoCheckpointTask makeUndoCheckpointTask(const std::set<short>& changedClasses, const std::wstring& text,
                                              int undoType, std::function<void()> onFailed) override;
    bool streetStyleZones(std::vector<StreetStyleZone>& zones) const override;
    bool assemblyReferences(const std::wstring& styleId, Dom& references) const override;
    std::wstring roadAssemblyStyle() const override;
    bool saveAssemblyStyle(const std::wstring& styleId, const Dom& references) override;
    bool styleExists(const std::wstring& styleId) const override;

    // The active component road's components as a tool reads them; false
    // without one.
    static bool readActiveRoad(ComponentModel::ComponentRoadModel& model);

    // One usage way point after a successful edit: the tool's usage name,
    // the edit's detail, the road's class and the operation "Edit".
    void reportUsage(const std::wstring& name, const std::wstring& detail) const;

    // The tool's work is done or given up: the stack pops it.
    void finishAction();
    void cancelAction();

public Q_SLOTS:
    virtual void onUndoCompleted();
    virtual void onRedoCompleted();
    virtual void onSubSelectionChanged();
    virtual void update();
    virtual void onExitTool();
    // A closing document takes the design-geometry UI managers with it.
    void onDocumentClosing(kvon::KvonDocument* pDoc);
    // Texts over the view are made again in the new units.
    void onUserUnitChanged();

protected:
    virtual std::unique_ptr<ComponentModel::RoadSubSelectionController> createController();
    virtual ComponentRoadPreviewGraphicsGizmo* createPreviewGizmo();
    void setHighlight(bool on) { m_highlight = on; }
    // The station and offset (positive to the right) on the active road
    // under the pointer; false off the road.
    bool roadLocationAt(QMouseEvent* event, double& station, double& offset);
    // The release that ends a double click runs onDoubleClick instead of a
    // click: true when it was that release.
    bool takeDoubleClick(QMouseEvent* event);
    // An edit tool's click: another part of the road becomes the one the
    // context names (the stack, the highlight and this tool follow it); a
    // click that selects none of the road's parts ends the tool.
    bool followClickedPart(bool selected, const ComponentModel::HitInfo* hit);
    // A range grip moving along `path`, made at the station, appended to the
    // tool's gizmos and shown; null off the road.
    ComponentRoadRangeGrip* makeRangeGrip(IComponentRangeGrip* path, int id, const wchar_t* name, double station,
                                          IComponentRangeGrip::MTBOptions options);
    static int rangeGripId(void* item);
    // The range grips' path is the road's centreline: the location at a
    // station, and the station nearest to a point (local coordinates).
    bool centrelineLocation(double station, double sideOffset, IComponentRangeGrip::PathLocationData& location) const;
    bool nearestRoadStation(const Vec3d& local, double& station) const;
    // What the tools' range grips answer from the controller's grip stations.
    bool rangeGripLocation(void* item, double station, double sideOffset,
                           IComponentRangeGrip::PathLocationData& location);
    bool snapRangeGrip(IComponentRangeGrip& path, void* item, IComponentRangeGrip::PathLocationData& location);
    bool trackRangeGrip(void* item, const IComponentRangeGrip::PathLocationData& location);
    bool rangeGripStationForLength(IComponentRangeGrip& path, void* item, double length,
                                   IComponentRangeGrip::PathLocationData& location);
    bool rangeGripTargets(void* item, std::vector<std::pair<std::wstring, double>>& targets);
    // The edit tools' grips: a drag stops at the end of the grip's range
    // (the controller's corrected station); a typed station outside it is
    // refused.
    bool editGripNearPoint(void* item, const Vec3d& local, IComponentRangeGrip::PathLocationData& location);
    bool editGripAtStation(void* item, double station, double sideOffset,
                           IComponentRangeGrip::PathLocationData& location);
    // Runs `call` on a later pass of the event loop (after the grip's own
    // event handling), never once this tool is gone.
    void callLater(std::function<void()> call);
    // The tool's live station tracker; made for `tracker` with `item` when
    // it has none.
    StationTrackerGizmo* findOrMakeTracker(IStationTracker* tracker, std::shared_ptr<IStationTracker::ItemData> item,
                                           bool withToolBar);
    // A station tracker on the active road: the line it spans across the
    // road, and its frame at the road station nearest a local plan point.
    static void trackerExtents(Vec3f& first, Vec3f& second);
    bool trackerTransformAtPoint(const Vec2d& point, Mat4f& transform, double& station, Vec3f scale,
                                 Vec3f offset) const;
    // The station and offset of a hit on the active road; false off it.
    bool hitLocation(const ComponentModel::HitInfo* hit, double& station, double& offset) const;
    // Builds the hit record of a view hit at the pixel and runs `call` with
    // it; false (nothing run) when the view hit nothing.
    bool withHitRecord(int x, int y, Qt::KeyboardModifiers modifiers,
                       const std::function<void(ComponentModel::HitInfo*, bool)>& call);
    // Draws the areas again once a step has closed over their rows.
    static void redrawCommitted(KvonDocument* doc, ChangedAreas areas);
    static KvonDocument* activeDocument();
    static Database* activeDatabase();
    static int64_t activeDefinitionRow();
    static std::wstring definitionAssemblyStyle();
    static bool styleAssembly(const std::wstring& styleId, Dom& references);

private:
    // Ends the kept update through the update manager: its areas join
    // `areas`, its classes `classes`; false without a kept update.
    bool commitKeptUpdate(ChangedAreas& areas, std::set<short>* classes);
    // The shape change is drawn now unless a preview bracket is open.
    void previewChanged(ComponentRoadPreviewGraphicsGizmo* gizmo);

    std::unique_ptr<ComponentModel::RoadSubSelectionController> m_controller;
    std::unique_ptr<DesignGeometry::AnnoEditingController> m_annoEditing;
    std::optional<LogicLayer::UpdateManager::StartStateInfo> m_updateStart;
    // What the last commit drew again: drawn again when its step fails.
    ChangedAreas m_lastCommitAreas;
    // Owned by the view widget, which may go first.
    QPointer<Label2D> m_stationLabel;
    int m_previewDepth = 0;
    bool m_doubleClickPending = false;
    bool m_extentValid = false;
    // Whether the bottom-screen tip up now is one this tool keeps up.
    bool m_hintShown = false;
    // Where Return looks: the pointer's last position.
    Vec<2, float> m_pointer;
    std::unique_ptr<ComponentModel::HitInfo> m_lastHit;
    bool m_oneShot;
    bool m_highlight;
    bool m_finished = false;
    bool m_highlightRegistered = false;
    QMetaObject::Connection m_undoConnection;
    QMetaObject::Connection m_redoConnection;
    QMetaObject::Connection m_closingConnection;
    QMetaObject::Connection m_unitsConnection;
    signals::connections m_contextConnections;
};

} // namespace kvon
