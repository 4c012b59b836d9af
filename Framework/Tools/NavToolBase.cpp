/*
 * Routes a view's mouse, wheel, keyboard and 3D-mouse input to gizmos, camera navigation,
 * selection, links and tooltips. setView() wires the tool to a view, and animate() then advances
 * the navigation and the gizmos. A press records its position and the camera, moves turn into
 * camera motion in drag(), and the release counts as a click only if the pointer stayed near the
 * press and no gizmo took it. Keys become held navigation states that toggleNavState() adds and
 * removes. The tool owns the gizmos in m_gizmos, and its local edit frame converts between world
 * and editing coordinates.
 */
#include "NavToolBase.h"

#include <Framework/FeatureOps/ModelCanBeEditedByUser.h>
#include <Framework/Clipboard/KvonClipboard.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/Utils/CRSHelper.h>
#include <Framework/View/CursorReadout.h>
#include <Framework/SelectionSet.h>
#include <Framework/SelectorManager.h>
#include <Framework/Tools/ContextMenuSelect.h>
#include <Framework/Tools/FeatureHyperlink.h>
#include <Framework/Tools/GadgetManager.h>
#include <Framework/Policies/AssemblyGuidLookup.h>
#include <Framework/Services/BridgeFrameworkReactors.h>

#include <Oriv_CoreAPI/InternalSelectionSet.h>
#include <Oriv_CoreAPI/MarkupSelector.h>
#include <Oriv_Data/Bridge.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_FeatureStore/TableDef.h>
#include <Oriv_Flarex/IView.h>
#include <Oriv_Navigation/CanvasNavigationSupport.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Visualization/ICanvas.h>
#include <Oriv_Platform/Geo/SRSTransform.h>
#include <Oriv_Platform/Geo/Geocentric.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_TransportationModel/TransportationModelUtilities.h>
#include <Oriv_Platform/TimingTool.h>
#include <Oriv_VisAPI/Gizmo3D.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/GizmoManager.h>
#include <Oriv_Visualization/ICamera.h>

#include <UIPlatform/API/service/UIPlatform.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QSettings>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

namespace kvon {

namespace {

// Navigation states of a key: plain, plain with the arrows swapped, and with
// Shift held (either way).
struct NavToolBaseKeyStates {
    int plain;
    int plainInverted;
    int shifted;

    // Shift wins over the swapped arrows: for W, state(false, true) is NavLookUp, but state(true,
    // true) is NavOrbitUp, the same as state(true, false).
    int state(bool shift, bool invertArrow) const { return shift ? shifted : invertArrow ? plainInverted : plain; }
};

// Built once when the library loads; only read afterwards.
const std::map<int, NavToolBaseKeyStates> s_navToolBaseKeyTable = {
    {Qt::Key_W, {Navigation::NavMoveForward, Navigation::NavLookUp, Navigation::NavOrbitUp}},
    {Qt::Key_S, {Navigation::NavMoveBackward, Navigation::NavLookDown, Navigation::NavOrbitDown}},
    {Qt::Key_A, {Navigation::NavMoveLeft, Navigation::NavTurnLeft, Navigation::NavOrbitLeft}},
    {Qt::Key_D, {Navigation::NavMoveRight, Navigation::NavTurnRight, Navigation::NavOrbitRight}},
    {Qt::Key_Up, {Navigation::NavLookUp, Navigation::NavMoveForward, Navigation::NavOrbitUp}},
    {Qt::Key_Down, {Navigation::NavLookDown, Navigation::NavMoveBackward, Navigation::NavOrbitDown}},
    {Qt::Key_Left, {Navigation::NavTurnLeft, Navigation::NavMoveLeft, Navigation::NavOrbitLeft}},
    {Qt::Key_Right, {Navigation::NavTurnRight, Navigation::NavMoveRight, Navigation::NavOrbitRight}},
    {Qt::Key_Plus, {Navigation::NavZoomIn, Navigation::NavZoomIn, Navigation::NavZoomIn}},
    {Qt::Key_Equal, {Navigation::NavZoomIn, Navigation::NavZoomIn, Navigation::NavZoomIn}},
    {Qt::Key_Minus, {Navigation::NavZoomOut, Navigation::NavZoomOut, Navigation::NavZoomOut}},
    {Qt::Key_Q, {Navigation::NavMoveDown, Navigation::NavMoveDown, Navigation::NavMoveDown}},
    {Qt::Key_1, {Navigation::NavMoveDown, Navigation::NavMoveDown, Navigation::NavMoveDown}},
    {Qt::Key_E, {Navigation::NavMoveUp, Navigation::NavMoveUp, Navigation::NavMoveUp}},
    {Qt::Key_0, {Navigation::NavMoveUp, Navigation::NavMoveUp, Navigation::NavMoveUp}},
};

// The pointer leads into the constant table and so stays valid; a key that does not navigate gives
// null.
const NavToolBaseKeyStates* navToolBaseKeyStates(int key)
{
    const auto it = s_navToolBaseKeyTable.find(key);
    return it == s_navToolBaseKeyTable.end() ? nullptr : &it->second;
}

// The drag mode of the buttons and modifiers of a move; 0 for none.
int navToolBaseDragMode(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, bool newButtons,
                        bool invertButtons)
{
    // shiftOnly demands Shift and nothing else, while noShift accepts Control or Alt. With the new
    // buttons Control+left therefore pans like a plain left drag, but Control+Shift+left matches
    // neither and gives DragNone.
    const bool shiftOnly = modifiers == Qt::ShiftModifier;
    const bool noShift = !(modifiers & Qt::ShiftModifier);
    // The buttons are compared for equality, so two buttons held together match no branch and move
    // nothing.
    if (buttons == Qt::LeftButton) {
        // The older scheme looks at the button alone and ignores the modifiers.
        if (!newButtons)
            return invertButtons ? Navigation::DragPan : Navigation::DragOrbit;
        int mode = noShift ? Navigation::DragPan : shiftOnly ? Navigation::DragOrbit : Navigation::DragNone;
        // Inversion swaps pan and orbit only. With the new buttons the right button's look and
        // zoom are not affected by it.
        if (invertButtons && mode != Navigation::DragNone)
            mode = mode == Navigation::DragPan ? Navigation::DragOrbit : Navigation::DragPan;
        return mode;
    }
    if (buttons == Qt::RightButton) {
        if (!newButtons)
            return invertButtons ? Navigation::DragOrbit : Navigation::DragPan;
        return noShift ? Navigation::DragLook : shiftOnly ? Navigation::DragZoom : Navigation::DragNone;
    }
    if (buttons == Qt::MiddleButton && !newButtons)
        return Navigation::DragZoom;
    return Navigation::DragNone;
}

ModelCanBeEditedByUser& navToolBaseEditing()
{
    return IFeatureOpCheckSingleton<ModelCanBeEditedByUser, FeatureOpCheckSequence>::Get();
}

// Null without an application; setView() then falls back to the default of the setting it reads.
QSettings* navToolBaseUserSettings()
{
    const KvonApplication* app = KvonApplication::Instance();
    return app ? app->UserSettings() : nullptr;
}

// The bridge a bridge feature belongs to: a bridge itself, or the bridge
// that a part names by its parent GUID; invalid when there is none.
ObjectInfo navToolBaseBridgeOf(const Database* db, const ObjectInfo& object)
{
    const std::wstring guid = AssemblyGuidLookup::AssemblyGuid(
        db, object, Bridge::ClassTypeNumber, [](ClassType type) { return Bridge::IsComponentClassType(type, false); });
    ObjectInfo bridge;
    // Two steps, each of which can end without a bridge: the GUID is read from the object, then
    // the bridge carrying that GUID is looked up.
    if (guid.empty() || !AssemblyGuidLookup::FindByGuid(db, Bridge::ClassTypeNumber, guid, bridge))
        return ObjectInfo();
    return bridge;
}

// Whether the bridge has any part: an envelope needs something to wrap.
bool navToolBaseBridgeHasParts(const Database* db, const ObjectInfo& bridge)
{
    DatabaseTable row(db, bridge.classID());
    if (!row.isValid() || !row.queryID(bridge.featureID()))
        return false;
    const std::wstring guid = row.getGuid();
    if (guid.empty())
        return false;
    // Collects one filter per table of each component type into a single selection set, then asks
    // whether that set is empty, so the parts themselves are never listed.
    std::vector<ClassType> partTypes;
    Bridge::GetComponentClassTypes(partTypes, true);
    api::SelectionSet parts(db);
    for (const ClassType type : partTypes) {
        for (const ClassID classID : db->GetClassIDs(type)) {
            const auto def = db->GetTableDef(classID);
            // The filter compares the parent GUID column, so tables without that column are left
            // out.
            if (def && def->IndexOf(CityObject::_ParentGuid()) >= 0)
                parts.combineFilter(api::SelectionSet::Add, classID, CityObject::CreateFilterByParentGuid(guid));
        }
    }
    return !parts.queryIsEmpty();
}

} // namespace

NavToolBase::NavToolBase(QObject* parent) : Tool(parent)
{
    setObjectName(QStringLiteral("NavToolBase"));
    if (KvonApplication* app = KvonApplication::Instance())
        connect(app, &KvonApplication::NavigationFlagsChanged, this, &NavToolBase::OnNavigationFlagsChanged);

    m_tooltipTimer.setSingleShot(true);
    connect(&m_tooltipTimer, &QTimer::timeout, this, &NavToolBase::ShowToolTip);
    ModelCanBeEditedByUser& editing = navToolBaseEditing();
    // Set directly rather than through setSelectionFlag(): there is no view yet whose selector
    // would have to follow. setView() brings the selector into line later.
    m_selectionEnabled = editing.isTrue();
    // A change of the editing check follows it, except in a tool that
    // switched selection off itself (a measuring click must never select).
    // Queued: the check may change on another thread.
    QPointer<NavToolBase> self(this);
    m_subscriptions.push_back(editing.stateChanged.connect([self](IFeatureOpCheck* check) {
        const bool passing = check && check->isTrue();
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        // The application, not the tool, is the context object: the tool may be destroyed before a
        // queued call runs, and the lambda then finds self null. When the signal comes on the
        // application's own thread, AutoConnection runs the lambda at once.
        QMetaObject::invokeMethod(
            app,
            [self, passing] {
                // The state captured at the signal may be out of date when a queued call arrives,
                // so the check is asked again and both answers must be true.
                if (self)
                    self->setSelectionFlag(passing && !self->m_selectionSwitchedOff
                                           && navToolBaseEditing().isTrue());
            },
            Qt::AutoConnection);
    }));
}

NavToolBase::~NavToolBase()
{
    // The editing check is a singleton that outlives the tool, so its subscriptions are cut before
    // anything else is taken down.
    for (const signals::connection& connection : m_subscriptions)
        connection.disconnect(true);
    // The navigation holds a plain pointer to the support object owned by this tool; it is cleared
    // while both still exist.
    m_navigation.setNavigationSupport(nullptr);
    delete m_helpLabel.data();
    deleteGizmos();
}

// Returned by value, so the loops over it in the event handlers are not upset when a handler
// changes m_gizmos. The copy does not keep the gizmos alive.
std::vector<Gizmo*> NavToolBase::AllGizmos() const
{
    return m_gizmos;
}

// From here on the tool owns the gizmo. Null is ignored, and so is a gizmo already listed, which
// would otherwise be deleted twice.
void NavToolBase::addGizmo(Gizmo* gizmo)
{
    if (gizmo && std::find(m_gizmos.begin(), m_gizmos.end(), gizmo) == m_gizmos.end())
        m_gizmos.push_back(gizmo);
}

bool NavToolBase::removeGizmo(Gizmo* gizmo)
{
    const auto it = std::find(m_gizmos.begin(), m_gizmos.end(), gizmo);
    if (it == m_gizmos.end())
        return false;
    // Taken off the list before it is deleted, so that a destructor looking at the list no longer
    // finds it. The caller's pointer is dead after a true result; after false the gizmo was not
    // listed and is left alone.
    m_gizmos.erase(it);
    delete gizmo;
    return true;
}

void NavToolBase::deleteGizmos()
{
    // Last first; a gizmo's destructor may still look at the list.
    while (!m_gizmos.empty()) {
        Gizmo* gizmo = m_gizmos.back();
        m_gizmos.pop_back();
        delete gizmo;
    }
}

MouseEvent NavToolBase::ConvertToKvonMouseEvent(QMouseEvent* event)
{
    MouseEvent converted;
    // A null event gives a default-constructed record instead of failing.
    if (!event)
        return converted;
    converted.x = float(event->localPos().x());
    converted.y = float(event->localPos().y());
    converted.button = int(event->button());
    converted.buttons = int(event->buttons());
    converted.modifiers = int(event->modifiers());
    return converted;
}

// Runs a hit test on each 3D gizmo and then asks it whether the mouse is over it; the object
// reported by the test is discarded. Gizmos of other kinds are not considered.
bool NavToolBase::MouseOverUI(QMouseEvent* event)
{
    const MouseEvent at = ConvertToKvonMouseEvent(event);
    for (Gizmo* gizmo : AllGizmos())
        if (auto* scene = dynamic_cast<Gizmo3D*>(gizmo)) {
            ObjectInfo hit;
            scene->hitTest(Vec2f(at.x, at.y), 2, hit);
            if (scene->IsMouseOver())
                return true;
        }
    return false;
}

void NavToolBase::setInitialHelpText(const QString& text)
{
    // Only stored: the label is built in attachView(), so a text set later does not change a label
    // already on screen.
    m_initialHelpText = text;
}

QLabel* NavToolBase::helpLabel() const
{
    return m_helpLabel.data();
}

void NavToolBase::attachView(IView* newView)
{
    // The base attaches first, because View() below has to return the new view.
    Tool::attachView(newView);
    KvonView* documentView = View();
    if (!documentView || m_initialHelpText.isEmpty())
        return;
    delete m_helpLabel.data();
    auto* label = new QLabel(documentView);
    label->setObjectName(QStringLiteral("NavToolHelpLabel"));
    // Lets clicks and moves pass through the label to the view under it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = label->font();
    font.setPointSizeF(17.0);
    label->setFont(font);
    label->setText(m_initialHelpText);
    // The size has to fit the text before the centring below uses it: in a view 1000 wide, a label
    // 300 wide lands at x = 500 - 150 = 350.
    label->adjustSize();
    label->move(documentView->width() / 2 - label->width() / 2, documentView->height() / 2 - label->height() / 2);
    label->show();
    // The view is the label's parent and deletes it if it goes first; the guarded pointer then
    // reads null, which is why the tool may delete data() without a test.
    m_helpLabel = label;
}

// The label is removed before the base detaches, while View() can still tell that there is a view.
// Without one, the label has already gone with its parent.
void NavToolBase::detachView()
{
    if (View())
        delete m_helpLabel.data();
    Tool::detachView();
}

void NavToolBase::setSuspended(bool suspended)
{
    if (suspended) {
        m_halted = true;
        // Without the reset, a key held at this moment would go on moving the camera after the
        // tool resumes.
        m_navigation.resetNavStates();
        Tool::setSuspended(true);
        return;
    }
    // The camera may have been moved during the suspension, so navigation reads it afresh.
    // m_halted is cleared last, which keeps animate() from moving the camera before that is done.
    if (canvas())
        initializeViewParams(false);
    Tool::setSuspended(false);
    m_halted = false;
}

bool NavToolBase::isHalted() const
{
    return m_halted;
}

void NavToolBase::animate(double elapsed)
{
    // Halting stops the camera only; the gizmos below are still updated, finished and removed.
    if (!m_halted)
        m_navigation.animate(elapsed);
    const double now = TimingTool::s_time;
    // Runs backwards so that removing the current gizmo shifts only those already visited. If the
    // update at i = 3 leaves two gizmos, i = 2 is skipped and the loop goes on at 1.
    for (size_t i = m_gizmos.size(); i-- > 0;) {
        if (i >= m_gizmos.size())
            continue; // an update removed gizmos behind this one
        Gizmo* gizmo = m_gizmos[i];
        // A false result means the gizmo is no longer in use, and it is deleted below even if it
        // does not report itself done. The position passed is that of the last press or move, or
        // the viewport's centre before either.
        const bool inUse = gizmo->onGizmoUpdate(m_lastMousePosition.x, m_lastMousePosition.y, now);
        const auto* scene = dynamic_cast<const Gizmo3D*>(gizmo);
        if (!inUse || (scene ? scene->readyToDelete() : gizmo->IsDone()))
            removeGizmo(gizmo);
    }
}

bool NavToolBase::isDragging()
{
    // True from the press onward, even while the pointer has not yet moved far enough to count as
    // a drag; mouseMoved() tells that.
    return m_mouseDown;
}

void NavToolBase::SetViewPoint(const ViewPoint& viewPoint)
{
    ICanvas* target = canvas();
    ICamera* camera = target ? target->getCamera() : nullptr;
    if (!camera)
        return;
    // The camera moves first, and the navigation then takes its parameters over from it, so that
    // the next movement starts from the new view point.
    camera->setViewPoint(viewPoint);
    initializeViewParams(true);
}

void NavToolBase::followCamera()
{
    m_navigation.followCamera();
}

// Null when no view is set and also when the view is of another type, so each caller has to test
// the result.
KvonView* NavToolBase::View() const
{
    return dynamic_cast<KvonView*>(view());
}

AppLayer::InteractionContext* NavToolBase::interactionContext() const
{
    KvonView* documentView = View();
    KvonDocument* doc = documentView ? documentView->Document() : nullptr;
    return doc ? doc->GetInteractionContext() : nullptr;
}

ICanvas* NavToolBase::canvas() const
{
    IView* attached = view();
    return attached ? attached->canvas() : nullptr;
}

BrivoGraphicsContext* NavToolBase::Brivo() const
{
    return dynamic_cast<BrivoGraphicsContext*>(canvas());
}

Navigation& NavToolBase::navigation()
{
    return m_navigation;
}

const Navigation& NavToolBase::navigation() const
{
    return m_navigation;
}

const LocalCS& NavToolBase::getNavigationLocalCS() const
{
    return m_navigation.getLocalCS();
}

int NavToolBase::navStates() const
{
    return m_navigation.navStates();
}

void NavToolBase::addNavState(int state)
{
    m_navigation.addNavState(state);
}

void NavToolBase::removeNavState(int state)
{
    m_navigation.removeNavState(state);
}

bool NavToolBase::isPlanView() const
{
    return isPlanViewPhi(m_navigation.phi());
}

bool NavToolBase::isPlanViewPhi(double phi)
{
    // The angle is compared in single precision, the upper bound widened:
    // pi - 1.2f = 1.9415926059060773.
    const float narrowed = static_cast<float>(phi);
    const bool side = narrowed >= 1.2f && static_cast<double>(narrowed) <= M_PI - 1.2f;
    return !side;
}

void NavToolBase::getHrzVrtDisplayPhi(float& horizontal, float& vertical) const
{
    // The same 1.2 that isPlanViewPhi() uses as its lower bound; a change to one should consider
    // the other.
    horizontal = 1.2f;
    vertical = 1.2f;
}

void NavToolBase::EnableSelection(bool enable)
{
    // The tool's own wish is kept apart from the editing check. Enabling while the check fails
    // leaves selection off for now, but the subscription made in the constructor turns it on once
    // the check passes.
    m_selectionSwitchedOff = !enable;
    setSelectionFlag(enable && navToolBaseEditing().isTrue());
}

void NavToolBase::setSelectionFlag(bool enabled)
{
    // Mouse tracking is started or ended only on a real change, not for each repeated notice of
    // the same state.
    if (enabled == m_selectionEnabled)
        return;
    m_selectionEnabled = enabled;
    // Without a view only the flag is stored; setView() applies it to the selector of the view
    // that comes.
    KvonView* documentView = View();
    if (SelectorManager* selector = documentView ? documentView->getSelectorManager() : nullptr) {
        if (enabled)
            selector->startMouseTracking();
        else
            selector->endMouseTracking();
    }
}

std::shared_ptr<SelectionSet> NavToolBase::GetSelectionSet() const
{
    KvonView* documentView = View();
    KvonDocument* doc = documentView ? documentView->Document() : nullptr;
    return doc ? doc->GetSelectionSet() : nullptr;
}

bool NavToolBase::linksEnabled() const
{
    // Holding Control+Shift turns links on for the moment, whatever the view's own option says.
    if (m_linkKeysHeld)
        return true;
    const KvonView* documentView = View();
    return documentView && documentView->linksEnabled();
}

bool NavToolBase::toolTipsEnabled() const
{
    const KvonView* documentView = View();
    return documentView && documentView->toolTipsEnabled();
}

void NavToolBase::ShowStickyTip(const ObjectInfo& object)
{
    // A hover tip still waiting for its delay would otherwise replace the sticky one. This happens
    // for an invalid object as well, which then shows nothing.
    m_tooltipTimer.stop();
    if (!object.valid())
        return;
    if (KvonView* documentView = View())
        documentView->ShowTooltipQt(object.classFeatureID(), true);
}

void NavToolBase::OnSelectionWillChange() {}

void NavToolBase::OnSelectionChanged()
{
    KvonView* documentView = View();
    if (!documentView)
        return;
    documentView->RenderLater();
    // The view is redrawn after each change, but the selection gadget is taken down only when
    // nothing is selected any more; a missing selection set counts as empty.
    const std::shared_ptr<SelectionSet> selection = GetSelectionSet();
    if (selection && !selection->queryIsEmpty())
        return;
    GadgetManager* gadgets = documentView->gadgetManager();
    const std::vector<GadgetBase*> found = gadgets->findGadget(GadgetType_Selection);
    if (!found.empty())
        gadgets->unregisterGadget(found.front());
}

void NavToolBase::connectDocument()
{
    // The old connections go first, so that a document left behind no longer calls this tool and
    // the same document is not connected twice. With no document the tool simply stays
    // disconnected.
    disconnect(m_selectionConnection);
    disconnect(m_selectionWillChangeConnection);
    KvonView* documentView = View();
    if (KvonDocument* doc = documentView ? documentView->Document() : nullptr) {
        // Direct connections run the slots inside the document's emit, so OnSelectionWillChange()
        // sees the selection before it changes rather than later from the event queue.
        m_selectionWillChangeConnection = connect(doc, &KvonDocument::SelectionWillChange, this,
                                                  &NavToolBase::OnSelectionWillChange, Qt::DirectConnection);
        m_selectionConnection = connect(doc, &KvonDocument::SelectionChanged, this, &NavToolBase::OnSelectionChanged,
                                        Qt::DirectConnection);
    }
}

bool NavToolBase::SelectionEnabled() const
{
    return m_selectionEnabled;
}

bool NavToolBase::hitTest(const Vec<2, int>& pixel, HitTestFilter filter, Vec<3, double>* world,
                          ObjectInfo* object) const
{
    const ICanvas* target = canvas();
    return target && target->hitTest(pixel, filter, world, object);
}

// Where the pointer meets no terrain, the level plane at height 0 of the navigation frame stands
// in, so a point beside the model still gets a position. False remains for a missing camera or a
// ray almost parallel to that plane.
bool NavToolBase::HitTestTerrain(float x, float y, Vec<3, double>& world)
{
    if (hitTest(Vec<2, int>(static_cast<int>(x), static_cast<int>(y)), 1, &world, nullptr))
        return true;
    return HitTestHorizontalPlane(x, y, 0.0, world);
}

bool NavToolBase::HitTestHorizontalPlane(float x, float y, double height, Vec<3, double>& world)
{
    const ICanvas* target = canvas();
    const ICamera* camera = target ? target->getCamera() : nullptr;
    if (!camera)
        return false;
    // The position itself, not its pixel's index: (x, y) names a pixel whose
    // centre is half a pixel further on, as in the canvas's own rays.
    const Ray ray = camera->screen2WorldRay(x + 0.5, y + 0.5, target->width(), target->height());
    // The plane is level in the navigation frame, not in world axes, which in an earth-centred
    // scene point elsewhere; the ray is therefore turned into that frame, and the result is turned
    // back.
    const LocalCS& frame = getNavigationLocalCS();
    const Vec3f origin(frame.world2LocalPoint(ray.origin));
    const Vec3f direction = Vec3f(frame.world2LocalVec(ray.direction)).normalized();
    // The direction has unit length, so this refuses rays nearly parallel to the plane before the
    // division below. The negated form also refuses NaN, and `world` is left unchanged.
    if (!(std::abs(direction.z) >= 1e-6f))
        return false;
    // For an origin at z = 100, a height of 0 and a direction with z = -0.5, t is -(100 - 0) /
    // -0.5 = 200 along the ray.
    const float t = -(origin.z - static_cast<float>(height)) / direction.z;
    world = frame.local2WorldPoint(Vec3d(origin + direction * t));
    return true;
}

// Null until a KvonView with a database has been set; setting a null view leaves the existing
// object in place.
const LocalCSTransforms* NavToolBase::localEditCS() const
{
    return m_localEditCS.get();
}

Vec<3, float> NavToolBase::world2LocalEditCS(const Vec<3, double>& world) const
{
    // Converted in double and narrowed only afterwards. Earth-centred coordinates around 6.4
    // million have a spacing of half a unit in single precision, so narrowing them first would
    // make points jump.
    return Vec<3, float>(world2LocalEditCS_D(world));
}

Vec<3, double> NavToolBase::world2LocalEditCS_D(const Vec<3, double>& world) const
{
    // Without a local frame, world and local coordinates are taken to be the same;
    // localEdit2World_D() does the same in the other direction.
    return m_localEditCS ? m_localEditCS->world2LocalPoint(world) : world;
}

Vec<3, double> NavToolBase::localEdit2World(const Vec<3, float>& local) const
{
    return localEdit2World_D(Vec<3, double>(local));
}

Vec<3, double> NavToolBase::localEdit2World_D(const Vec<3, double>& local) const
{
    return m_localEditCS ? m_localEditCS->local2WorldPoint(local) : local;
}

// Gives a stored vertex in the local edit frame, with its height looked up on the terrain if the
// buffer is flat. An index past the end returns false and leaves `out` alone; when no elevation is
// found, `out` already holds the flat point but the result is false.
bool NavToolBase::getVertexOnTerrain(const GeometryBuffer& buffer, size_t index, Vec<3, double>& out) const
{
    if (index >= buffer.point_count())
        return false;
    out = buffer.GetPoint(index);
    if (buffer.Is3D())
        return true;
    const ICanvas* target = canvas();
    Vec<3, double> world = localEdit2World_D(out);
    if (!target || !target->findElevationECEF(world))
        return false;
    // Only the height is taken over, so the trip to world coordinates and back cannot shift the
    // vertex in plan.
    out.z = world2LocalEditCS_D(world).z;
    return true;
}

Vec<3, double> NavToolBase::localEdit2Screen_D(const Vec<3, double>& local) const
{
    const ICanvas* target = canvas();
    if (!target)
        return Vec<3, double>(0.0, 0.0, -1.0); // behind the camera, as a canvas without one says
    return target->world2Screen(localEdit2World(Vec<3, float>(local)));
}

bool NavToolBase::localEditCSInitialized() const
{
    // Both are needed: the object exists as soon as a view with a database is set, but it has no
    // origin until initLocalEditCS() is called.
    return m_localEditCS && m_localEditCS->isInitialized();
}

void NavToolBase::initLocalEditCS(const Vec<3, double>& world)
{
    if (m_localEditCS)
        m_localEditCS->initialize(world);
}

void NavToolBase::InitCoordinateSystems(const BBox2d& region)
{
    if (!region.isValid())
        return;
    // Places the frame's origin at the middle of the region at height 0: a box from (100, 200) to
    // (300, 600) gives (200, 400, 0).
    const Vec3d centre((region.min.x + region.max.x) / 2.0, (region.min.y + region.max.y) / 2.0, 0.0);
    const ICanvas* target = canvas();
    const KvonView* documentView = View();
    const Database* db = documentView ? documentView->Db() : nullptr;
    if (!target || !target->isGeocentric() || !db) {
        // A scene drawn in the model's own coordinates.
        initLocalEditCS(centre);
        return;
    }
    // An earth-centred scene: through longitude and latitude to the globe.
    const std::shared_ptr<SRSCoordSys> cs = db->GetCoordinateSystem();
    const std::shared_ptr<SRSTransform> toLL = cs ? SRSTransform::Create(cs, SRSCoordSys::LL84()) : nullptr;
    double x = centre.x, y = centre.y, z = 0.0;
    // The coordinates are transformed in place. If there is no transform or it fails, the frame
    // keeps the state it had.
    if (!toLL || !toLL->TransformPoints(&x, &y, &z, 1))
        return;
    initLocalEditCS(Geocentric::FromGeodetic(x, y, 0.0));
}

void NavToolBase::clearLocalEditCS()
{
    // The object stays and only loses its origin, so a later initLocalEditCS() can place it
    // elsewhere.
    if (m_localEditCS)
        m_localEditCS->uninitialize();
}

void NavToolBase::setView(IView* newView)
{
    // The gizmos are deleted before the base lets go of the view, so their destructors run while
    // the old view and canvas can still be reached.
    if (!newView) {
        deleteGizmos();
        m_navigation.setNavigationSupport(nullptr);
    }
    Tool::setView(newView);
    // A pending tip, hovered object or link belongs to the previous view and must not be shown or
    // opened in the next one.
    m_tooltipTimer.stop();
    m_hoveredObject = ObjectInfo();
    m_hyperlink.clear();
    // Called before the early return, so that clearing the view also disconnects the tool from the
    // old document.
    connectDocument();
    if (!newView)
        return;

    // Used by drag() to scale the distance that separates a click from a drag.
    if (auto* widget = dynamic_cast<QWidget*>(newView))
        m_dotsPerInch = static_cast<float>(widget->logicalDpiY());
    // Created once and kept for later views: the function it holds asks for the canvas at each
    // call instead of storing one.
    if (!m_navigationSupport)
        m_navigationSupport = std::make_unique<CanvasNavigationSupport>([this] { return canvas(); });
    m_navigation.setNavigationSupport(m_navigationSupport.get());
    // Gizmos are given a pointer position from the first animate() on, before any mouse event; the
    // centre stands in until then, (960, 540) for a viewport of 1920 by 1080.
    m_lastMousePosition = Vec<2, float>(static_cast<float>(m_navigationSupport->viewportWidth() / 2),
                                        static_cast<float>(m_navigationSupport->viewportHeight() / 2));

    if (auto* documentView = dynamic_cast<KvonView*>(newView)) {
        const Database* db = documentView->Db();
        const ICanvas* target = canvas();
        // Rebuilt for each KvonView because it depends on that database's coordinate system and on
        // whether the scene is earth-centred. It starts without an origin.
        m_localEditCS = db ? std::make_unique<LocalCSTransforms>(db->GetCoordinateSystem(),
                                                                 target && target->isGeocentric())
                           : nullptr;
    }
    initializeViewParams(false);
    // Hover highlighting follows whether this tool selects.
    if (KvonView* documentView = dynamic_cast<KvonView*>(newView))
        if (SelectorManager* selector = documentView->getSelectorManager()) {
            if (m_selectionEnabled)
                selector->startMouseTracking();
            else
                selector->endMouseTracking();
        }

    // The signal connected in the constructor reports changes only, so the flags now in force are
    // fetched here.
    if (const KvonApplication* app = KvonApplication::Instance())
        OnNavigationFlagsChanged(app->NavigationFlags());
    // Read only when a view is set; a change of the setting reaches this tool with the next
    // setView(). Without settings the older button scheme applies.
    const QSettings* settings = navToolBaseUserSettings();
    m_newButtonNavigation = settings && settings->value(QStringLiteral("Nav/NewButtonNavigation"), false).toBool();
}

void NavToolBase::initializeViewParams(bool force)
{
    // Navigation continues from wherever the camera is now, whoever moved it:
    // nothing held before still applies.
    m_navigation.initializeViewParams(force);
}

void NavToolBase::OnNavigationFlagsChanged(int flags)
{
    // Each flag is a bit of its own. The two inversions are kept here because drag() and
    // toggleNavState() apply them when choosing a mode or state.
    m_navigation.setLockAboveGround(flags & KvonApplication::NavLockAboveGround);
    m_invertButtons = flags & KvonApplication::NavInvertButtons;
    m_invertArrow = flags & KvonApplication::NavInvertArrow;
}

bool NavToolBase::mouseMoved() const
{
    return m_moved;
}

// Forgets a gesture whose release may never arrive here, as after the wait in
// TerrainStatisticsTool::makePersistent(). A later release then cannot be taken for the end of
// that old press.
void NavToolBase::resetPressState()
{
    m_mouseDown = false;
    m_moved = false;
    m_gizmoTookPress = false;
    m_uiHit = false;
}

bool NavToolBase::OnMouseButtonDown(QMouseEvent* event)
{
    // A press in the view starts a gesture of its own: a click taken by the
    // UI before it (the content browser's) no longer holds back its release.
    m_uiHit = false;
    if (m_helpLabel)
        m_helpLabel->hide();
    const MouseEvent press = ConvertToKvonMouseEvent(event);
    // Each 3D gizmo gets the press, even after one has taken it; moves and releases stop at the
    // first taker. Once one takes it, drag() leaves the camera alone and the release does not
    // select.
    for (Gizmo* gizmo : AllGizmos())
        if (auto* scene = dynamic_cast<Gizmo3D*>(gizmo); scene && scene->OnMouseButtonDown(press))
            m_gizmoTookPress = true;
    // Both positions start at the press: one measures the total travel, the other the step from
    // move to move, so the first drag step does not include earlier hovering.
    m_pressPosition = m_lastMousePosition = Vec<2, float>(event->x(), event->y());
    // Kept so that Escape during the drag can put the camera back.
    if (const ICanvas* target = canvas(); const ICamera* camera = target ? target->getCamera() : nullptr)
        m_viewPointAtPress = camera->viewPoint();
    m_mouseDown = true;
    m_navigation.invalidateFocus();
    m_navigation.setCursorPosition(event->x(), event->y());
    return false;
}

bool NavToolBase::OnMousePosition(QMouseEvent* event)
{
    const MouseEvent move = ConvertToKvonMouseEvent(event);
    // The first gizmo to take the move ends this loop only; the drag or the hover below still
    // runs.
    for (Gizmo* gizmo : AllGizmos())
        if (auto* scene = dynamic_cast<Gizmo3D*>(gizmo); scene && scene->OnMousePosition(move))
            break;
    if (m_mouseDown) {
        drag(event);
        // The coordinate read-out would lag behind a moving camera.
        if (KvonView* documentView = View())
            documentView->SetStatusLine(" ");
    } else {
        // The window became active without a click (a dialog over it
        // closed): the next click is the user's own, not an activation.
        if (m_focusClickPending && QApplication::activeWindow())
            m_focusClickPending = false;
        UpdateStatusLine();
        updateHover(event);
    }
    // Updated last, because drag() takes its step as the difference between this event and the
    // previous position.
    m_lastMousePosition = Vec<2, float>(event->x(), event->y());
    return true;
}

// Finds the whole feature under a pixel rather than a part of it, and for a road tied to a
// constrained definition the feature of that definition. updateHover() and ShowToolTip() both use
// it, so their results can be compared.
ObjectInfo NavToolBase::pointedFeature(const Vec<2, int>& pixel) const
{
    ObjectInfo hit;
    if (!hitTest(pixel, -1, nullptr, &hit))
        return ObjectInfo();
    ObjectInfo feature = hit.getParentFeature();
    const KvonView* documentView = View();
    const Database* db = documentView ? documentView->Db() : nullptr;
    ObjectInfo definition;
    if (db && feature.valid() && db->GetClassType(feature.classID()) == ClassType_Road
        && TransportationModelUtilities::IsAssociatedWithConstrainedDefinition(db, feature, definition)
        && definition.valid())
        feature = definition.getParentFeature();
    return feature;
}

void NavToolBase::updateHover(QMouseEvent* event)
{
    const Vec<2, int> pixel(event->x(), event->y());
    KvonView* documentView = View();
    // The mouse-over highlight follows the pointer while selection is on.
    if (SelectorManager* selector = documentView ? documentView->getSelectorManager() : nullptr)
        selector->onMousePos(pixel, false);

    auto* widget = dynamic_cast<QWidget*>(view());
    const bool links = linksEnabled();
    // Acts only when links are switched on or off. Switching on forgets the hovered object, so the
    // comparison below sees a change and looks up the link even if the pointer has stayed on the
    // same feature.
    if (links != m_linksWereEnabled) {
        m_linksWereEnabled = links;
        if (!links) {
            m_hyperlink.clear();
            if (widget)
                widget->unsetCursor();
        } else {
            m_hoveredObject = ObjectInfo();
        }
    }
    const bool tips = toolTipsEnabled();
    // Spares the hit test on each move when neither links nor tips need its result.
    if (!links && !tips)
        return;
    const ObjectInfo feature = pointedFeature(pixel);
    // The link lookup goes to the database, so it runs once per feature entered and not for each
    // move across it.
    if (feature != m_hoveredObject) {
        m_hoveredObject = feature;
        if (links) {
            // The old link and cursor go first, so moving to empty space or to a feature without a
            // link leaves neither behind.
            m_hyperlink.clear();
            if (widget)
                widget->unsetCursor();
            if (m_hoveredObject.valid()) {
                m_hyperlink = getFeatureLink(documentView ? documentView->Db() : nullptr,
                                             m_hoveredObject.classFeatureID());
                if (!m_hyperlink.isEmpty() && widget)
                    widget->setCursor(Qt::PointingHandCursor);
            }
        }
    }
    if (tips) {
        // Starting the timer again restarts its delay, so ShowToolTip() runs only once the pointer
        // has rested. The position is kept for it to check that this is still so.
        m_tooltipPosition = Vec<2, float>(event->x(), event->y());
        m_tooltipTimer.start(ToolTipDelayMs);
    }
}

void NavToolBase::ShowToolTip()
{
    m_tooltipTimer.stop();
    if (m_halted || !m_hoveredObject.valid())
        return;
    // The last position also follows presses, so any movement since the timer started cancels the
    // tip.
    if (m_lastMousePosition.x != m_tooltipPosition.x || m_lastMousePosition.y != m_tooltipPosition.y)
        return;
    // The camera or the model may have changed under a resting pointer, so the feature is looked
    // up again and the tip dropped if it differs.
    const ObjectInfo feature =
        pointedFeature(Vec<2, int>(static_cast<int>(m_tooltipPosition.x), static_cast<int>(m_tooltipPosition.y)));
    if (feature != m_hoveredObject)
        return;
    KvonView* documentView = View();
    if (documentView && documentView->Document())
        documentView->ShowTooltipQt(m_hoveredObject.classFeatureID(), false);
}

bool NavToolBase::OnMouseButtonDoubleClick(QMouseEvent* event)
{
    // With a link under the pointer the double click is used up whether or not the link opens; a
    // failure with a reason goes to the status line. Otherwise the base handles it.
    if (linksEnabled() && !m_hyperlink.isEmpty()) {
        m_tooltipTimer.stop();
        QString why;
        if (!openFeatureLink(featureLinkUrl(m_hyperlink), &why) && !why.isEmpty())
            if (KvonView* documentView = View())
                documentView->SetStatusLine(tr("The link was not opened: %1").arg(why).toStdString());
        return true;
    }
    return Tool::OnMouseButtonDoubleClick(event);
}

void NavToolBase::OnViewCursorEnter()
{
    const IView* attached = view();
    // With no active window in the application, the next click will also activate it, and
    // UpdateSelection() must not take that click for a choice. When the view already has the focus
    // the flag is left as it is.
    if (attached && !attached->HasFocus())
        m_focusClickPending = QApplication::activeWindow() == nullptr;
}

void NavToolBase::OnViewCursorLeave()
{
    m_tooltipTimer.stop();
}

void NavToolBase::drag(QMouseEvent* event)
{
    if (m_gizmoTookPress)
        return;
    // The travel is the sum of both axes, measured from the press, and the limit is 10 pixels at
    // 96 dpi or 20 at 192. At 96 dpi, 6 across and 3 down is still a click, while 7 and 5 is a
    // drag. m_moved then stays set even if the pointer returns.
    const int travelled = std::abs(static_cast<int>(m_pressPosition.x - event->x()))
                          + std::abs(static_cast<int>(m_pressPosition.y - event->y()));
    if (travelled > m_dotsPerInch * (10.0f / 96.0f))
        m_moved = true;

    // Control+Shift drags a copy of the selection off instead of the camera.
    if (event->buttons() == Qt::LeftButton && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) {
        // Needs exactly these two modifiers and a selection to copy; with nothing selected the
        // move goes on to the ordinary drag modes below.
        const std::shared_ptr<SelectionSet> selection = GetSelectionSet();
        KvonApplication* app = KvonApplication::Instance();
        if (selection && !selection->queryIsEmpty() && app && app->Clipboard()) {
            // The gesture now belongs to the duplicate, so further moves no longer count as a
            // camera drag.
            m_mouseDown = false;
            app->Clipboard()->onDuplicateSelection(true);
            return;
        }
    }

    const int mode = navToolBaseDragMode(event->buttons(), event->modifiers(), m_newButtonNavigation, m_invertButtons);
    if (mode == Navigation::DragNone)
        return;
    m_navigation.addNavState(Navigation::NavMouseDrag);
    // The step since the previous event, not the whole way from the press. It applies from the
    // first pixel, before the travel has reached the drag limit.
    m_navigation.onMouseDrag(mode, static_cast<double>(event->x() - m_lastMousePosition.x),
                             static_cast<double>(event->y() - m_lastMousePosition.y));
}

// Ends the gesture. A press taken by a gizmo sends its release to the gizmos; otherwise a release
// without real movement is a click, selecting with the left button and opening the menu with the
// right. After a drag neither happens.
bool NavToolBase::OnMouseButtonUp(QMouseEvent* event)
{
    const bool nonGrippable = isNonGrippableUIHit(event);
    if (m_gizmoTookPress || nonGrippable) {
        const MouseEvent release = ConvertToKvonMouseEvent(event);
        for (Gizmo* gizmo : AllGizmos())
            if (auto* scene = dynamic_cast<Gizmo3D*>(gizmo); scene && scene->OnMouseButtonUp(release))
                break;
    } else if (!m_moved && !m_uiHit) {
        if (event->button() == Qt::LeftButton)
            UpdateSelection(event);
        else if (event->button() == Qt::RightButton)
            ShowContextMenu(event);
    }
    m_navigation.removeNavState(Navigation::NavMouseDrag);
    // Brings back the coordinates that the drag had blanked out.
    if (m_mouseDown)
        UpdateStatusLine();
    // The flags are cleared only after the decisions above have read them. The pending focus click
    // goes too, so it affects one release at most.
    m_moved = false;
    m_gizmoTookPress = false;
    m_uiHit = false;
    m_mouseDown = false;
    m_focusClickPending = false;
    return false;
}

bool NavToolBase::OnMouseWheel(QWheelEvent* event)
{
    const QPointF at = event->position();
    m_navigation.onMouseWheel(at.x(), at.y(), event->angleDelta().y());
    return true;
}

bool NavToolBase::OnMove3D(const SpaceMouseEvent& event)
{
    // The values drive pan (0 and 1), height (2), pitch (3) and turn (5), each on its own and
    // skipped at zero; index 4 is not read.
    const double* v = event.values;
    if (v[0] != 0.0 || v[1] != 0.0)
        m_navigation.pan(v[0] * 0.25, v[1] * 0.25);
    // The speed grows with the height between camera and target: a difference of 100 gives 100 *
    // 4.5 + 250 = 700, so a value of 0.5 moves 350. The constant 250 keeps the camera moving when
    // both are level.
    if (v[2] != 0.0)
        m_navigation.elevate((std::abs(m_navigation.pos().z - m_navigation.target().z) * 4.5 + 250.0) * v[2]);
    if (v[3] != 0.0)
        m_navigation.pitch(v[3] * 1140.0);
    if (v[5] != 0.0)
        m_navigation.turn(v[5] * 1140.0);
    return true;
}

// Offers the key in a fixed order: Escape to cancel a drag, the 3D gizmos, navigation, commands on
// the selection, and last the link keys. The first to use it returns true, so Escape during a drag
// leaves the selection alone.
bool NavToolBase::OnKeyDown(QKeyEvent* event)
{
    if (suspended())
        return false;
    const int key = event->key();
    if (!m_gizmoTookPress && m_mouseDown && key == Qt::Key_Escape) {
        // Cancels the drag: the camera goes back to where the press found it.
        m_mouseDown = false;
        m_navigation.removeNavState(Navigation::NavMouseDrag);
        if (ICanvas* target = canvas(); ICamera* camera = target ? target->getCamera() : nullptr)
            camera->setViewPoint(m_viewPointAtPress);
        // The navigation keeps parameters of its own and would continue from the abandoned
        // position unless it read the restored camera.
        initializeViewParams(false);
        return true;
    }
    for (Gizmo* gizmo : AllGizmos())
        if (auto* scene = dynamic_cast<Gizmo3D*>(gizmo); scene && scene->KeyTest(key))
            return true;
    if (toggleNavState(event))
        return true;

    KvonView* documentView = View();
    KvonDocument* doc = documentView ? documentView->Document() : nullptr;
    const std::shared_ptr<SelectionSet> selection = doc ? doc->GetSelectionSet() : nullptr;
    // True only if the view and the document exist as well, so the branches below that require it
    // use both without testing them again.
    const bool selected = selection && !selection->queryIsEmpty();
    if (key == Qt::Key_Escape && selected) {
        // A part selected on its own gives way to its feature first.
        if (selection->getOnlySelectedObject().featurePartID() != -1)
            selection->selectParentFeature();
        else
            selection->clear();
        return true;
    }
    if (key == Qt::Key_F && selected) {
        documentView->ZoomToSelection();
        return true;
    }
    // The selection is cleared only after a deletion that succeeded; otherwise it stays and the
    // key is passed on.
    if (key == Qt::Key_Delete && selected && doc->DeleteSelection(true)) {
        selection->clear();
        return true;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Control and Shift may go down in either order: the key pressed second finds the other among
    // the modifiers. The release of either one in OnKeyUp() ends it the same way.
    if ((key == Qt::Key_Control && (modifiers & Qt::ShiftModifier))
        || (key == Qt::Key_Shift && (modifiers & Qt::ControlModifier))) {
        m_linkKeysHeld = true;
        return true;
    }
    return false;
}

bool NavToolBase::OnKeyUp(QKeyEvent* event)
{
    if (suspended())
        return false;
    if (toggleNavState(event))
        return true;
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if ((key == Qt::Key_Control && (modifiers & Qt::ShiftModifier))
        || (key == Qt::Key_Shift && (modifiers & Qt::ControlModifier))) {
        m_linkKeysHeld = false;
        return true;
    }
    return false;
}

bool NavToolBase::toggleNavState(QKeyEvent* event)
{
    const bool press = event->type() == QEvent::KeyPress;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Only presses are filtered by modifiers. A release must get through even if Control went down
    // meanwhile, or the movement started by the press would never stop.
    if (press) {
        if (modifiers & ~(Qt::ShiftModifier | Qt::KeypadModifier))
            return false;
        if (modifiers == (Qt::ShiftModifier | Qt::KeypadModifier))
            return false;
    }
    const int key = event->key();

    if (key == Qt::Key_Shift) {
        // Shift turns the held key's movement into its shifted one and back.
        const NavToolBaseKeyStates* held = navToolBaseKeyStates(m_lastNavigationKey);
        // Nothing to switch when no navigation key is held or when the key moves the same way with
        // Shift, as Plus and Q do.
        if (!held || held->state(false, true) == held->state(true, true))
            return false;
        const int plain = held->state(false, m_invertArrow);
        const int shifted = held->state(true, m_invertArrow);
        if (press) {
            // With W held and the arrows not swapped, pressing Shift replaces NavMoveForward with
            // NavOrbitUp, and releasing it brings NavMoveForward back.
            m_navigation.removeNavState(plain);
            m_navigation.addNavState(shifted);
        } else {
            m_navigation.addNavState(plain);
            m_navigation.removeNavState(shifted);
        }
        return shifted != 0;
    }

    // 1 and 0 move only from the keypad.
    if (press && (key == Qt::Key_1 || key == Qt::Key_0) && modifiers != Qt::KeypadModifier)
        return false;
    const NavToolBaseKeyStates* states = navToolBaseKeyStates(key);
    if (!states)
        return false;
    // Chosen by the modifiers of this event. If Shift changed while the key was held, the branch
    // above has already exchanged the states, so a release removes the one now active.
    const int state = states->state(modifiers == Qt::ShiftModifier, m_invertArrow);
    // A key held down repeats its press and release: the movement goes on.
    if (event->isAutoRepeat())
        return state != 0;
    // Remembers only the latest key pressed, for the Shift branch above; -1 matches no entry in
    // the table.
    m_lastNavigationKey = press ? key : -1;
    if (press)
        m_navigation.addNavState(state);
    else
        m_navigation.removeNavState(state);
    return state != 0;
}

void NavToolBase::OnViewLostFocus()
{
    // Keys held while the focus leaves would otherwise keep the camera moving;
    // their releases go elsewhere, so nothing counts as held any more, or a
    // later Shift would start the held key's shifted movement.
    m_navigation.resetNavStates();
    m_lastNavigationKey = -1;
    m_linkKeysHeld = false;
}

// Turns a click into a change of the selection: a part selects itself, a plain click replaces,
// Control toggles, and a plain click on the feature already selected alone widens the selection.
void NavToolBase::UpdateSelection(QMouseEvent* event)
{
    if (!m_selectionEnabled)
        return;
    if (m_focusClickPending) {
        // The click only activated the window.
        m_focusClickPending = false;
        return;
    }
    KvonView* documentView = View();
    SelectorManager* selector = documentView ? documentView->getSelectorManager() : nullptr;
    if (!event || !selector)
        return;
    std::set<ObjectInfo> objects;
    const Vec<2, int> click(event->x(), event->y());
    // The click is passed as both corners of a region, so it covers one point; of the objects
    // returned, the first in the set's order is used.
    selector->resolveSelection(click, click, objects);
    if (!objects.empty() && IsGizmo(*objects.begin()))
        return; // gizmos take their own clicks
    const ObjectInfo hit = objects.empty() ? ObjectInfo() : *objects.begin();

    const std::shared_ptr<SelectionSet> selection = GetSelectionSet();
    if (!selection)
        return;
    const bool control = event->modifiers() & Qt::ControlModifier;
    // A click on empty space clears the selection, but with Control held it is kept, so a missed
    // Control+click does not lose it.
    if (!hit.valid()) {
        if (!control)
            selection->clear();
        return;
    }
    const ClassID classId = hit.classID();
    const int64_t featureId = hit.featureID();
    // Asked before any branch changes the selection, because it decides between replacing and
    // adding siblings.
    const bool only = selection->queryContainsOnly(classId, featureId);
    const bool part = hit.featurePartID() != -1 && selector->supportsSubSelection(hit);
    if (part) {
        selection->selectFeaturePart(classId, featureId, hit.featurePartID());
    } else if (only && !control) {
        // A second click on the only selected feature adds its markup
        // siblings; intersections keep their own second-click reaction.
        const Database* db = documentView->Db();
        if (db && db->GetClassType(classId) != ClassType_Intersection) {
            api::InternalSelectionSet siblings(db);
            api::MarkupSelector(db).SelectSiblings(siblings, classId, featureId);
            if (!siblings.queryIsEmpty())
                selection->combineSet(SelectionSet::Add, siblings);
        }
    } else if (featureId > 0) {
        // With A and B selected, Control+click on B leaves A and on C adds C. Without Control, or
        // with nothing selected yet, the clicked feature becomes the whole selection.
        if (!control || selection->queryIsEmpty()) {
            selection->combineFeature(SelectionSet::Replace, classId, featureId);
        } else {
            // A copy: toggling changes the selection being read.
            const std::vector<ClassFeatureID> toggled{hit.classFeatureID()};
            for (const ClassFeatureID& id : toggled)
                selection->combineFeature(selection->queryContains(id) ? SelectionSet::Remove : SelectionSet::Add,
                                          id.classID, id.featureID);
        }
    } else {
        return;
    }
    // Comes after the change, because the function reads the resulting selection. The early
    // returns above do not reach it.
    ProcessClearanceEnvelopeVisibility(ObjectInfo(classId, featureId));
}

// Asks for the clearance envelope of a bridge when a single component of it is selected and the
// bridge has parts. In each other case it sends a request to hide it, so an earlier envelope does
// not stay behind. It works on the application's active document.
void NavToolBase::ProcessClearanceEnvelopeVisibility(const ObjectInfo& object)
{
    KvonApplication* app = KvonApplication::Instance();
    KvonDocument* document = app ? app->ActiveDocument() : nullptr;
    const std::shared_ptr<BridgeFrameworkReactors> reactors = document ? document->bridgeReactors() : nullptr;
    const std::shared_ptr<Platform::Properties::Property> envelope =
        reactors ? reactors->getProperty(BridgeFrameworkReactors::BR_CLEARANCEENVELOPE_TOGGLE) : nullptr;
    if (!envelope)
        return;
    const std::shared_ptr<SelectionSet> selection = document->GetSelectionSet();
    const Database* db = document->Model() ? document->Model()->Db() : nullptr;
    const ClassType type = db && object.valid() ? db->GetClassType(object.classID()) : -1;
    // The count is tested as well as the type, since the clicked component may be one of several
    // selected.
    if (selection && Bridge::IsComponentClassType(type, false) && selection->queryCount() == 1) {
        const ObjectInfo bridge = navToolBaseBridgeOf(db, object);
        if (bridge.valid() && navToolBaseBridgeHasParts(db, bridge)) {
            envelope->setValue(BridgeFrameworkReactors::createClearanceEnvelopeRequest(true, bridge.classFeatureID()));
            return;
        }
    }
    envelope->setValue(BridgeFrameworkReactors::createClearanceEnvelopeRequest(false, ClassFeatureID()));
}

void NavToolBase::ShowContextMenu(QMouseEvent* event)
{
    if (!navToolBaseEditing().isTrue())
        return; // no menu on a model the user cannot edit
    KvonView* documentView = View();
    if (!documentView || !event)
        return;
    ObjectInfo hit;
    if (!hitTest(Vec<2, int>(event->x(), event->y()), -1, nullptr, &hit))
        hit = ObjectInfo();
    // A copy of the selection: the menu's actions may change it.
    std::vector<ClassFeatureID> selected;
    if (const std::shared_ptr<SelectionSet> selection = GetSelectionSet())
        selection->queryClassFeatureIDs(-1, selected);
    std::unique_ptr<ContextMenuSelect> menu;
    if (!selected.empty()) {
        // The menu acts on the clicked feature only if it is selected: with A and B selected, a
        // right click on B targets B, while one on C or on empty space targets A.
        const ObjectInfo target = hit.valid() && std::find(selected.begin(), selected.end(), hit.classFeatureID())
                                                     != selected.end()
                                      ? hit.getParentFeature()
                                      : ObjectInfo(selected.front());
        menu = std::make_unique<ContextMenuSelect>(documentView, this, target, true);
    } else {
        // With nothing selected the menu is built for what lies under the pointer, or for the
        // undefined object over empty space.
        menu = std::make_unique<ContextMenuSelect>(documentView, this, hit.valid() ? hit : ObjectInfo::Undef(), false);
    }
    menu->exec(event->globalPos());
}

void NavToolBase::UpdateStatusLine()
{
    KvonView* documentView = View();
    if (!documentView)
        return;
    const Unit unit = uiplatform::service::UIPlatform::GetUnit(static_cast<UnitType>(2));
    // Runs on each hover move, so the translated unit text is fetched again only when the unit has
    // changed.
    if (unit != m_cachedUnit) {
        m_cachedUnit = unit;
        m_unitText = uiplatform::service::UIPlatform::GetTrUnitString(unit, true);
    }
    Vec3d coordinate;
    // A single blank clears the line when there is no cursor coordinate to show.
    std::string text = " ";
    if (documentView->lastCursorCoordinate(coordinate))
        text = CursorCoordinateText(*documentView, coordinate, m_unitText);
    documentView->SetStatusLine(text);
}

std::string NavToolBase::CursorCoordinateText(const KvonView& view, const Vec3d& coordinate, const std::string& unit)
{
    char buffer[256];
    // Longitude and latitude are degrees; only the height is in the unit.
    const std::shared_ptr<CRSHelper> crs = view.crsHelper();
    const bool geographic = crs && crs->UserIsGeographic();
    const char* degrees = geographic ? "\u00b0" : "";
    const int planDecimals = CursorReadout::planDecimals(crs ? crs->UserCRS() : nullptr, geographic);
    const int heightDecimals = CursorReadout::heightDecimals();
    // With four plan decimals and two for the height, a geographic (7.5, 50.25, 120) in "m" reads
    // "X: 7.5000° Y: 50.2500° Z: 120.00 m". snprintf cuts a longer text at the buffer's size and
    // still terminates it.
    std::snprintf(buffer, sizeof buffer, "X: %.*f%s Y: %.*f%s Z: %.*f %s", planDecimals, coordinate.x, degrees,
                  planDecimals, coordinate.y, degrees, heightDecimals, coordinate.z, unit.c_str());
    return buffer;
}

// No release counts as such a hit here. A true result would make OnMouseButtonUp() hand the
// release to the gizmos instead of selecting or opening the menu.
bool NavToolBase::isNonGrippableUIHit(QMouseEvent*)
{
    return false;
}

} // namespace kvon
