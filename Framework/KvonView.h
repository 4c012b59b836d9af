#pragma once

// The 3-D view of one open document: binds the document (and so its model)
// to the view, keeps the view's highlighting manager, the home view of the
// model and the camera operations that need the model's extent.
//
// Abstract: the application's concrete view supplies activateDefaultTool.
// Main thread only.

#include <Framework/DragDropEventHandlers.h>
#include <Framework/Widgets/BrivoView.h>

#include <Oriv_Platform/Math/BBox.h>

#include <memory>
#include <string>

namespace kvon {

namespace api {
class HighlightingManager;
}

class CRSHelper;
class Database;
class HomeViewController;
class HUDBaseGizmo;
class KvonDocument;
class KvonModel;
class SunAndSky;
struct ViewPoint;

class KvonView : public BrivoView {
    Q_OBJECT

public:
    explicit KvonView(QWidget* parent = nullptr);
    ~KvonView() override;

    KvonDocument* Document();
    const KvonDocument* Document() const;
    // The document's model; null without document.
    KvonModel* Model() const;
    // The model's database; null without document or model.
    Database* Db() const;

    // Binds the document (once per view): the same document again does
    // nothing, null detaches the current one, a second document is refused
    // with a debug message. The native window must exist.
    virtual void SetDocument(KvonDocument* doc);
    // Registers the canvas with the model's tile caches (after reading
    // "Generator/LOD") and asks for a repaint.
    virtual void LoadCityGraphics();
    virtual DragDropEventHandlers& dragDropEventHandlers();
    virtual std::shared_ptr<api::HighlightingManager> getHighlightingManager() const;
    // Makes a new coordinate helper: it reads the user system when made.
    virtual void onUserCsHasChanged();

    // The model's extent (union of the feature extents of every class) at
    // height 0 as a box; `box` is left unchanged without a document or when
    // the model has no extent.
    virtual void cityExtentECEF(BBox3d& box) const;
    // An overview of the model's extent, set through the current navigation
    // tool; nothing when the extent is empty or no navigation tool is current.
    virtual void ResetViewPoint();
    // Sets the view point through the current navigation tool, if any.
    void setViewPoint(const ViewPoint& viewPoint);
    // The canvas camera's view point (default without canvas).
    ViewPoint getCurrentView() const;

    // Saves the persistent state of the view (the model's home view point);
    // nothing without a document.
    void saveState();
    // Reads the home view point from the model settings again; when it
    // changed, makes it the navigation home without moving the camera.
    void updateHomeCameraViewPoint();
    // The home view point when valid, otherwise an overview of the model.
    void setInitialView();
    HomeViewController* homeViewController() const;
    // The view's sun and sky settings, made anew each time the view takes a
    // document; null while the view has never had one.
    SunAndSky* sunAndSky() const;

    virtual bool ShowRoadCurvePropertiesView(bool show);
    virtual bool ShowLogView(bool show);
    // The view's heads-up display; none in the base view.
    virtual HUDBaseGizmo* HUD();
    virtual void activateDefaultTool() = 0;

public Q_SLOTS:
    void OnUndoCompleted();
    void OnRedoCompleted();

protected:
    void PostInitialize() override;
    void UnInitialize() override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Drops selected features that no longer exist (after undo or redo).
    void ensureValidSelectionSet();

    KvonDocument* m_document = nullptr;
    DragDropEventHandlers m_dragDropEventHandlers;
    std::shared_ptr<api::HighlightingManager> m_highlightingManager;
    std::unique_ptr<HomeViewController> m_homeViewController;
    // The model's coordinate systems, for conversions of the view's points;
    // made when a document is bound and when the user system changes.
    std::shared_ptr<CRSHelper> m_crsHelper;
    std::unique_ptr<SunAndSky> m_sunAndSky;
};

} // namespace kvon
