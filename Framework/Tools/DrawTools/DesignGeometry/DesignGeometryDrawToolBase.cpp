/*
 * Turns mouse and key input in a view into a drawn line or area feature, or continues a line that
 * already exists. Each position is hit-tested against the terrain, moved into the local edit
 * frame, usually snapped, and handed to a controller that holds the geometry being drawn. Before
 * the first click, hovering looks for a line end to continue and highlights it with a second
 * controller of its own; the click then starts from that feature or from bare ground. Finishing
 * commits the geometry, refreshes junctions, redraws the touched regions and selects the result.
 * One UI manager exists at a time, shared by highlighting and drawing, and it needs both the
 * controller from setup and the property configurator from becameActive.
 */
#include "DesignGeometryDrawToolBase.h"

#include "DesignGeometryDrawContextMenu.h"
#include "DesignGeometryGround.h"
#include "DesignGeometryScreenScale.h"
#include "DesignGeometryNewFeatureStep.h"
#include "MarkupGizmoBindingHandler.h"

#include <Framework/FeatureOps/RoadTopologyRefresh.h>
#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerMgr.h>
#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerMgrHolder.h>
#include <Framework/FeaturePropertySystem/SelectionInfo.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/SelectionSet.h>
#include <Framework/Services/DrawToolSettings.h>
#include <Framework/Tools/DrawTools/PlaygroundGenerator.h>

#include <Oriv_CoreAPI/UserNotificationDispatcher.h>
#include <Oriv_Data/Database.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryCreationFeaturePropertyProvider.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DesignGeometryStateConfigurator.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_DesignGeometryCore/FeaturePropertyConfigurator.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_FeatureUpdater/UpdateManager.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/IQuantitiesServices.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/TimingTool.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>
#include <Oriv_Visualization/ICamera.h>
#include <Oriv_Visualization/ICanvas.h>

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>

#include <cmath>
#include <limits>

namespace kvon {

namespace {

// Tests for equality, not for a set bit: Control gives true, while Control+Shift gives false and
// so still snaps.
bool dgdtbControlOnly(Qt::KeyboardModifiers modifiers)
{
    return modifiers == Qt::ControlModifier;
}

} // namespace

DesignGeometryDrawToolBase::DesignGeometryDrawToolBase(QObject* parent)
    : DrawToolBase(parent)
{
}

DesignGeometryDrawToolBase::DesignGeometryDrawToolBase(std::shared_ptr<DrawToolSettings> settings, QObject* parent)
    : DrawToolBase(std::move(settings), parent)
{
    setObjectName(QStringLiteral("DesignGeometryDrawTool.%1")
                      .arg(Settings() ? QString::fromStdWString(Settings()->toolName()) : QString(), 0,
                           QLatin1Char(' ')));
}

DesignGeometryDrawToolBase::~DesignGeometryDrawToolBase()
{
    signals::disconnect_all(m_controllerConnections);
    // The holder is a singleton that outlives this tool, so the manager has to be unregistered
    // here and not merely released.
    adoptUiManager(nullptr);
}

// ---------------------------------------------------------------- lifecycle

void DesignGeometryDrawToolBase::setup()
{
    signals::disconnect_all(m_controllerConnections);
    const bool area = Settings() && Settings()->geometryType() == GeometryBuffer::GeometryType(3);
    // Every setup starts with a fresh, empty controller. The old connections are cut first, so
    // calling setup twice in a row does not leave onActionChanged attached twice.
    m_controller = std::make_shared<DesignGeometry::DrawToolController>(
        createFeaturizer(), area ? DesignGeometry::GeometryKind::Area : DesignGeometry::GeometryKind::Line);
    m_controller->setConfigurator(createConfigurator());
    // createFeaturizer returns null when there is no view or database, so the controller may have
    // no featurizer.
    if (m_controller->featurizer())
        m_controller->featurizer()->setGroundElevation(DesignGeometryGround::Of(this));
    // The lambda holds a bare this, which is why setup, teardown and the destructor all disconnect
    // m_controllerConnections.
    m_controllerConnections += m_controller->actionChanged.connect([this] { onActionChanged(); });
}

void DesignGeometryDrawToolBase::teardown()
{
    UserNotificationDispatcher& notifications = UserNotificationDispatcher::Instance();
    // Iterates over its own copy of the list, so hiding a notification cannot disturb the loop.
    const std::vector<UserNotification> shown = notifications.shown();
    for (const UserNotification& notification : shown)
        notifications.hideNotification(notification);
    signals::disconnect_all(m_controllerConnections);
    // The UI manager goes before the controllers, because its property provider was built on one
    // of them.
    adoptUiManager(nullptr);
    m_customBindingHandlers.reset();
    m_controller.reset();
    m_highlightController.reset();
    // Hover and drawing state is cleared along with the controllers; a leftover highlight would
    // make the next first click try to continue the old feature.
    m_highlighted = ObjectInfo();
    m_prepend = false;
    m_forbidden = false;
    m_geometryPoints.clear();
}

// Suspending discards a drawing in progress, since teardown drops the controller. Resuming runs
// setup and begins with nothing drawn.
void DesignGeometryDrawToolBase::setSuspended(bool suspended)
{
    updateCursor(!suspended);
    if (const auto quantities = DynamicServiceManager::getService<ModelCore::IQuantitiesServices>())
        quantities->setSuspended(suspended);
    if (suspended)
        teardown();
    else
        setup();
    DrawToolBase::setSuspended(suspended);
}

void DesignGeometryDrawToolBase::becameActive()
{
    if (const std::shared_ptr<SelectionSet> selection = GetSelectionSet())
        selection->clear(-1);
    DrawToolBase::becameActive();
    // Made here and not in setup, so it survives the teardown and setup pair that finishDraw runs
    // between two features. Without it initializeUiManager gives up.
    m_featurePropertyConfigurator = createFeaturePropertyConfigurator();
}

bool DesignGeometryDrawToolBase::isDrawingStarted() const
{
    return m_controller && m_controller->firstPointClicked();
}

// Only records the request. OnMouseButtonUp acts on it once ShowContextMenu has returned, so a
// request made while the menu is open does not destroy the UI manager in the middle of its own
// call.
void DesignGeometryDrawToolBase::markFinished()
{
    m_finishMarked = true;
}

void DesignGeometryDrawToolBase::SetDrawStyle(const wchar_t* style)
{
    if (m_drawStyleEditable && Settings())
        DrawToolBase::SetDrawStyle(style);
}

// Qt keeps override cursors on a stack, so this pops at most one entry, and only when it disagrees
// with m_forbidden. For example, with m_forbidden false and the forbidden cursor showing, it is
// popped and the base class picks the cursor; with m_forbidden true and no override left, the
// forbidden cursor is pushed and the base class is skipped.
void DesignGeometryDrawToolBase::updateCursor(bool active)
{
    if (active) {
        if (const QCursor* current = QApplication::overrideCursor();
            current && (current->shape() == Qt::ForbiddenCursor) != m_forbidden)
            QApplication::restoreOverrideCursor();
        if (!QApplication::overrideCursor() && m_forbidden) {
            QApplication::setOverrideCursor(QCursor(Qt::ForbiddenCursor));
            return;
        }
    }
    DrawToolBase::updateCursor(active);
}

std::wstring DesignGeometryDrawToolBase::getConfigFilePath() const
{
    return ConfigFilePath();
}

void DesignGeometryDrawToolBase::animate(double elapsed)
{
    KvonView* view = View();
    if (view)
        updateCursor(view->underMouse() && !view->IsMouseOverCanvasGizmo() && !isMouseOverStack());
    // Drawing toward the view's edge pans the view; the drawn point
    // follows the ground now under the cursor.
    if (view && isDrawingStarted() && m_mouseInView && !isMouseOverStack()
        && autoPanTowards(QPointF(m_lastMouse.x, m_lastMouse.y), elapsed)) {
        Vec3d world;
        // The pointer has not moved on screen, so no mouse event will arrive for the new ground
        // position. For the same reason the modifier keys are polled from the system and not taken
        // from an event.
        if (HitTestTerrain(m_lastMouse.x, m_lastMouse.y, world))
            handleMousePosition(world, QGuiApplication::queryKeyboardModifiers());
    }
    DrawToolBase::animate(elapsed);
    if (m_uiManager) {
        // Refreshed after the base class has animated, and on each call, so the UI manager follows
        // camera changes even while the mouse rests.
        const double time = TimingTool::s_time.load();
        DesignGeometryUI::ViewChangeInfo change = getViewInfo(m_lastMouse.x, m_lastMouse.y, time);
        m_uiManager->onGizmoUpdate(m_lastMouse.x, m_lastMouse.y, time, change);
    }
}

bool DesignGeometryDrawToolBase::isMouseOverStack() const
{
    // Our floating input fields and panels are widgets of their own over the
    // view: the pointer is over them when the widget under it is not the view.
    KvonView* view = View();
    if (!view)
        return false;
    const QWidget* under = QApplication::widgetAt(QCursor::pos());
    // A widget counts only if it lives in another top-level window. The view, its children and its
    // ancestors are excluded, and so is a panel docked in the same window; with no widget of this
    // application under the pointer the answer is false.
    return under && under != view && !view->isAncestorOf(under) && under->window() != view->window();
}

// ---------------------------------------------------------------- input

bool DesignGeometryDrawToolBase::shouldHandleKeyDown() const
{
    KvonView* view = View();
    if (view && view->hasFocus())
        return true;
    const QWidget* active = QApplication::activeWindow();
    // While a floating input field is the active window the view has no focus, yet Enter and
    // Escape must still reach the tool. The class is matched by name through Qt's meta-object, so
    // renaming that class would break this without a compile error.
    return active && active->inherits("kvon::InputWidgetQWidget");
}

bool DesignGeometryDrawToolBase::OnKeyDown(QKeyEvent* event)
{
    if (!event || !shouldHandleKeyDown())
        return false;
    switch (event->key()) {
    case Qt::Key_Escape:
        cancelDraw();
        return true;
    // Qt reports the main key as Return and the keypad key as Enter; both finish the drawing.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        finishDraw();
        return true;
    default:
        return DrawToolBase::OnKeyDown(event);
    }
}

// Qt sends press, release, double-click, release. The first release has already added the point,
// so this only sets a flag, and the second release finishes the drawing without adding a second
// point at the same place.
bool DesignGeometryDrawToolBase::OnMouseButtonDoubleClick(QMouseEvent*)
{
    m_doubleClickPending = true;
    return true;
}

bool DesignGeometryDrawToolBase::OnMousePosition(QMouseEvent* event)
{
    const bool answer = DrawToolBase::OnMousePosition(event);
    if (!event)
        return answer;
    // Kept in view pixels for animate, which needs the last position between mouse events.
    m_lastMouse = Vec<2, float>(float(event->pos().x()), float(event->pos().y()));
    m_mouseInView = true;
    Vec3d world;
    if (HitTestTerrain(m_lastMouse.x, m_lastMouse.y, world))
        handleMousePosition(world, event->modifiers());
    return answer;
}

// A release counts as a click only if the mouse did not move since the press and no gizmo took
// that press, so dragging the view or a grip adds no point.
bool DesignGeometryDrawToolBase::OnMouseButtonUp(QMouseEvent* event)
{
    if (m_doubleClickPending) {
        m_doubleClickPending = false;
        // While drawing is forbidden the double-click is used up without committing, and the
        // drawing stays open.
        if (!m_forbidden)
            finishDraw();
    } else if (event && !mouseMoved() && !gizmoTookPress()) {
        if (event->button() == Qt::LeftButton) {
            Vec3d world;
            if (HitTestTerrain(float(event->pos().x()), float(event->pos().y()), world))
                handleLeftMouseButtonUp(world, event->modifiers());
        } else if (event->button() == Qt::RightButton) {
            ShowContextMenu(event);
            if (m_finishMarked)
                onEndDraw();
        }
    }
    // Must come after the tests above, which read the press state that this clears.
    resetPressState();
    return Tool::OnMouseButtonUp(event);
}

void DesignGeometryDrawToolBase::OnViewCursorEnter()
{
    DrawToolBase::OnViewCursorEnter();
    updateCursor(true);
}

void DesignGeometryDrawToolBase::OnViewCursorLeave()
{
    // Stops the automatic panning in animate. The next mouse move in the view sets it again, not
    // the enter event.
    m_mouseInView = false;
    updateCursor(false);
    DrawToolBase::OnViewCursorLeave();
}

void DesignGeometryDrawToolBase::ShowContextMenu(QMouseEvent* event)
{
    if (!m_uiManager || !event)
        return;
    SelectionInfo selection;
    m_uiManager->showContextMenu(selection, ConvertToKvonMouseEvent(event));
}

// Returns local edit coordinates, which the controller expects for every point after the first.
// The first point goes to initializeController in world coordinates, because the local frame is
// only placed there.
Vec3d DesignGeometryDrawToolBase::drawPoint(const Vec3d& worldPoint, Qt::KeyboardModifiers modifiers)
{
    // Control alone places the point as it is; with another key it snaps.
    const Vec3d local = world2LocalEditCS_D(worldPoint);
    return dgdtbControlOnly(modifiers) ? local : trySnapping(local);
}

void DesignGeometryDrawToolBase::handleLeftMouseButtonUp(const Vec3d& worldPoint, Qt::KeyboardModifiers modifiers)
{
    if (!m_controller)
        return;
    if (m_controller->firstPointClicked()) {
        m_controller->addPoint(drawPoint(worldPoint, modifiers));
        return;
    }
    // The started signal goes out before the controller receives its first point, so listeners
    // still see isDrawingStarted as false.
    startDraw();
    initializeController(worldPoint);
}

void DesignGeometryDrawToolBase::handleMousePosition(const Vec3d& worldPoint, Qt::KeyboardModifiers modifiers)
{
    if (!m_controller)
        return;
    if (m_controller->firstPointClicked()) {
        m_controller->previewPoint(drawPoint(worldPoint, modifiers));
        return;
    }
    // Until something is drawn the local edit frame follows the mouse.
    if (!hasHighlightedFeature())
        initCoordinateSystem(worldPoint);
    // Converted only after the frame may have moved; a local point computed earlier would belong
    // to the old frame. While a feature is highlighted the frame stays on that feature's reference
    // point.
    const Vec3d local = world2LocalEditCS_D(worldPoint);
    ObjectInfo info;
    // With Control alone the search is skipped, so a new line can be started right beside an
    // existing end.
    if (dgdtbControlOnly(modifiers) || !canPointBeAddedTo(local, info)) {
        m_prepend = false;
        unhighlightFeature();
    } else if (!info.valid() || info != m_highlighted) {
        highlightFeature(info);
    }
}

void DesignGeometryDrawToolBase::onEndDraw()
{
    if (isDrawingStarted())
        finishDraw();
    else
        cancelDraw();
    m_finishMarked = false;
}

void DesignGeometryDrawToolBase::onUndo()
{
    if (m_controller)
        m_controller->undo();
}

// ---------------------------------------------------------------- drawing

void DesignGeometryDrawToolBase::startDraw()
{
    Q_EMIT actionStarted(this);
}

// Only announces the cancellation; the controller and the points drawn so far are left as they are
// here.
void DesignGeometryDrawToolBase::cancelDraw()
{
    Q_EMIT actionCanceled(this);
}

void DesignGeometryDrawToolBase::finishDraw()
{
    if (m_controller) {
        // An area has to be closed before it is committed; for lines this is skipped.
        if (forceGeometryClosed())
            m_controller->closeGeometry();
        std::set<short> classes;
        BBox2d box;
        // Inside the model's update: progress shows and drawing pauses while
        // a model that generates as it goes takes the new feature.
        ClassFeatureID id;
        // The lambda writes id by reference, so the code below relies on it having run by the time
        // updateWithProgress returns.
        if (KvonModel* model = Model())
            model->updateWithProgress([&] { id = m_controller->commitDesignGeometry(); });
        else
            id = m_controller->commitDesignGeometry();
        if (id.isValid()) {
            classes.insert(short(id.classID));
            // The local edit frame sits on the geometry's reference point, so
            // the drawn vertices are local points.
            for (const DesignGeom::HVertex& v :
                 m_controller->designGeometry()->getConstraintManager()->horizontal().vertices())
                box.extend(v.point);
            // A new road meets the roads it crosses in junctions, made in
            // the same undo step; the roads they cut back are drawn again.
            std::map<short, std::vector<BBox2d>> junctions;
            if (KvonView* view = View(); view && view->Db()) {
                // Asked for a single class, so the first box of the first entry is the region of
                // the new feature. An empty result is replaced by a default box.
                const std::map<short, std::vector<BBox2d>> drawn =
                    DesignGeometryNewFeatureStep::regions(localEditCS(), box, {id.classID});
                // Has to run before CommitNew and commitAndRegen, as both are handed the classes
                // and junction boxes gathered here.
                RoadTopologyRefresh::Run(view->Db(), {id}, drawn.empty() ? BBox2d() : drawn.begin()->second.front(),
                                         classes, junctions);
                // The handlers hear of the new road; its drainage follows as a step of its own.
                if (const auto road = ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IRoadModel>(
                        ModelCore::CacheManager::GenerateContext(view->Db()),
                        ConstraintUtils::getConstrainedDefIDFromRoadID(view->Db(), id)))
                    LogicLayer::UpdateManager::CommitNew(road, &junctions, &classes);
            }
            // Comes last among the model changes, so one pass covers the new feature as well as
            // the roads changed by its junctions.
            commitAndRegen(classes, box, junctions);
            updateSelection(ObjectInfo(id.classID, id.featureID));
            logWendleData();
        } else if (m_controller->isValid() && m_controller->featurizer()
                   && !m_controller->featurizer()->lastError().empty()) {
            // A drawn feature the model refused must not vanish unexplained.
            QMessageBox::warning(QApplication::activeWindow(), tr("Draw"),
                                 tr("The drawn feature could not be stored: %1.")
                                     .arg(QString::fromStdWString(m_controller->featurizer()->lastError())));
        }
    }
    // Sent in every case, also when nothing was stored or there is no controller, so listeners
    // can't take it as proof of a new feature.
    Q_EMIT actionFinished(this);
    // A tool for repeated use gets a fresh controller, so the next click starts another feature. A
    // one-shot tool keeps its finished state.
    if (!isOneShot()) {
        teardown();
        setup();
    }
}

// The box is in the local edit frame and is converted by way of localEditCS. The boxes in more are
// appended unchanged, so they must already be in the coordinates that regions returns. Without a
// document nothing is posted or redrawn.
void DesignGeometryDrawToolBase::commitAndRegen(const std::set<short>& classes, const BBox2d& localBox,
                                                const std::map<short, std::vector<BBox2d>>& more)
{
    KvonView* view = View();
    KvonDocument* document = view ? view->Document() : nullptr;
    if (!document)
        return;
    const std::set<ClassID> touched(classes.begin(), classes.end());
    DesignGeometryNewFeatureStep::post(document, view->Db(), touched);
    std::map<short, std::vector<BBox2d>> regions =
        DesignGeometryNewFeatureStep::regions(localEditCS(), localBox, touched);
    // Adds to the boxes of a class and never replaces them: if class 5 has one box and more brings
    // two for 5 and one for 7, the result has three for 5 and one for 7.
    for (const auto& [classID, boxes] : more)
        regions[classID].insert(regions[classID].end(), boxes.begin(), boxes.end());
    if (!regions.empty())
        RegenRegions(&regions);
}

void DesignGeometryDrawToolBase::updateSelection(const ObjectInfo& info)
{
    if (const std::shared_ptr<SelectionSet> selection = GetSelectionSet())
        selection->combineFeature(SelectionSet::Replace, info.classID(), info.featureID());
}

// Places the local edit frame with a box of zero size at the point. The point itself comes back
// unchanged, and without a database the frame stays where it was.
Vec3d DesignGeometryDrawToolBase::initCoordinateSystem(const Vec3d& worldPoint)
{
    KvonView* view = View();
    if (!view || !view->Db())
        return worldPoint;
    // The scene is drawn in the model's coordinates.
    InitCoordinateSystems(BBox2d(Vec2d(worldPoint.x, worldPoint.y), Vec2d(worldPoint.x, worldPoint.y)));
    return worldPoint;
}

void DesignGeometryDrawToolBase::initializeController(const Vec3d& worldPoint)
{
    // NaN marks a direction that is not given. It passes through the normalisation in the other
    // overload as NaN, so the controller can still tell it from a real direction.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    initializeController(DesignGeometry::PointData{worldPoint, Vec3d(nan, nan, nan)});
}

void DesignGeometryDrawToolBase::initializeController(const DesignGeometry::PointData& data)
{
    if (!m_controller)
        return;
    if (hasHighlightedFeature()) {
        // Copied first because unhighlightFeature clears m_highlighted. That call also drops the
        // highlight's UI manager, which lets onActionChanged build a new one for the drawing
        // controller.
        const ClassFeatureID id = m_highlighted.classFeatureID();
        unhighlightFeature();
        // Only now is it known which end the drawing continues: a featurizer
        // made for it loads the feature (prepend tells derived tools which).
        if (std::unique_ptr<DesignGeometryFeaturizerBase> featurizer = createFeaturizer()) {
            featurizer->setGroundElevation(DesignGeometryGround::Of(this));
            m_controller->setFeaturizer(std::move(featurizer));
        }
        // Loads the existing feature into the drawing controller. The clicked position is not used
        // on this path, so the click picks up the line and the next one adds a point.
        if (m_controller->initialize(id)) {
            onActionChanged();
            Q_EMIT drawingInitialized();
        }
        return;
    }
    DesignGeometry::PointData first = data;
    first.point = initCoordinateSystem(data.point);
    // Scales the plan direction to length 1 and drops its height: (3, 4, 2) has h = 5 and becomes
    // (0.6, 0.8, 0). A zero direction divides 0 by 0 and so ends up as NaN, the same as no
    // direction.
    const double h = std::hypot(data.direction.x, data.direction.y);
    first.direction = Vec3d(data.direction.x / h, data.direction.y / h, 0.0);
    const KvonView* view = View();
    const ClassID classId = view && view->Db() && Settings() ? view->Db()->GetClassID(Settings()->className()) : 0;
    // The controller reports no action change for a new geometry; the UI
    // manager comes with it all the same.
    if (m_controller->initialize(first, short(classId), Settings() ? Settings()->defaultProps() : Dom())) {
        onActionChanged();
        Q_EMIT drawingInitialized();
    }
}

// Looks for an existing line of the drawn class whose end or start lies near the point. Both found
// and m_prepend are written only on success, so the caller has to reset m_prepend after a miss.
// Areas have no open end and are turned down at once.
bool DesignGeometryDrawToolBase::canPointBeAddedTo(const Vec3d& localPoint, ObjectInfo& found)
{
    const DrawToolSettings* settings = Settings().get();
    const KvonView* view = View();
    Database* database = view ? view->Db() : nullptr;
    if (!settings || !database || forceGeometryClosed() || (Settings()->geometryType() == GeometryBuffer::GeometryType(3)))
        return false;
    const ClassID classId = database->GetClassID(settings->className());
    // Twenty pixels turned into model units and held between 4 and 60. At 2 pixels per unit the
    // reach is 10; at 10 it would be 2 and is raised to 4; at 0.1 it would be 200 and is cut to
    // 60.
    double distance = 20.0 / computePixelsInOneMeter(localPoint);
    // Written as a negated comparison so that NaN also ends up as 4. A scale of zero gives
    // infinity, which the upper limit brings down to 60.
    if (!(distance >= 4.0))
        distance = 4.0;
    distance = std::min(distance, 60.0);
    // The search rules go into a copy, so the tool's own snapping settings stay as they are for
    // trySnapping.
    DrawToolSettings copy(*settings);
    std::vector<DrawToolSettings::Snapping> rules;
    // The end of a line first, then its start as well.
    for (const int type : {16, 32}) {
        DrawToolSettings::Snapping rule;
        rule.type = type;
        rule.distance = distance;
        rule.targetClass = settings->className();
        rules.push_back(rule);
        copy.setSnappings(rules);
        ClassFeatureID feature;
        Vec3d snapped;
        SnapGeom(localPoint, copy, feature, snapped, false);
        if (!feature.isValid() || feature.classID != classId)
            continue;
        // A throwaway featurizer that only tests whether the feature can be loaded as design
        // geometry; m_controller is not touched by the search.
        DesignGeometryFeaturizerBase probe(database);
        if (!probe.initializeDesignGeometry(feature))
            continue; // not a design feature
        found = ObjectInfo(feature.classID, feature.featureID);
        // A hit in the first pass (type 16, the end) gives false and one in the second pass (type
        // 32, the start) gives true.
        m_prepend = type == 32;
        return true;
    }
    return false;
}

void DesignGeometryDrawToolBase::highlightFeature(const ObjectInfo& info)
{
    unhighlightFeature();
    // A controller of its own shows the hovered feature, so m_controller stays empty until the
    // user really clicks.
    auto controller = std::make_shared<DesignGeometry::DrawToolController>(createFeaturizer());
    if (!controller->featurizer() || !controller->initialize(info.classFeatureID()))
        return;
    const Vec3d reference = controller->designGeometry()->getReferencePoint();
    InitCoordinateSystems(BBox2d(Vec2d(reference.x, reference.y), Vec2d(reference.x, reference.y)));
    const auto provider = createFeaturePropertyProvider(controller);
    if (!provider)
        return;
    // Set only once the controller and provider exist. After an earlier return nothing counts as
    // highlighted, and the next mouse move places the local frame afresh.
    m_highlighted = info;
    m_highlightController = controller;
    adoptUiManager(std::make_shared<DesignGeometry::FeaturePropertyUiHandlerMgr>(
        this, provider, m_featurePropertyConfigurator, nullptr, nullptr, nullptr, getUiStyleConfigureOverrides()));
}

// Drops whichever UI manager is current, so it must not be called once drawing is under way;
// handleMousePosition returns before reaching it in that case.
void DesignGeometryDrawToolBase::unhighlightFeature()
{
    m_highlighted = ObjectInfo();
    adoptUiManager(nullptr);
    m_highlightController.reset();
}

Vec3d DesignGeometryDrawToolBase::trySnapping(const Vec3d& localPoint)
{
    if (!Settings())
        return localPoint;
    // SnapGeom works on a buffer in place, so the point is wrapped in a buffer of one and read
    // back afterwards.
    GeometryBuffer buffer(1, GeometryBuffer::Dim_XYZ, false);
    buffer.SetGeometryType(GeometryBuffer::GT_Point);
    buffer.AddPoint(true, localPoint);
    SnapGeom(buffer, 0, *Settings());
    return buffer.GetPoint(0);
}

// ---------------------------------------------------------------- UI manager

void DesignGeometryDrawToolBase::onActionChanged()
{
    if (!m_uiManager) {
        initializeUiManager();
    } else {
        // The old handlers are popped before the member is overwritten, because the manager needs
        // that same set to remove them.
        m_uiManager->popCustomBindingHandlers(m_customBindingHandlers);
        m_customBindingHandlers = createCustomBindingHandlers();
        m_uiManager->pushCustomBindingHandlers(m_customBindingHandlers, false);
    }
    // Plan positions kept for the screen scale, which is computed on every animation step; heights
    // are set to 0.
    m_geometryPoints.clear();
    if (const auto geometry = m_controller ? m_controller->designGeometry() : nullptr)
        for (const DesignGeom::HVertex& v : geometry->getConstraintManager()->horizontal().vertices())
            m_geometryPoints.emplace_back(v.point.x, v.point.y, 0.0);
}

// If any part is missing the tool is left without a UI manager, and so without a context menu. The
// next action change tries again, because m_uiManager is still null.
void DesignGeometryDrawToolBase::initializeUiManager()
{
    adoptUiManager(nullptr);
    if (!m_controller || !m_featurePropertyConfigurator)
        return;
    const auto provider = createFeaturePropertyProvider();
    if (!provider)
        return;
    m_customBindingHandlers = createCustomBindingHandlers();
    if (!m_customBindingHandlers)
        return;
    const auto menu = createContextMenuHandler();
    if (!menu)
        return;
    adoptUiManager(std::make_shared<DesignGeometry::FeaturePropertyUiHandlerMgr>(
        this, provider, m_featurePropertyConfigurator, m_customBindingHandlers, menu, nullptr,
        getUiStyleConfigureOverrides()));
}

// The one place where m_uiManager changes, which keeps the holder's registration in step with it.
// Passing null only unregisters, and null on null does nothing, so callers need not check first.
void DesignGeometryDrawToolBase::adoptUiManager(std::shared_ptr<DesignGeometry::FeaturePropertyUiHandlerMgr> manager)
{
    if (m_uiManager == manager)
        return;
    if (m_uiManager)
        FeaturePropertyUiHandlerMgrHolder::Instance().unregUIManager(m_uiManager.get());
    m_uiManager = std::move(manager);
    if (m_uiManager)
        FeaturePropertyUiHandlerMgrHolder::Instance().regUIManager(m_uiManager);
}

// ---------------------------------------------------------------- factories

std::unique_ptr<DesignGeometry::IDesignGeometryStateConfigurator> DesignGeometryDrawToolBase::createConfigurator() const
{
    return std::make_unique<DesignGeometry::DesignGeometryStateConfigurator>();
}

std::unique_ptr<DesignGeometryFeaturizerBase> DesignGeometryDrawToolBase::createFeaturizer() const
{
    KvonView* view = View();
    Database* database = view ? view->Db() : nullptr;
    return database ? std::make_unique<DesignGeometryFeaturizerBase>(database) : nullptr;
}

std::shared_ptr<DesignGeometry::IFeaturePropertyProvider> DesignGeometryDrawToolBase::createFeaturePropertyProvider(
    const std::shared_ptr<DesignGeometry::DrawToolController>& controller) const
{
    // The controller has no geometry to offer before a first point or feature is loaded, so there
    // is no provider until then.
    if (!controller || !controller->designGeometry())
        return nullptr;
    return std::make_shared<DesignGeometry::DesignGeometryCreationFeaturePropertyProvider>(controller);
}

std::shared_ptr<DesignGeometry::IFeaturePropertyProvider> DesignGeometryDrawToolBase::createFeaturePropertyProvider() const
{
    return createFeaturePropertyProvider(m_controller);
}

std::shared_ptr<DesignGeometry::FeaturePropertyConfigurator>
DesignGeometryDrawToolBase::createFeaturePropertyConfigurator() const
{
    return std::make_shared<DesignGeometry::FeaturePropertyConfigurator>();
}

std::shared_ptr<DesignGeometryDrawContextMenu> DesignGeometryDrawToolBase::createContextMenuHandler()
{
    return m_controller ? std::make_shared<DesignGeometryDrawContextMenu>(this) : nullptr;
}

std::shared_ptr<DesignGeometryDrawToolBase::CustomBindingHandlers>
DesignGeometryDrawToolBase::createCustomBindingHandlers() const
{
    std::shared_ptr<CustomBindingHandlers> out;
    // With the section switched off the result is null, not an empty map, and initializeUiManager
    // takes that as a reason to create no manager.
    if (m_featurePropertyConfigurator && m_featurePropertyConfigurator->isSectionOn("_markupDataPoints")) {
        out = std::make_shared<CustomBindingHandlers>();
        (*out)["_markupDataPoints"].push_back(
            std::make_shared<DesignGeometry::MarkupGizmoBindingHandler>(0.0, true, Color(), 1.4, false, std::wstring()));
    }
    return out;
}

std::shared_ptr<std::map<std::string, Dom>> DesignGeometryDrawToolBase::getUiStyleConfigureOverrides() const
{
    // A new map on each call, so no two managers share one.
    auto out = std::make_shared<std::map<std::string, Dom>>();
    (*out)["VisibleRange"] = Dom(std::string());
    (*out)["_viewDirection"] = Dom(std::string("All"));
    return out;
}

bool DesignGeometryDrawToolBase::forceGeometryClosed() const
{
    // Needs a live controller too, so after teardown this is false even for an area tool.
    return m_controller && Settings() && Settings()->geometryType() == GeometryBuffer::GeometryType(3);
}

// ---------------------------------------------------------------- view record

DesignGeometryUI::ViewChangeInfo DesignGeometryDrawToolBase::getViewInfo(float x, float y, double time)
{
    DesignGeometryUI::ViewChangeInfo info;
    info.planView = isPlanView();
    info.planViewChanged = info.planView != m_lastPlanView;
    const float scale = currentScreenScale();
    // Relative change since the last scale. With no last scale, 0.11 is used so that it passes the
    // 0.1 limit and the first scale counts as changed.
    const float change = m_lastScreenScale != 0.0f ? std::fabs(scale - m_lastScreenScale) / m_lastScreenScale : 0.11f;
    info.scaleChanged = change > 0.1f;
    // Changes of up to a tenth are held back: from 2.0 to 2.1 is 0.05 and still reports 2.0, while
    // 2.3 is 0.15 and is reported as the new scale.
    info.screenScale = info.scaleChanged ? scale : m_lastScreenScale;
    info.cursorX = x;
    info.cursorY = y;
    info.time = time;
    info.gripsRecreated = false;
    info.viewAngle = 0.0;
    return info;
}

// Projects the point and a second one shifted by the camera's right vector, then measures between
// them on screen: (100, 50) and (103, 54) give 5. Without a camera the answer is 1, which gives
// canPointBeAddedTo a reach of 20.
double DesignGeometryDrawToolBase::computePixelsInOneMeter(const Vec3d& localPoint) const
{
    ICanvas* gc = View() ? canvas() : nullptr;
    const ICamera* camera = gc ? gc->getCamera() : nullptr;
    if (!camera)
        return 1.0;
    const Vec3d world = localEdit2World_D(localPoint);
    const Vec3d a = gc->world2Screen(world);
    const Vec3d b = gc->world2Screen(world + camera->viewPoint().right(true));
    return std::hypot(b.x - a.x, b.y - a.y);
}

float DesignGeometryDrawToolBase::computeScreenScaleFromGeometry() const
{
    return DesignGeometryScreenScale::FromGeometry(*this, m_geometryPoints, false);
}

float DesignGeometryDrawToolBase::currentScreenScale() const
{
    // Zero means the drawn points gave no scale; the size is then measured at the camera's target
    // point, or set to 1 if there is no camera or generator.
    if (const float fromGeometry = computeScreenScaleFromGeometry(); fromGeometry != 0.0f)
        return fromGeometry;
    ICanvas* gc = canvas();
    const ICamera* camera = gc ? gc->getCamera() : nullptr;
    PlaygroundGenerator* generator = Gen();
    if (!camera || !generator)
        return 1.0f;
    GeometryBuffer buffer(1, GeometryBuffer::Dim_XYZ, false);
    buffer.SetGeometryType(GeometryBuffer::GT_Point);
    buffer.AddPoint(true, world2LocalEditCS_D(camera->viewPoint().target));
    return generator->ComputeGizmoScreenScale(buffer);
}

} // namespace kvon
