#pragma once

// The 3-D view of one open document: binds the document (and so its model)
// to the view, keeps the view's highlighting manager in step with the
// document's selection and feature changes, the home view of the model, its
// sky, and the camera operations that need the model's extent (overview,
// bird's-eye view, fitting to an extent or to the selection, panning) and the
// coordinate under the cursor. The camera fits, the sky and the cursor
// read-out are helpers of their own (Framework/View/), kept with the view's
// state in KvonView::Private (KvonViewPrivate.h).
//
// World points of the view are those of its scene: the tile meshes are made
// in the model's own coordinates with z up, so the view's extents and camera
// positions are in those coordinates too.
//
// The view is what the document and its model see of it through
// KvonViewBinding, so that they need no widget header.
//
// Abstract: the application's concrete view supplies activateDefaultTool and
// replaces the plain defaults. Main thread only; the document's feature-change
// signals may come from a pool thread and are delivered here queued.

#include <Framework/DragDropEventHandlers.h>
#include <Framework/KvonViewBinding.h>
#include <Framework/Tools/I3DEventHandler.h>
#include <Framework/Widgets/BrivoView.h>

#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Vec.h>

#include <Oriv_Platform/Units/UnitTypes.h>
#include <QPoint>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QImage;

namespace kvon {

namespace api {
class HighlightingManager;
class Themings;
}

class BrivoCamera;
class CRSHelper;
class Database;
class HomeViewController;
class HUDBaseGizmo;
class ISavePanel;
class KvonDocument;
class KvonModel;
class SelectorManager;
class SpaceMouseDevice;
class SunAndSky;
class WatermarksUi;
class SunShadow;
struct ViewPoint;
struct VisOptions;

class KvonView : public BrivoView, public I3DEventHandler, public KvonViewBinding {
    Q_OBJECT

public:
    explicit KvonView(QWidget* parent = nullptr);
    ~KvonView() override;

    // A 3-D mouse's motion goes to the current tool; false without one.
    bool OnMove3D(const SpaceMouseEvent& event) override;
    // The 3-D mouse of this view; null when none was attached at start-up.
    SpaceMouseDevice* spaceMouseDevice() const;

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
    // Pauses the tile updates and the rendering, unregisters the canvas from
    // the model's tile caches, runs `function` (an exception is logged), then
    // loads the graphics again; rendering and updates resume on every path.
    void ExecuteWhilePaused(const std::function<void()>& function);
    virtual DragDropEventHandlers& dragDropEventHandlers();
    std::shared_ptr<api::HighlightingManager> getHighlightingManager() const override;
    // The feature themes this view draws; the same collection for the view's life.
    std::shared_ptr<api::Themings> getThemings() const;
    // Null before a document is bound.
    SelectorManager* getSelectorManager() const;
    // Makes a new coordinate helper: it reads the user system when made.
    virtual void onUserCsHasChanged();

    // --- Extents and camera positions ---
    // The model's extent (union of the feature extents of every class) at
    // height 0 as a box; `box` is left unchanged without a document or when
    // the model has no extent.
    virtual void cityExtentECEF(BBox3d& box) const;
    // The model's extent with the heights of its terrain (0 to 5 without
    // terrain); empty without a document or extent.
    virtual BBox3d getCityTerrainExtents();
    // An overview of the model's extent, set through the current navigation
    // tool; nothing when the extent is empty or no navigation tool is current.
    void ResetViewPoint() override;
    // A view at an angle from above that shows the whole terrain extent;
    // the default view point when the extent is empty.
    virtual ViewPoint getBirdsEyeView();
    // Sets the bird's-eye view through the current navigation tool; with an
    // empty extent ResetViewPoint instead.
    virtual void setBirdsEyeView();
    // Moves eye and target by one offset so that the target lands on the
    // point; direction and distance stay.
    virtual void PanToPoint(const Vec3d& point);
    // Moves the camera, keeping its direction, to where the box (longitude,
    // latitude, height) fills the view, as an animated camera move with
    // camera navigation (at once without); nothing for an empty box.
    virtual void ZoomToExtent(const BBox3d& box);
    // ZoomToExtent with the box of the selected features; nothing when
    // nothing is selected.
    virtual void ZoomToSelection();
    // Sets the view point through the current navigation tool, if any.
    void setViewPoint(const ViewPoint& viewPoint);
    // The canvas camera's view point (default without canvas).
    ViewPoint getCurrentView() const;
    virtual ViewPoint getCameraViewPoint() const;

    // The point under the cursor in the user's coordinate system, its height
    // in the display unit of lengths; false when the cursor is outside the
    // view, without a model, or over nothing.
    virtual bool lastCursorCoordinate(Vec3d& out);
    // The conversions between the view's scene and the model's systems; null
    // before a document is bound.
    std::shared_ptr<CRSHelper> crsHelper() const;
    // Fills the terrain height under the point's longitude and latitude into
    // its z; false without canvas or where there is no terrain.
    bool findElevationLLH(Vec3d& point) const;

    // --- Sky ---
    // A dynamic sky, a sky texture file of the model's user sky folder
    // (`user`) or of the default sky folder, or (empty name) no sky.
    virtual void SetSky(const QString& fileName, bool user, bool dynamic);
    // Shows the model's sky; a texture file that is gone removes the sky.
    void OnSkyHasChanged();
    // The model's sky texture as an absolute file path.
    QString getAbsoluteSkyPath() const;
    void activateDynamicSky(bool on);
    bool dynamicSkyActive() const;
    // The sky the view shows: the type (api::SkyType) and, for a texture,
    // its file.
    int skyType() const;
    QString skyTexturePath() const;
    // The picture drawn behind the scene for the dynamic sky, made for the
    // current camera and sun; null for other skies or without the sky
    // model's data.
    const QImage& skyImage() const;
    // The sun of the sun and sky settings; null before a document is bound.
    SunShadow* getSunParams() const;

    // --- Home view and persistent state ---
    // Saves the model's home view point, then the sun and sky settings;
    // nothing without a document.
    void saveState() override;
    // Reads the home view point from the model settings again; when it
    // changed, makes it the navigation home without moving the camera.
    void updateHomeCameraViewPoint() override;
    HomeViewController* homeViewController() const;
    // The view's sun and sky settings, made anew each time the view takes a
    // document; null while the view has never had one.
    SunAndSky* sunAndSky() const;
    // The model's watermarks over this view, made each time the view takes
    // a document; null without one.
    WatermarksUi* GetWatermarks() const;

    // --- Options and small state ---
    virtual VisOptions getVisOptions() const;
    virtual void setVisOptions(const VisOptions& options);
    // False without graphics context.
    virtual bool isLayerVisible(int64_t layer) const;
    // Draws `count` frames in a row at once and gives the seconds they
    // took: -1 as soon as they take longer than `limit`, 0 for no frame.
    virtual double getTimeToRenderFrames(int count, double limit) const;
    virtual bool linksEnabled() const;
    virtual void setLinksEnabled(bool enabled);
    virtual bool toolTipsEnabled() const;
    virtual void setToolTipsEnabled(bool enabled);
    virtual bool proximityEnabled() const;
    virtual void setProximityEnabled(bool enabled);
    bool getZoomToSelection() const;
    void setZoomToSelection(bool zoom);
    int defaultInteractionMode() const;
    virtual void setDefaultInteractionMode(int mode);
    virtual void SetStatusLine(const std::string& text);
    virtual std::string StatusLine() const;

    // Plain defaults that the concrete view replaces.
    virtual bool enableEditing(bool enable);
    virtual bool ShowProperties(bool show);
    virtual bool ShowRoadProfileView(bool show);
    virtual bool ShowRoadCurvePropertiesView(bool show);
    virtual bool ShowLogView(bool show);
    // The view's heads-up display; none in the base view (the movie layer
    // that hosts it is not available), so callers accept null.
    virtual HUDBaseGizmo* HUD();
    // The panel in which tools ask for a name to save under; none in the
    // base view, so callers accept null.
    virtual ISavePanel* GetISavePanel();
    virtual void activateDefaultTool() = 0;
    virtual void setStatusBarVisible(bool visible);

    // --- What the document and the model see of the view (KvonViewBinding) ---
    std::unique_ptr<TimelineViewAdapter> makeTimelineViewAdapter() override;
    // GetGC and canvas.
    BrivoGraphicsContext* graphicsContext() const override;
    ICanvas* renderCanvas() const override;

public Q_SLOTS:
    void onLayersChanged();
    void OnSelectionChanged();
    void OnSelectionWillChange();
    void OnFeaturesChanged(int classID);
    void OnFeatureChanged(int classID, int64_t featID);
    void OnSelectableClassIDsHaveChanged();
    void OnUndoCompleted();
    void OnRedoCompleted();

public:
    // The home view point when valid, otherwise the bird's-eye view; then
    // the navigation home becomes that view.
    virtual void setInitialView();

    // Releases what the view made for its document, then the base's part.
    void UnInitialize() override;

protected:
    void PostInitialize() override;
    // True while a storyboard of the document's timeline drives the camera.
    bool isAnimating() const override;
    // Lets the sun follow the camera and the dynamic sky the view, then
    // animates the view.
    void animate(double elapsed) override;
    QImage backgroundImage() const override;
    // The dynamic sky for the screenshot's camera; null for other skies.
    QImage screenShotBackground(const BrivoCamera& camera, int width, int height) const override;
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    class Private;

    // Drops selected features that no longer exist (after undo or redo).
    void ensureValidSelectionSet();
    // Hands the unit culture to the canvas's contour lines, when it has them.
    void applyContourUnitCulture(UnitCulture culture);

    std::unique_ptr<Private> d;
};

} // namespace kvon
