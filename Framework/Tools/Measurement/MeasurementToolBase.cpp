/*
 * Turns pointer and key events into points of a current measurement and keeps the gizmos that draw
 * it. A pointer move updates m_cursorActive and, through refresh, m_hit; a later left release
 * converts that stored hit to the local edit frame and adds it. The frame and the active gizmo
 * come into being together on the first accepted click, in initialize, and both are dropped around
 * a view change. m_gizmos owns the active gizmo and the persistent ones alike; m_activeGizmo only
 * marks which entry is live, so code that walks the list has to tell them apart.
 */
#include <Framework/Tools/Measurement/MeasurementToolBase.h>

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/Measurement/CrossHairsGizmo.h>
#include <Framework/Tools/Measurement/MeasurementData.h>
#include <Framework/Tools/ToolManager.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_CoreAPI/HighlightingManager.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Flarex/IView.h>
#include <Oriv_Platform/Math/Color.h>
#include <Oriv_VisAPI/Gizmo3D.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvon {

namespace {

// Object names of the menu actions. prepareContextMenu finds the actions by these strings, so they
// are keys and not texts for the user.
constexpr const char* kMeasurementVisibility = "VISIBILITY";
constexpr const char* kMeasurementRemoveLast = "REMOVELAST";
constexpr const char* kMeasurementClear = "CLEAR";

QString measurementToolTr(const char* text)
{
    return QCoreApplication::translate("kvon::MeasurementToolBase", text);
}

// Undefined means that all three coordinates are NaN. A comparison with == would not do, since NaN
// never equals itself.
bool measurementAllNaN(const Vec3d& v)
{
    return std::isnan(v.x) && std::isnan(v.y) && std::isnan(v.z);
}

} // namespace

// A fresh result is invalid until hitWorld fills it, so clearHit and a missed hit test leave the
// same state.
MeasurementToolBase::HitResultData::HitResultData()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    point = Vec3d(nan, nan, nan);
    normal = Vec3d(nan, nan, nan);
    object = ObjectInfo::Undef();
}

// Both vectors must be defined. The object is not part of the test: a hit may be valid and still
// name no object, which doHighlighting checks for itself.
bool MeasurementToolBase::HitResultData::isValid() const
{
    return !measurementAllNaN(point) && !measurementAllNaN(normal);
}

MeasurementToolBase::MeasurementToolBase(QObject* parent) : NavToolBase(parent)
{
    setObjectName(QStringLiteral("MeasurementToolBase"));
    EnableSelection(false);
    // The slot is virtual, so a concrete tool's override runs when the units change, although the
    // connection is made here in the base constructor.
    if (KvonApplication* app = KvonApplication::Instance())
        connect(app, &KvonApplication::UnitsChanged, this, &MeasurementToolBase::onUserUnitChanged);
    m_contextMenu = std::make_unique<QMenu>();
    // The visibility entry starts without text because its wording depends on
    // m_measurementsVisible and is set each time the menu opens. The null slot marks
    // popPersistentGizmo, whose bool result does not fit the void member pointer; the lambda below
    // calls it and drops the result.
    const struct {
        const char* name;
        const char* text;
        void (MeasurementToolBase::*slot)();
    } actions[] = {{kMeasurementVisibility, "", &MeasurementToolBase::togglePersistentGizmoVisibility},
                   {kMeasurementRemoveLast, "Remove Last Measurement", nullptr},
                   {kMeasurementClear, "Clear All Measurements", &MeasurementToolBase::clearPersistentGizmos}};
    for (const auto& a : actions) {
        QAction* action = m_contextMenu->addAction(a.text[0] ? measurementToolTr(a.text) : QString());
        action->setObjectName(QString::fromLatin1(a.name));
        if (a.slot)
            connect(action, &QAction::triggered, this, a.slot);
        else
            connect(action, &QAction::triggered, this, [this] { popPersistentGizmo(); });
    }
    connect(this, &Tool::actionCanceled, this, &MeasurementToolBase::onToolCanceled);
}

// The override cursor belongs to the whole application, so it has to be given back here or it
// would outlast the tool.
MeasurementToolBase::~MeasurementToolBase()
{
    restoreCursor();
    destroyGizmos();
    m_measurement.reset();
    m_highlighting.reset();
}

std::vector<Gizmo*> MeasurementToolBase::AllGizmos() const
{
    std::vector<Gizmo*> all = NavToolBase::AllGizmos();
    all.insert(all.end(), m_gizmos.begin(), m_gizmos.end());
    return all;
}

// A new view starts without a frame, hit or points. Clearing the frame matters most: the next
// click then finds it uninitialized and calls initialize, which also makes the active gizmo that
// detachView destroyed.
void MeasurementToolBase::attachView(IView* view)
{
    NavToolBase::attachView(view);
    Analytics::LogUsage(5);
    clearLocalEditCS();
    clearHit();
    if (m_measurement)
        m_measurement->clear();
    if (KvonView* documentView = View())
        m_highlighting = documentView->getHighlightingManager();
}

// Gizmos go before the base detaches, as their destructors may still use the canvas;
// P2PSlopeGizmo, for one, removes an annotation there. The highlighting manager is released last
// because resetHighlighting needs it first.
void MeasurementToolBase::detachView()
{
    resetHighlighting();
    restoreCursor();
    m_cursorActive = false;
    m_pointerInView = false;
    destroyGizmos();
    NavToolBase::detachView();
    m_highlighting.reset();
}

// The whole gizmo list follows the suspension. Since activate also sets m_measurementsVisible,
// resuming shows measurements that were hidden with Space before.
void MeasurementToolBase::setSuspended(bool suspended)
{
    activate(!suspended, true);
    NavToolBase::setSuspended(suspended);
}

// Show and Hide are reached through the two concrete kinds, and a gizmo of another kind is left as
// it is. Null fails both casts and does nothing, so callers may pass m_activeGizmo before the
// first click.
void MeasurementToolBase::showGizmo(Gizmo* gizmo, bool show)
{
    if (auto* gizmo3D = dynamic_cast<Gizmo3D*>(gizmo)) {
        if (show)
            gizmo3D->Show();
        else
            gizmo3D->Hide();
    } else if (auto* crossHairs = dynamic_cast<CrossHairsGizmo*>(gizmo)) {
        if (show)
            crossHairs->Show();
        else
            crossHairs->Hide();
    }
}

// A canvas gizmo under the pointer takes precedence: over it the tool counts as inactive, with no
// cross cursor, highlight or picking.
bool MeasurementToolBase::pointerOverView() const
{
    KvonView* documentView = View();
    return m_pointerInView && !(documentView && documentView->IsMouseOverCanvasGizmo());
}

// Qt stacks override cursors, and animate comes through here repeatedly. The flag limits the tool
// to one push, matched by one pop in restoreCursor; a cursor already set by someone else is
// respected.
void MeasurementToolBase::setCrossCursor()
{
    if (!m_cursorSet && !QApplication::overrideCursor()) {
        QApplication::setOverrideCursor(QCursor(m_cursorShape));
        m_cursorSet = true;
    }
}

void MeasurementToolBase::restoreCursor()
{
    // Only the cursor this tool set: another owner's stays.
    if (m_cursorSet) {
        QApplication::restoreOverrideCursor();
        m_cursorSet = false;
    }
}

// The state is worked out again here because it can change without a pointer event, for example
// when a canvas gizmo moves under a resting pointer.
void MeasurementToolBase::animate(double elapsed)
{
    m_cursorActive = !suspended() && pointerOverView();
    if (!m_cursorActive) {
        restoreCursor();
        resetHighlighting();
    } else {
        setCrossCursor();
        showGizmo(m_activeGizmo, true);
    }
    NavToolBase::animate(elapsed);
}

void MeasurementToolBase::OnViewCursorEnter()
{
    NavToolBase::OnViewCursorEnter();
    m_pointerInView = true;
    m_cursorActive = !suspended();
    if (m_cursorActive) {
        setCrossCursor();
        showGizmo(m_activeGizmo, true);
    }
}

void MeasurementToolBase::OnViewCursorLeave()
{
    m_pointerInView = false;
    m_cursorActive = false;
    restoreCursor();
    resetHighlighting();
    NavToolBase::OnViewCursorLeave();
}

// With allGizmos the visibility flag is kept in step with what was just shown or hidden; otherwise
// the next toggle would go the wrong way.
void MeasurementToolBase::activate(bool on, bool allGizmos)
{
    m_cursorActive = on && pointerOverView();
    if (on) {
        if (m_cursorActive)
            setCrossCursor();
    } else {
        restoreCursor();
        resetHighlighting();
    }
    if (allGizmos) {
        for (Gizmo* gizmo : m_gizmos)
            showGizmo(gizmo, on);
        m_measurementsVisible = on;
    } else if (on) {
        showGizmo(m_activeGizmo, true);
    }
}

// The frame conversion yields floats. Points enter the measurement through this same narrowing,
// which is what lets the callers detect a repeated click with an exact comparison.
Vec3d MeasurementToolBase::hitLocal() const
{
    const Vec3f local = world2LocalEditCS(m_hit.point);
    return Vec3d(local.x, local.y, local.z);
}

// A miss overwrites out with the undefined result, so no stale hit can be picked after the pointer
// has left the geometry.
bool MeasurementToolBase::hitWorld(const Vec<2, int>& pixel, HitResultData& out) const
{
    Vec3d world;
    ObjectInfo object;
    if (!hitTest(pixel, -1, &world, &object)) {
        out = HitResultData();
        return false;
    }
    out.point = world;
    out.object = object;
    // The canvas gives no surface normal: up stands in for it.
    out.normal = Vec3d(0.0, 0.0, 1.0);
    return true;
}

// The tests are ranges over the enum, so they depend on the order of its values: Tree to
// PipeConnector includes both ends, while the feature range starts just after Unlisted217 and
// includes its last value.
bool MeasurementToolBase::IsHighlightedClassType(int t)
{
    // Coverages, land areas and the unlisted types are not highlighted.
    return t == ClassType_Water || (t >= ClassType_Tree && t <= ClassType_PipeConnector)
           || t == ClassType_PointOfInterest || t == ClassType_Intersection
           || (t > ClassType_Unlisted217 && t <= ClassType_FeatureRangeLast) || t == ClassType_DrainageBasin;
}

// A missing application, document, model or database each answers false, so nothing is highlighted
// while no document is active.
bool MeasurementToolBase::doHighlighting(const HitResultData& hit) const
{
    if (!hit.object.valid())
        return false;
    KvonApplication* app = KvonApplication::Instance();
    KvonDocument* document = app ? app->ActiveDocument() : nullptr;
    KvonModel* model = document ? document->Model() : nullptr;
    const Database* db = model ? model->Db() : nullptr;
    return db && IsHighlightedClassType(int(db->GetClassType(hit.object.classID())));
}

void MeasurementToolBase::resetHighlighting()
{
    if (m_highlighting)
        m_highlighting->clearMouseOver();
}

// Takes the hit again at the last known pixel. Keys and 3-D motion call it too, since the camera
// may move under a resting pointer and change what lies below it.
void MeasurementToolBase::refresh()
{
    if (!m_cursorActive)
        return;
    hitWorld(Vec<2, int>(int(m_mousePosition.x), int(m_mousePosition.y)), m_hit);
    if (m_highlighting) {
        if (m_hit.isValid() && doHighlighting(m_hit))
            m_highlighting->setMouseOver(m_hit.object, Color::fromPacked(0x78FFFFAF));
        else
            m_highlighting->clearMouseOver();
    }
    if (m_activeGizmo)
        updateActiveGizmo();
}

// Requires a started measurement, so with zero points nothing is appended and no preview line
// appears. The added point is real data until dropCursorPoint removes it: a caller that gets true
// must drop it before returning, or the hover position would stay as a picked point.
bool MeasurementToolBase::appendCursorPoint()
{
    if (!m_measurement || m_measurement->empty() || !m_hit.isValid())
        return false;
    const Vec3d local = hitLocal();
    if (local == m_measurement->pointAt(m_measurement->size() - 1))
        return false;
    m_measurement->addPoint(local);
    return true;
}

// The gizmo was built on the finished measurement, so the swap to fresh comes after it is stored.
// The final update then draws the live gizmo from the empty measurement, which removes the old
// preview.
void MeasurementToolBase::keepCompleted(Gizmo* gizmo, std::shared_ptr<AMeasurementData> fresh)
{
    showGizmo(gizmo, true);
    addPersistentGizmo(gizmo);
    m_measurement = std::move(fresh);
    updateActiveGizmo();
}

void MeasurementToolBase::dropCursorPoint()
{
    if (m_measurement && !m_measurement->empty())
        m_measurement->removePointAt(m_measurement->size() - 1);
}

// The frame has to exist before the gizmo, because createGizmoInstance hands localEditCS() to it.
// An active gizmo that is already there is kept.
void MeasurementToolBase::initialize(const Vec3d& world)
{
    initLocalEditCS(world);
    if (!m_activeGizmo) {
        Gizmo* gizmo = createGizmoInstance();
        showGizmo(gizmo, true);
        registerActiveGizmo(gizmo);
    }
}

// Takes ownership of gizmo. The previous active one leaves the list before it is deleted, so the
// list never holds a dead pointer; passing null just removes the active gizmo.
void MeasurementToolBase::registerActiveGizmo(Gizmo* gizmo)
{
    if (gizmo == m_activeGizmo)
        return;
    if (m_activeGizmo) {
        m_gizmos.erase(std::remove(m_gizmos.begin(), m_gizmos.end(), m_activeGizmo), m_gizmos.end());
        delete m_activeGizmo;
    }
    m_activeGizmo = gizmo;
    if (gizmo)
        m_gizmos.push_back(gizmo);
}

void MeasurementToolBase::addPersistentGizmo(Gizmo* gizmo)
{
    if (gizmo)
        m_gizmos.push_back(gizmo);
}

bool MeasurementToolBase::hasPersistentGizmos() const
{
    return std::any_of(m_gizmos.begin(), m_gizmos.end(), [this](Gizmo* g) { return g != m_activeGizmo; });
}

// Searches from the back, so the newest persistent gizmo goes first and the active one is skipped
// wherever it stands. Returns false when only the active gizmo, or nothing, is left.
bool MeasurementToolBase::popPersistentGizmo()
{
    for (auto it = m_gizmos.rbegin(); it != m_gizmos.rend(); ++it)
        if (*it != m_activeGizmo) {
            Gizmo* gizmo = *it;
            // A reverse iterator's base() is one place further on, hence the next(). In a list
            // {active, P1, P2} with it at P2, it.base() is end(), while next(it).base() is index
            // 2, P2 itself.
            m_gizmos.erase(std::next(it).base());
            delete gizmo;
            return true;
        }
    return false;
}

// The active gizmo survives, so a measurement in progress goes on undisturbed.
void MeasurementToolBase::clearPersistentGizmos()
{
    std::vector<Gizmo*> keep;
    for (Gizmo* gizmo : m_gizmos) {
        if (gizmo == m_activeGizmo)
            keep.push_back(gizmo);
        else
            delete gizmo;
    }
    m_gizmos.swap(keep);
}

// The flag is flipped only after the loop, which reads its old value to decide the new state. The
// live gizmo is left out and stays as it was.
void MeasurementToolBase::togglePersistentGizmoVisibility()
{
    for (Gizmo* gizmo : m_gizmos)
        if (gizmo != m_activeGizmo)
            showGizmo(gizmo, !m_measurementsVisible);
    m_measurementsVisible = !m_measurementsVisible;
}

void MeasurementToolBase::setGizmosVisible(bool show, bool exceptActive)
{
    for (Gizmo* gizmo : m_gizmos)
        if (!exceptActive || gizmo != m_activeGizmo)
            showGizmo(gizmo, show);
    m_measurementsVisible = show;
}

// List and active pointer are emptied first, so nothing that runs during a destructor can find a
// gizmo that is being deleted.
void MeasurementToolBase::destroyGizmos()
{
    std::vector<Gizmo*> gizmos;
    gizmos.swap(m_gizmos);
    m_activeGizmo = nullptr;
    for (Gizmo* gizmo : gizmos)
        delete gizmo;
}

// Leaving goes through the view's tool manager; with no view attached the signal has no effect.
void MeasurementToolBase::onToolCanceled(Tool*)
{
    IView* attached = view();
    if (ToolManager* manager = attached ? attached->GetToolManager() : nullptr)
        manager->PopTool();
}

// The base draws no labels of its own; the concrete tools override this to rewrite theirs.
void MeasurementToolBase::onUserUnitChanged() {}

// Qt reports a double click as press, release, double click, release. The flag swallows that last
// release, which would otherwise add a point to the measurement just after makePersistent.
bool MeasurementToolBase::OnMouseButtonUp(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_doubleClicked) {
        m_doubleClicked = false;
    } else if (event->button() == Qt::LeftButton && !releaseEndsDrag() && m_hit.isValid()) {
        bool add = true;
        // The frame is checked before hitLocal, which has no meaning without it. A second click on
        // the same spot adds nothing, so no segment of zero length arises.
        if (m_measurement && !m_measurement->empty() && localEditCSInitialized()
            && hitLocal() == m_measurement->pointAt(m_measurement->size() - 1))
            add = false;
        if (add && m_measurement) {
            // Only the first click after attaching sets the origin; later measurements share that
            // frame with the gizmos already kept. The call must precede addPoint, whose argument
            // is expressed in the frame.
            if (!localEditCSInitialized())
                initialize(m_hit.point);
            m_measurement->addPoint(hitLocal());
            updateActiveGizmo();
        }
    }
    return NavToolBase::OnMouseButtonUp(event);
}

bool MeasurementToolBase::twoPointMouseButtonUp(QMouseEvent* event, double& length)
{
    if (!releaseEndsDrag() && event->button() == Qt::LeftButton) {
        if (m_doubleClicked) {
            m_doubleClicked = false;
        } else {
            // The early return matters: the base version forwards the event to NavToolBase itself,
            // and falling through would deliver it twice.
            if (!m_measurement || m_measurement->empty())
                return MeasurementToolBase::OnMouseButtonUp(event);
            if (m_measurement->size() == 1 && m_hit.isValid() && hitLocal() != m_measurement->pointAt(0)) {
                m_measurement->addPoint(hitLocal());
                // The length is read before makePersistent, which replaces m_measurement with an
                // empty one. For points (0,0,0) and (3,0,4) the caller receives 5.
                if (const auto* line = dynamic_cast<const PolylineMeasurementData*>(m_measurement.get()))
                    length = line->length();
                makePersistent();
                Q_EMIT actionFinished(this);
            }
        }
    }
    return NavToolBase::OnMouseButtonUp(event);
}

// The first click of the pair has already added its point on release, so the measurement is
// completed with that point included.
bool MeasurementToolBase::OnMouseButtonDoubleClick(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return NavToolBase::OnMouseButtonDoubleClick(event);
    m_doubleClicked = true;
    makePersistent();
    return true;
}

bool MeasurementToolBase::OnMousePosition(QMouseEvent* event)
{
    m_mousePosition = Vec2f(float(event->x()), float(event->y()));
    // A pointer that moves over the view is over it, whatever Enter said.
    if (KvonView* documentView = View())
        m_pointerInView = documentView->rect().contains(event->pos());
    m_cursorActive = !suspended() && pointerOverView();
    if (!m_cursorActive)
        return false;
    if (!NavToolBase::OnMousePosition(event))
        return false;
    refresh();
    return true;
}

// Zooming redraws the live gizmo from the stored hit; no new hit test is made here.
bool MeasurementToolBase::OnMouseWheel(QWheelEvent* event)
{
    if (!m_cursorActive || !NavToolBase::OnMouseWheel(event))
        return false;
    updateActiveGizmo();
    return true;
}

bool MeasurementToolBase::OnMove3D(const SpaceMouseEvent& event)
{
    if (!m_cursorActive || !NavToolBase::OnMove3D(event))
        return false;
    refresh();
    return true;
}

bool MeasurementToolBase::OnKeyDown(QKeyEvent* event)
{
    if (!event || suspended() || !m_cursorActive)
        return false;
    switch (event->key()) {
    case Qt::Key_Space:
        togglePersistentGizmoVisibility();
        return true;
    // Escape steps back one level per press. With one point picked and two visible measurements,
    // the first press clears the point, the second removes both measurements and the third cancels
    // the tool. Hidden measurements are skipped, so they do not delay the cancel.
    case Qt::Key_Escape:
        if (m_measurement && !m_measurement->empty()) {
            m_measurement->clear();
            updateActiveGizmo();
            return true;
        }
        if (m_measurementsVisible && hasPersistentGizmos()) {
            clearPersistentGizmos();
            return true;
        }
        Q_EMIT actionCanceled(this);
        break;
    // Backspace takes single steps: the last point first, then the newest persistent gizmo. While
    // measurements are shown the key is consumed even if none is left; while they are hidden it
    // goes on to navigation.
    case Qt::Key_Backspace:
        if (m_measurement && !m_measurement->empty()) {
            m_measurement->removePointAt(m_measurement->size() - 1);
            updateActiveGizmo();
            return true;
        }
        if (m_measurementsVisible) {
            popPersistentGizmo();
            return true;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        makePersistent();
        return true;
    default:
        break;
    }
    // Navigation keys can move the camera, so the hit is taken again once the base has handled
    // one.
    const bool handled = NavToolBase::OnKeyDown(event);
    if (handled)
        refresh();
    return handled;
}

bool MeasurementToolBase::OnKeyUp(QKeyEvent* event)
{
    if (!event || !NavToolBase::OnKeyUp(event))
        return false;
    refresh();
    return true;
}

// All three entries depend on there being a persistent gizmo; the active one does not count.
void MeasurementToolBase::prepareContextMenu()
{
    const bool enabled = hasPersistentGizmos();
    if (QAction* visibility = m_contextMenu->findChild<QAction*>(QString::fromLatin1(kMeasurementVisibility))) {
        visibility->setText(measurementToolTr(m_measurementsVisible ? "Hide Measurements" : "Show Measurements"));
        visibility->setEnabled(enabled);
    }
    for (const char* name : {kMeasurementRemoveLast, kMeasurementClear})
        if (QAction* action = m_contextMenu->findChild<QAction*>(QString::fromLatin1(name)))
            action->setEnabled(enabled);
}

// The states are set first because exec blocks until the menu closes.
void MeasurementToolBase::ShowContextMenu(QMouseEvent* event)
{
    if (!event)
        return;
    prepareContextMenu();
    m_contextMenu->exec(event->globalPos());
}

} // namespace kvon
