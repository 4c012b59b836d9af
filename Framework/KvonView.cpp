/*
 * Ties a graphics view to at most one document at a time and passes sky, framing and cursor work
 * on to helpers kept in its private struct. PostInitialize prepares the canvas and text drawing;
 * SetDocument needs the created window, builds the per-document helpers, registers the tile cache
 * with the model and connects the document's signals. The selection and feature handlers tell one
 * highlighting manager what changed and then ask for a frame. Closing unregisters the tile cache
 * before the document is let go, because the model is reached through the document. Several
 * helpers exist only for part of the view's life, so their accessors can return null.
 */
#include "KvonView.h"
#include "KvonViewPrivate.h"

#include <Framework/Utils/OverrideCursor.h>
#include <Framework/DynamicSky/SunAndSky.h>
#include <Framework/DynamicSky/SunShadow.h>
#include <Framework/ExplorerDragDropEventHandler.h>
#include <Framework/HomeViewController.h>
#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/Policies/RoadHighlightPolicies.h>
#include <Framework/Model/WatermarksUi.h>
#include <Framework/SelectionSet.h>
#include <Framework/SelectorManager.h>
#include <Framework/Widgets/ModelExplorerTree/ModelExplorer.h>
#include <Framework/Widgets/ModelExplorerTree/ModelExplorerModel.h>
#include <Framework/Widgets/Theming/ThemingModel.h>
#include <Framework/SpaceMouseDevice/SpaceMouseDevice.h>
#include <Framework/Tools/NavToolBase.h>
#include <Framework/TimelineViewAdapter.h>
#include <Framework/Tools/ToolManager.h>
#include <Framework/Utils/CRSHelper.h>
#include <Framework/Utils/SettingUtil.h>

#include <Oriv_CoreAPI/HighlightingManager.h>
#include <Oriv_CoreAPI/Themings.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Generator/GeneratorSettings.h>
#include <Oriv_Generator/TileCacheUpdater.h>
#include <Oriv_Platform/Log.h>
#include <Framework/KvonApplication.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/ContourLinesConfig.h>
#include <Oriv_Platform/Units/UnitsManager.h>

#include <QPointer>
#include <QSettings>
#include <Oriv_Visualization/ViewPoint.h>
#include <Oriv_Visualization/VisOptions.h>

#include <QCloseEvent>
#include <QDebug>
#include <QImage>
#include <QMouseEvent>
#include <QTimer>

#include <exception>
#include <set>

namespace kvon {

namespace {

// Used at construction and again by UnInitialize, which swaps in a fresh manager instead of
// clearing the pointer: the signal handlers use it without a null check.
std::shared_ptr<api::HighlightingManager> kvonViewNewHighlightingManager()
{
    return std::make_shared<api::HighlightingManager>(nullptr, nullptr, nullptr);
}

// New or reloaded layers start visible: the model explorer's visibility and
// level of detail go to the graphics context again.
void kvonViewResyncVisualizationSettings()
{
    // With no explorer, or one that has no model yet, nothing is sent and the graphics context
    // keeps the visibility it has.
    ModelExplorer* explorer = ModelExplorer::Get();
    if (ModelExplorerModel* model = explorer ? explorer->model() : nullptr)
        model->resyncVisualizationSettings();
}

} // namespace

// The fits helper is handed the same ground object that SetDocument and animate drop, so framing
// and the ground plane work from one state.
KvonView::Private::Private(KvonView& view)
    : dragDropEventHandlers(&view)
    , highlightingManager(kvonViewNewHighlightingManager())
    , themings(std::make_shared<api::Themings>())
    , ground(view)
    , fits(view, ground)
    , sky(view)
    , cursor(view)
{
}

KvonView::KvonView(QWidget* parent)
    : BrivoView(parent)
    , d(std::make_unique<Private>(*this))
{
    // Qt delivers no drag or drop events to a widget that does not accept drops. The explorer's
    // handler is the first entry of the list that the four drag events below are passed to.
    setAcceptDrops(true);
    d->dragDropEventHandlers.append(std::make_shared<ExplorerDragDropEventHandler>());
}

KvonView::~KvonView()
{
    // Its gizmos leave the view while the view is whole.
    delete d->watermarks;
    d->watermarks = nullptr;
    // The device hands motion to this view: it goes while the view is whole.
    delete d->spaceMouseDevice;
    d->spaceMouseDevice = nullptr;
    // The manager is handed out as a shared pointer and can outlive the view, so it must not keep
    // pointing at the view's canvas.
    d->highlightingManager->setCanvas(nullptr);
    d->document = nullptr;
    d->sunAndSky.reset();
    d->homeViewController.reset();
    d->selectorManager.reset();
}

KvonDocument* KvonView::Document()
{
    return d->document;
}

const KvonDocument* KvonView::Document() const
{
    return d->document;
}

SpaceMouseDevice* KvonView::spaceMouseDevice() const
{
    return d->spaceMouseDevice;
}

std::shared_ptr<CRSHelper> KvonView::crsHelper() const
{
    return d->crsHelper;
}

WatermarksUi* KvonView::GetWatermarks() const
{
    return d->watermarks;
}

// Null whenever the view has no document. Db, LoadCityGraphics and closeEvent go through here, so
// they must run while the document is still set.
KvonModel* KvonView::Model() const
{
    return d->document ? d->document->Model() : nullptr;
}

Database* KvonView::Db() const
{
    KvonModel* model = Model();
    return model ? model->Db() : nullptr;
}

// Moves the view between two states, with and without a document. Going from document A to B takes
// two calls, first null and then B; a direct call with B is logged and leaves A in place. Setting
// the present document again does nothing.
void KvonView::SetDocument(KvonDocument* doc)
{
    // Qt sets this attribute once the native window exists. Before that every call is refused, a
    // null document included.
    if (!testAttribute(Qt::WA_WState_Created)) {
        KVON_LOG(Log::Error, "View window must be created before initializing document.");
        return;
    }
    if (doc == d->document)
        return;
    // The old document is certainly non-null here, since two null pointers would have returned at
    // the comparison above. The steps below rely on that when they use it unchecked.
    if (!doc) {
        d->ground.drop(true);
        delete d->watermarks;
        d->watermarks = nullptr;
        if (TimelineViewAdapter* adapter = d->document->GetTimelineViewAdapter())
            removeRenderCallback(adapter);
        // Counterpart of AttachView in the set-up path. The adapter has left the render callbacks
        // by now, and the document pointer is cleared last because the steps before it still read
        // it.
        d->document->DetachView();
        // The stored handles cut exactly the connections made for this document, lambdas included.
        // Left in place, they would run each handler twice if the same document were set again.
        for (const QMetaObject::Connection& c : d->documentConnections)
            disconnect(c);
        d->documentConnections.clear();
        d->document = nullptr;
        return;
    }
    if (d->document) {
        qDebug("Error: Document being set on a view that already has a document.");
        return;
    }

    // Set before anything else is built: Model, Document and LoadCityGraphics all read this
    // pointer, and with null the model lookup below would register no tile cache.
    d->document = doc;
    // Made for this document: it follows the document's file changes.
    d->sunAndSky = std::make_unique<SunAndSky>(this);
    d->selectorManager =
        std::make_shared<SelectorManager>(this, doc->HighlightingColor4B(KvonDocument::HighlightSelector));

    // The navigation tool takes the view again, now with a document.
    if (auto* nav = dynamic_cast<NavToolBase*>(CurrentTool())) {
        nav->detachView();
        nav->attachView(this);
    }

    OnSkyHasChanged();

    // Camera updates stay suspended until the view point has been reset and the home controller
    // made. A return added between this call and its counterpart would leave them suspended.
    SuspendKVONCameraUpdate(true);
    KvonModel* model = doc->Model();
    SetTooltipManager(model ? model->getToolTipProcessor() : nullptr);
    LoadCityGraphics();
    ResetViewPoint();
    // The reset destroys an earlier controller before the new one is constructed; assignment alone
    // would have both alive for a moment, since the new one is built first.
    d->homeViewController.reset();
    d->homeViewController = std::make_unique<HomeViewController>(this);
    SuspendKVONCameraUpdate(false);

    // Until this exists findElevationLLH answers false. UnInitialize drops it again.
    d->crsHelper = std::make_shared<CRSHelper>(this);
    delete d->watermarks;
    d->watermarks = new WatermarksUi(this);

    if (model)
        d->documentConnections.push_back(connect(model, &KvonModel::LayersChanged, this, &KvonView::onLayersChanged));
    // Selection signals run inside the emitting call. Feature changes also
    // come from the commit task on a pool thread: those reach the handlers
    // queued on this thread, in the order they were emitted.
    std::vector<QMetaObject::Connection>& connections = d->documentConnections;
    connections.push_back(
        connect(doc, &KvonDocument::SelectionChanged, this, &KvonView::OnSelectionChanged, Qt::DirectConnection));
    // Direct delivery matters here: the handler has to read the selection while it still holds the
    // old features. Delivered from the queue, it would find the new ones and the old highlights
    // would not be refreshed.
    connections.push_back(connect(doc, &KvonDocument::SelectionWillChange, this, &KvonView::OnSelectionWillChange,
                                  Qt::DirectConnection));
    connections.push_back(
        connect(doc, &KvonDocument::FeaturesChanged, this, &KvonView::OnFeaturesChanged, Qt::AutoConnection));
    connections.push_back(
        connect(doc, &KvonDocument::FeatureChanged, this, &KvonView::OnFeatureChanged, Qt::AutoConnection));
    connections.push_back(
        connect(doc, &KvonDocument::SelectableClassIDsHaveChanged, this, &KvonView::OnSelectableClassIDsHaveChanged));
    // A designed road's part selected on its own shows like a selection,
    // on the roads its definition draws.
    if (AppLayer::InteractionContext* interaction = doc->GetInteractionContext())
        connections.push_back(connect(interaction, &AppLayer::InteractionContext::componentRoadSubSelectionChanged,
                                      this, [this, interaction] {
                                          // Looked up when the signal arrives, not captured, so
                                          // the database passed on is the one of the document
                                          // shown at that moment, or null without a model.
                                          KvonModel* shown = Model();
                                          d->highlightingManager->setSubSelection(roadSubSelectionDrawnParts(
                                              shown ? shown->Db() : nullptr,
                                              interaction->getActiveRoadModelSubSelection()));
                                          Update();
                                      }));
    connections.push_back(connect(doc, &KvonDocument::UndoCompleted, this, &KvonView::OnUndoCompleted));
    connections.push_back(connect(doc, &KvonDocument::RedoCompleted, this, &KvonView::OnRedoCompleted));

    doc->AttachView(this);
    // The storyboard plays in this view's frames.
    if (TimelineViewAdapter* adapter = doc->GetTimelineViewAdapter())
        addRenderCallback(adapter);

    // Contour intervals and labels follow the application's unit culture.
    applyContourUnitCulture(UnitsManager::getUnitCulture());
    if (KvonApplication* app = KvonApplication::Instance())
        connections.push_back(connect(app, &KvonApplication::UnitCultureChanged, this,
                                      [this](UnitCulture culture) { applyContourUnitCulture(culture); }));

    // The signal connected above reports later changes only, so the selector's class mask is
    // filled once by hand from the selection as it stands.
    OnSelectableClassIDsHaveChanged();
}

// Reads the present contour configuration, adapts it to the unit culture and writes it back, so
// that settings not tied to units are kept. Without a graphics context or a stored configuration
// nothing is written.
void KvonView::applyContourUnitCulture(UnitCulture culture)
{
    BrivoGraphicsContext* gc = GetGC();
    ContourLinesConfig config;
    if (!gc || !gc->getRenderingEffectConfig(config))
        return;
    config.setUnitCultureAndIntervals(culture);
    gc->setRenderingEffect(config);
}

// Run when a document is set and again at the end of ExecuteWhilePaused, which has unregistered
// the tile cache. The order counts: detail level first, then the tile cache, then the themes that
// colour its tiles.
void KvonView::LoadCityGraphics()
{
    KvonModel* model = Model();
    if (!model)
        return;
    // The facade detail the user chose in the preferences, before any tile
    // is made for this view.
    KvonApplication* app = KvonApplication::Instance();
    // Without a stored choice the level is 1, while a stored text that is no number becomes 0
    // through toInt. Without user settings the generator keeps the level it has.
    if (QSettings* settings = app ? app->UserSettings() : nullptr)
        GeneratorSettings::SetGeneratorLOD(static_cast<FacadeLOD>(settings->value(QStringLiteral("Generator/LOD"), 1).toInt()));
    if (BrivoGraphicsContext* gc = GetGC())
        model->RegisterTileCache(gc);
    // The new tiles take the colours of the themes shown in this view.
    if (KvonDocument* doc = Document())
        if (ThemingModel* themes = doc->GetThemingModel(); themes && themes->view() == this)
            themes->updateVisualization(nullptr);
    Update();
}

// Runs work that must not meet the tile update thread, a drawing view or a registered tile cache.
// Updates stop first, then rendering, then the cache is unregistered; afterwards the cache is
// registered again before rendering and the update thread resume, in reverse order. With no
// function given, the call simply reloads the city graphics.
void KvonView::ExecuteWhilePaused(const std::function<void()>& function)
{
    TileCacheUpdater* updater = TileCacheUpdater::Instance();
    updater->pauseUpdateThread(true);
    BrivoGraphicsContext* gc = GetGC();
    if (gc)
        gc->pauseRendering();
    KvonModel* model = Model();
    if (model && gc)
        model->UnregisterTileCache(gc);
    // Exceptions are logged and go no further: one that escaped would skip the steps below and
    // leave both rendering and the update thread paused. The caller therefore does not learn that
    // the work failed.
    try {
        if (function)
            function();
    } catch (const std::exception& e) {
        KVON_LOG(Log::Error, "exception during paused rendering: " << e.what());
    } catch (...) {
        KVON_LOG(Log::Error, "exception during paused rendering");
    }
    LoadCityGraphics();
    // The caches were just registered anew, so the explorer's visibility settings are sent once
    // more before the first frame is drawn.
    kvonViewResyncVisualizationSettings();
    if (gc)
        gc->resumeRendering();
    updater->resumeUpdateThread();
}

DragDropEventHandlers& KvonView::dragDropEventHandlers()
{
    return d->dragDropEventHandlers;
}

std::shared_ptr<api::HighlightingManager> KvonView::getHighlightingManager() const
{
    return d->highlightingManager;
}

std::shared_ptr<api::Themings> KvonView::getThemings() const
{
    return d->themings;
}

SelectorManager* KvonView::getSelectorManager() const
{
    return d->selectorManager.get();
}

// Replaces the helper instead of changing it. Code that kept the shared pointer from crsHelper
// goes on with the old one, so it should be fetched anew after a change of coordinate system.
void KvonView::onUserCsHasChanged()
{
    d->crsHelper = std::make_shared<CRSHelper>(this);
}

// --- Extents and camera positions ---

void KvonView::cityExtentECEF(BBox3d& box) const
{
    d->fits.cityExtent(box);
}

BBox3d KvonView::getCityTerrainExtents()
{
    return d->fits.cityTerrainExtents();
}

void KvonView::ResetViewPoint()
{
    d->fits.resetViewPoint();
}

ViewPoint KvonView::getBirdsEyeView()
{
    return d->fits.birdsEyeView();
}

void KvonView::setBirdsEyeView()
{
    d->fits.setBirdsEyeView();
}

void KvonView::PanToPoint(const Vec3d& point)
{
    d->fits.panToPoint(point);
}

void KvonView::ZoomToExtent(const BBox3d& box)
{
    d->fits.zoomToExtent(box);
}

void KvonView::ZoomToSelection()
{
    d->fits.zoomToSelection();
}

// Works only while the current tool is a navigation tool; with another tool the request is dropped
// silently. That also holds for setInitialView, which comes through here for a valid home view.
void KvonView::setViewPoint(const ViewPoint& viewPoint)
{
    if (auto* nav = dynamic_cast<NavToolBase*>(CurrentTool()))
        nav->SetViewPoint(viewPoint);
}

ViewPoint KvonView::getCurrentView() const
{
    const BrivoGraphicsContext* gc = GetGC();
    return gc ? gc->viewPoint() : ViewPoint();
}

ViewPoint KvonView::getCameraViewPoint() const
{
    return getCurrentView();
}

bool KvonView::lastCursorCoordinate(Vec3d& out)
{
    return d->cursor.coordinate(out);
}

// Takes longitude and latitude in `point` and fills in its height. The position is converted to
// scene coordinates, the graphics context finds the height there, and only z is copied back. On
// failure `point` is left as it was.
bool KvonView::findElevationLLH(Vec3d& point) const
{
    const BrivoGraphicsContext* gc = GetGC();
    if (!gc || !d->crsHelper)
        return false;
    Vec3d scene;
    d->crsHelper->TransformLL2DB(point, scene);
    if (!gc->findElevationECEF(scene))
        return false;
    point.z = scene.z;
    return true;
}

// --- Sky ---

void KvonView::SetSky(const QString& fileName, bool user, bool dynamic)
{
    d->sky.setSky(fileName, user, dynamic);
}

void KvonView::OnSkyHasChanged()
{
    d->sky.onSkyHasChanged();
}

QString KvonView::getAbsoluteSkyPath() const
{
    return d->sky.absoluteSkyPath();
}

void KvonView::activateDynamicSky(bool on)
{
    d->sky.activateDynamicSky(on);
}

bool KvonView::dynamicSkyActive() const
{
    return d->sky.dynamicSkyActive();
}

int KvonView::skyType() const
{
    return d->sky.skyType();
}

QString KvonView::skyTexturePath() const
{
    return d->sky.skyTexturePath();
}

const QImage& KvonView::skyImage() const
{
    return d->sky.skyImage();
}

// Null until SetDocument has made the sun and sky, and again after UnInitialize; animate checks it
// on each frame for that reason.
SunShadow* KvonView::getSunParams() const
{
    return d->sunAndSky ? d->sunAndSky->sunShadow() : nullptr;
}

bool KvonView::isAnimating() const
{
    TimelineViewAdapter* adapter = d->document ? d->document->GetTimelineViewAdapter() : nullptr;
    return adapter && adapter->inAnimation();
}

void KvonView::animate(double elapsed)
{
    // Copied before the ground is dropped further down. An empty box stands for a plane not shown
    // around the origin and switches off the reframing below.
    const BBox2d plane = d->ground.shownAroundOrigin() ? d->ground.area() : BBox2d();
    if (d->ground.firstModelTiles() && !plane.isEmpty()) {
        // The model had nothing to frame and got its first data. Away from
        // the plane the user was shown, the plane goes under them, they are
        // framed, and Home goes there, as if the model had been opened with
        // them.
        BBox3d data;
        // Reframing happens only if the data misses the plane completely on x or y. With a plane
        // from -500 to 500 on both axes and data from x 2000 to 2400 and y 0 to 200, 2000 > 500
        // holds and the plane moves to (2200, 100). Data starting at x 400 overlaps and leaves the
        // camera alone.
        cityExtentECEF(data);
        if (data.isValid()
            && (data.max.x < plane.min.x || data.min.x > plane.max.x || data.max.y < plane.min.y
                || data.min.y > plane.max.y)) {
            d->ground.moveTo(Vec2d((data.min.x + data.max.x) / 2.0, (data.min.y + data.max.y) / 2.0));
            // Deferred to the event loop so the camera does not jump in the middle of this frame.
            // With the view as context object, the call is discarded if the view is destroyed
            // first.
            QTimer::singleShot(0, this, [this] { setInitialView(); });
        }
    }
    d->ground.drop(false);
    if (SunShadow* sun = getSunParams())
        sun->onViewPointChanged();
    d->sky.updateSkyImage();
    BrivoView::animate(elapsed);
}

QImage KvonView::backgroundImage() const
{
    return skyImage();
}

QImage KvonView::screenShotBackground(const BrivoCamera& camera, int width, int height) const
{
    return d->sky.screenShotBackground(camera, width, height);
}

// --- Home view and persistent state ---

void KvonView::saveState()
{
    // Has to run while the document is still set; once SetDocument has cleared it, neither the
    // home view nor the sun and sky settings are saved.
    if (!d->document)
        return;
    if (d->homeViewController)
        d->homeViewController->saveHomeViewPoint();
    if (d->sunAndSky)
        d->sunAndSky->save();
}

void KvonView::updateHomeCameraViewPoint()
{
    if (!d->homeViewController)
        return;
    // Compares the home before and after loading, so that an unchanged home costs no camera
    // movement.
    const ViewPoint previous = d->homeViewController->homeViewPoint();
    d->homeViewController->loadHomeViewPoint();
    if (d->homeViewController->homeViewPoint() == previous)
        return;
    // The new home becomes the navigation home; the camera stays where it is.
    const ViewPoint camera = getCurrentView();
    // Marking a new home goes through the camera: setInitialView moves it there and takes the
    // current position as home. The camera saved above is then put back.
    setInitialView();
    setViewPoint(camera);
}

// Goes to the stored home view if it is valid, else to the bird's eye view. The camera has to be
// moved first, because the last step takes whatever is current as the home.
void KvonView::setInitialView()
{
    if (!d->homeViewController)
        return;
    if (d->homeViewController->isHomeViewPointValid())
        setViewPoint(d->homeViewController->homeViewPoint());
    else
        setBirdsEyeView();
    d->homeViewController->setCurrentAsHome();
}

HomeViewController* KvonView::homeViewController() const
{
    return d->homeViewController.get();
}

SunAndSky* KvonView::sunAndSky() const
{
    return d->sunAndSky.get();
}

// --- Options and small state ---

VisOptions KvonView::getVisOptions() const
{
    const BrivoGraphicsContext* gc = GetGC();
    return gc ? gc->getVisOptions() : VisOptions();
}

void KvonView::setVisOptions(const VisOptions& options)
{
    if (BrivoGraphicsContext* gc = GetGC())
        gc->setVisOptions(options);
}

bool KvonView::isLayerVisible(int64_t layer) const
{
    const BrivoGraphicsContext* gc = GetGC();
    return gc && gc->isLayerVisible(layer);
}

// Returns the seconds spent on `count` frames, or -1 once the limit is passed. With 10 frames and
// a limit of 2.0, a third frame ending at 2.1 stops the loop with -1. The check follows each
// frame, so one slow frame can overrun the limit, and the last frame counts too.
double KvonView::getTimeToRenderFrames(int count, double limit) const
{
    if (count <= 0)
        return 0.0;
    // Frames drawn to be timed are drawn as the loop draws them, not slowed.
    auto* self = const_cast<KvonView*>(this);
    const double start = clockNow();
    for (int i = 0; i < count; ++i) {
        self->Render(clockNow(), false);
        if (clockNow() - start > limit)
            return -1.0;
    }
    return clockNow() - start;
}

bool KvonView::linksEnabled() const
{
    return d->linksEnabled;
}

// Like the simple setters after it, this only stores the value and asks for no frame; the change
// shows when the value is next read.
void KvonView::setLinksEnabled(bool enabled)
{
    d->linksEnabled = enabled;
}

bool KvonView::toolTipsEnabled() const
{
    return d->toolTipsEnabled;
}

void KvonView::setToolTipsEnabled(bool enabled)
{
    d->toolTipsEnabled = enabled;
}

bool KvonView::proximityEnabled() const
{
    return d->proximityEnabled;
}

void KvonView::setProximityEnabled(bool enabled)
{
    d->proximityEnabled = enabled;
}

bool KvonView::getZoomToSelection() const
{
    return d->zoomToSelection;
}

void KvonView::setZoomToSelection(bool zoom)
{
    d->zoomToSelection = zoom;
}

int KvonView::defaultInteractionMode() const
{
    return d->defaultInteractionMode;
}

void KvonView::setDefaultInteractionMode(int mode)
{
    d->defaultInteractionMode = mode;
}

void KvonView::SetStatusLine(const std::string& text)
{
    // Setting the same text again, as pointer moves often do, must not ask for another frame.
    if (text == d->statusLine)
        return;
    d->statusLine = text;
    // The status bar is drawn with the frame: a read-out that follows the
    // pointer over a still scene needs one.
    postUpdate();
}

std::string KvonView::StatusLine() const
{
    return d->statusLine;
}

bool KvonView::enableEditing(bool)
{
    return false;
}

// This class has no panels of its own, so requests to show one are answered with false, and the
// HUD and save panel accessors give null.
bool KvonView::ShowProperties(bool)
{
    return false;
}

bool KvonView::ShowRoadProfileView(bool)
{
    return false;
}

bool KvonView::ShowRoadCurvePropertiesView(bool)
{
    return false;
}

bool KvonView::ShowLogView(bool)
{
    return false;
}

HUDBaseGizmo* KvonView::HUD()
{
    return nullptr;
}

ISavePanel* KvonView::GetISavePanel()
{
    return nullptr;
}

void KvonView::setStatusBarVisible(bool) {}

// --- Highlights follow the document ---
// (Update, not update: a change of what the view shows asks for a frame,
// which the frame loop would otherwise skip as nothing it watches changed.)

void KvonView::onLayersChanged()
{
    // The refresh is not limited to one class, because a change of layers does not say which
    // features it touched.
    d->highlightingManager->featuresChanged(-1);
    kvonViewResyncVisualizationSettings();
    Update();
}

// First half of a selection change: notes which features are highlighted now, since the selection
// will have forgotten them by the time OnSelectionChanged runs. That handler consumes and clears
// the list.
void KvonView::OnSelectionWillChange()
{
    const std::shared_ptr<const SelectionSet> selection = d->document ? d->document->GetSelectionSet() : nullptr;
    if (!selection)
        return;
    const size_t limit = SelectorManager::MaxIndividualObjs;
    // At the limit the list is already long enough to make OnSelectionChanged refresh everything,
    // so collecting the custom highlights as well would be wasted work.
    if (selection->queryClassFeatureIDs(-1, d->pendingHighlights, limit) >= limit)
        return;
    if (d->selectorManager) {
        std::set<ClassFeatureID> custom;
        if (d->selectorManager->createCustomHighlightSet(selection, custom))
            d->pendingHighlights.insert(d->pendingHighlights.end(), custom.begin(), custom.end());
    }
}

// Second half of a selection change: refreshes the features that were highlighted before and those
// that are now. If the selection goes from A and B to B and C, A must lose its highlight and C
// gain one; B is in both lists and is reported twice.
void KvonView::OnSelectionChanged()
{
    const std::shared_ptr<const SelectionSet> selection = d->document ? d->document->GetSelectionSet() : nullptr;
    if (!selection) {
        d->pendingHighlights.clear();
        return;
    }
    // Cleared first, so that the custom set of the previous selection does not stay when the new
    // selection yields none.
    d->highlightingManager->setCustomSelectionSet(nullptr);
    std::set<ClassFeatureID> customIds;
    std::shared_ptr<api::SelectionSet> custom =
        d->selectorManager ? d->selectorManager->createCustomHighlightSet(selection, customIds) : nullptr;
    const size_t limit = SelectorManager::MaxIndividualObjs;
    std::vector<ClassFeatureID> listed;
    selection->queryClassFeatureIDs(-1, listed, limit);
    const std::set<ClassFeatureID> newIds(listed.begin(), listed.end());

    if (custom)
        d->highlightingManager->setCustomSelectionSet(custom);
    // Many single updates are replaced by one broad refresh. Were the limit 100, then 60 listed
    // plus 40 custom features would reach it, as would 100 old ones alone; 60 plus 39, with fewer
    // than 100 old ones, are still updated one by one.
    if (d->pendingHighlights.size() >= limit || newIds.size() + customIds.size() >= limit) {
        const OverrideCursor wait;
        d->highlightingManager->featuresChanged(-1);
    } else {
        for (const ClassFeatureID& id : d->pendingHighlights)
            d->highlightingManager->featureChanged(id.classID, id.featureID);
        for (const ClassFeatureID& id : newIds)
            d->highlightingManager->featureChanged(id.classID, id.featureID);
        for (const ClassFeatureID& id : customIds)
            d->highlightingManager->featureChanged(id.classID, id.featureID);
    }
    d->pendingHighlights.clear();
    Update();
}

void KvonView::OnFeaturesChanged(int classID)
{
    // The wait cursor lasts until the handler returns, when this object is destroyed.
    const OverrideCursor wait;
    d->highlightingManager->featuresChanged(static_cast<ClassID>(classID));
    Update();
}

void KvonView::OnFeatureChanged(int classID, int64_t featID)
{
    const OverrideCursor wait;
    d->highlightingManager->featureChanged(static_cast<ClassID>(classID), featID);
    Update();
}

void KvonView::OnSelectableClassIDsHaveChanged()
{
    const std::shared_ptr<const SelectionSet> selection = d->document ? d->document->GetSelectionSet() : nullptr;
    if (!selection || !d->selectorManager)
        return;
    // Built from scratch on each call, so a class that has stopped being selectable is missing
    // from the new mask.
    std::set<ClassID> classes;
    selection->getSelectableClassIDs([&classes](ClassID id) {
        classes.insert(id);
        return true;
    });
    d->selectorManager->setClassMask(classes);
}

void KvonView::OnUndoCompleted()
{
    ensureValidSelectionSet();
}

void KvonView::OnRedoCompleted()
{
    ensureValidSelectionSet();
}

// Undo and redo can remove rows that are still selected. Each selected feature is looked up in its
// table and only those found are kept: of five with two gone, the other three replace the
// selection; with all five gone it is cleared.
void KvonView::ensureValidSelectionSet()
{
    if (!d->document)
        return;
    const std::shared_ptr<SelectionSet> selection = d->document->GetSelectionSet();
    const Database* db = Db();
    if (!selection || !db)
        return;
    std::vector<ClassFeatureID> selected;
    selection->queryClassFeatureIDs(-1, selected);
    std::vector<ClassFeatureID> kept;
    for (const ClassFeatureID& id : selected) {
        DatabaseTable table(db, id.classID);
        if (table.isValid() && table.queryID(id.featureID))
            kept.push_back(id);
    }
    // Equal sizes mean nothing was lost, since the kept list is a filtered copy of the selected
    // one. Returning here avoids a needless selection change, and also covers an empty selection.
    if (kept.size() == selected.size())
        return;
    if (kept.empty())
        selection->clear();
    else
        selection->combineFeatures(api::SelectionSet::Replace, kept);
}

// --- Life cycle and events ---

void KvonView::PostInitialize()
{
    BrivoView::PostInitialize();
    // The user's stored visualisation settings (preset, back faces, colour depth).
    SettingUtil::ApplyViewSettings(GetGC());
    d->highlightingManager->setCanvas(canvas());
    if (BrivoGraphicsContext* gc = GetGC()) {
        // The graphics context keeps this callback and may call it after the view is gone. The
        // guarded pointer then reads null and the baker returns an empty image instead of reaching
        // into a destroyed view.
        QPointer<KvonView> self(this);
        gc->setDynamicSkyBaker([self](int width, int height) {
            return self ? self->d->sky.dynamicSkyDome(width, height) : QImage();
        });
    }
    // Without a 3-D mouse (no spacenav daemon or no device) the view simply
    // has none; isDevicePresent logs that once.
    if (!d->spaceMouseDevice && SpaceMouseDevice::isDevicePresent())
        d->spaceMouseDevice = new SpaceMouseDevice(this, this);
    // In-canvas texts are drawn in the shipped styles; the contour settings
    // change them one at a time.
    d->textRenderer = std::make_shared<QtTextRenderer>();
    if (BrivoGraphicsContext* gc = GetGC())
        gc->setTextRenderer(d->textRenderer);
    if (KvonApplication* app = KvonApplication::Instance())
        d->textRenderer->setResourceDataPath(app->GetResourceDataPath().toStdWString());
    // The style file is given by name only, so the resource data path is set before it is loaded.
    d->textRenderer->loadStyleDefinition(L"incanvas-styles-default.json");
}

bool KvonView::OnMove3D(const SpaceMouseEvent& event)
{
    // False means that the motion was not used, either because there is no current tool or because
    // the tool declined it.
    Tool* tool = CurrentTool();
    return tool && tool->OnMove3D(event);
}

// Takes the helpers down before the base class takes down the graphics they were made for. The
// device is deleted and its pointer cleared, so a later PostInitialize can make a new one.
void KvonView::UnInitialize()
{
    d->crsHelper.reset();
    delete d->spaceMouseDevice;
    d->spaceMouseDevice = nullptr;
    d->highlightingManager = kvonViewNewHighlightingManager();
    d->sunAndSky.reset();
    d->homeViewController.reset();
    BrivoView::UnInitialize();
}

// The tile cache is unregistered and the interface state saved while the document is still set;
// SetDocument(nullptr) then detaches it, after which Model gives null. The base class gets the
// event last.
void KvonView::closeEvent(QCloseEvent* event)
{
    if (d->document) {
        KvonModel* model = Model();
        if (BrivoGraphicsContext* gc = GetGC(); model && gc)
            model->UnregisterTileCache(gc);
        if (TimelineViewAdapter* adapter = d->document->GetTimelineViewAdapter())
            removeRenderCallback(adapter);
        d->document->SaveUIState();
    }
    SetDocument(nullptr);
    BrivoView::closeEvent(event);
}

void KvonView::mouseMoveEvent(QMouseEvent* event)
{
    // The cursor helper learns the new position before the base class handles the move, so code
    // run from there does not work with the previous one.
    d->cursor.cursorMoved(event->pos());
    BrivoView::mouseMoveEvent(event);
}

void KvonView::enterEvent(QEvent* event)
{
    // Tracking runs only while the pointer is over the view; leaveEvent ends what starts here.
    // Without a document set so far there is no selector manager to start.
    if (d->selectorManager)
        d->selectorManager->startMouseTracking();
    BrivoView::enterEvent(event);
}

void KvonView::leaveEvent(QEvent* event)
{
    d->cursor.cursorLeft();
    if (d->selectorManager)
        d->selectorManager->endMouseTracking();
    BrivoView::leaveEvent(event);
}

void KvonView::dragEnterEvent(QDragEnterEvent* event)
{
    // Drag events go to the handler list alone and are not passed to the base class, so a drag no
    // handler takes gets no other treatment here.
    d->dragDropEventHandlers.dragEnterEvent(event);
}

void KvonView::dragMoveEvent(QDragMoveEvent* event)
{
    d->dragDropEventHandlers.dragMoveEvent(event);
}

void KvonView::dragLeaveEvent(QDragLeaveEvent* event)
{
    d->dragDropEventHandlers.dragLeaveEvent(event);
}

void KvonView::dropEvent(QDropEvent* event)
{
    d->dragDropEventHandlers.dropEvent(event);
}

// --- What the document and the model see of the view ---

KvonViewBinding* KvonViewBinding::Of(KvonView* view)
{
    // An implicit conversion to the base class, so a null view gives a null binding. Callers need
    // no more than a forward declaration of the view.
    return view;
}

std::unique_ptr<TimelineViewAdapter> KvonView::makeTimelineViewAdapter()
{
    // The caller owns the adapter, which is built on this view. SetDocument adds the document's
    // adapter to the render callbacks and takes it out again before detaching.
    return std::make_unique<TimelineViewAdapter>(this);
}

BrivoGraphicsContext* KvonView::graphicsContext() const
{
    return GetGC();
}

ICanvas* KvonView::renderCanvas() const
{
    return canvas();
}

} // namespace kvon
