/*
 * Builds the road's context menu for the road itself, for a selected element and for a grip, and
 * carries out the edits chosen there. Plan view offers edits of the horizontal alignment and
 * profile view those of the vertical one; the road's general items follow the element items in
 * both. An edit changes a copy of the alignment or profile, and the live one is replaced after the
 * change has worked, so a refusal leaves nothing to restore. Horizontal edits then end the action
 * themselves, while profile edits go through commitVertical or abortVertical, which also tell
 * listeners. The display check boxes keep their states in a shared serializer, which
 * initCheckBoxStates must fill before the menus read them.
 */
#include "RoadContextMenu.h"

#include "ConvertGeometrySubMenu.h"
#include "RoadAssemblySubMenu.h"
#include "RoadDrainageContextSubMenu.h"
#include "RoadMenuSupport.h"
#include "RoadSiteDesignContextSubMenu.h"
#include "RoadStructuresContextSubMenu.h"

#include <RoadsHighwaysUi/DrawTools/DesignSpeedAdding.h>
#include <RoadsHighwaysUi/RoadsHighwaysUiConstants.h>

#include <Framework/Common/DesignGeometryMessageKeys.h>
#include <Framework/Common/RoadComponentActionIds.h>
#include <Framework/FeaturePropertySystem/SelectionInfo.h>
#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonMainWindow.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/NavToolBase.h>

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/FeaturePropertySystemCheckboxStateSerializer.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_ModelCore/IRoadModel.h>

#include <QString>
#include <QStringList>

namespace kvon {

using Context = AppLayer::InteractionContext;
using DesignGeom::HAlignment;
using DesignGeom::HCurveType;
using DesignGeom::StatusCode;
using Serializer = FeaturePropertySystemCheckboxStateSerializer;

// These texts serve both as menu ids and as the keys of the stored check box states, so changing
// one loses the link to its stored state.
const char* const RoadContextMenu::ShowRoadGeometry = "ShowRoadGeometry";
const char* const RoadContextMenu::ShowDesignSpeed = "ShowDesignSpeed";
const char* const RoadContextMenu::ShowSuperElevations = "ShowSuperElevations";

namespace {

// Ties the stored state of one check box to the facet it shows or hides, so registering and
// toggling can work from one table.
struct RcmToggle {
    const char* key;
    // Points to a list defined elsewhere, which is read when the levels are needed and not when
    // the table is built.
    const std::vector<std::string>* levels;
    Context::eFacet facet;
    // The state used at registration when none is stored yet.
    bool registeredOn;
};

// The table is a local static, so it is built at the first call and not during start-up, when
// constants of other source files might not be ready.
const std::vector<RcmToggle>& rcmToggles()
{
    static const std::vector<RcmToggle> toggles = {
        {RoadContextMenu::ShowRoadGeometry, &ShowRoadGeometryLevels, Context::eFacetGeometry, true},
        {RoadContextMenu::ShowDesignSpeed, &ShowDesignSpeedLevels, Context::eFacetDesignSpeed, false},
        {RoadContextMenu::ShowSuperElevations, &ShowSuperElevationsLevels, Context::eFacetSuperelevation, false},
    };
    return toggles;
}

Dom rcmLevels(const RcmToggle& toggle)
{
    Dom levels = Dom::Array();
    for (const std::string& level : *toggle.levels)
        levels.append(level);
    return levels;
}

// A key without a stored state reads as off here, even for the road geometry, whose registration
// default is on. The menus therefore show the right tick just after initCheckBoxStates has run.
bool rcmState(const char* key)
{
    return Serializer::Instance().getCheckboxState(key, false);
}

bool rcmOffersSuperelevation(const ModelCore::IRoadModel& road)
{
    return road.supportsSuperelevation();
}

} // namespace

RoadContextMenu::RoadContextMenu(std::shared_ptr<IDesignGeometryDef> geometry, NavToolBase* tool)
    : DesignGeometryContextMenuHandlerUi(std::move(geometry), tool)
{
}

RoadContextMenu::~RoadContextMenu() = default;

// Reads the present state before registering it again, so a choice made earlier in the session
// survives and the table's default applies to a key that has none.
void RoadContextMenu::initCheckBoxStates()
{
    for (const RcmToggle& toggle : rcmToggles()) {
        const bool state = Serializer::Instance().getCheckboxState(toggle.key, toggle.registeredOn);
        Serializer::Instance().setCheckboxState(toggle.key, Serializer::SerializationLevel::ModelSession,
                                                rcmLevels(toggle), state, true);
    }
}

// Flips the stored state, then passes the state read back to the view's facet, so tick and display
// agree: from on, false is stored and the facet is set to false. An unknown key changes nothing
// and still gives true.
bool RoadContextMenu::toggle(const char* key)
{
    for (const RcmToggle& toggle : rcmToggles()) {
        // Compared as strings, since comparing the two pointers would test addresses and not text.
        if (std::string(toggle.key) != key)
            continue;
        Serializer::Instance().setCheckboxState(key, Serializer::SerializationLevel::ModelSession, rcmLevels(toggle),
                                                !rcmState(key), false);
        // Must come after the state is stored; read earlier, it would give the facet the old
        // value.
        if (Context* context = Context::GetInteractionContext())
            context->setFacet(toggle.facet, rcmState(key));
    }
    return true;
}

// ---------------------------------------------------------------- asset menu

template <typename SubMenu>
unsigned RoadContextMenu::addAssetSubMenu(const char* id, const char* text)
{
    // The sub-menu is filled before it is attached and works on the same geometry and tool as this
    // menu. The count returned is that of its items; the entry that opens it and the separator are
    // not counted.
    auto subMenu = std::make_shared<SubMenu>(m_designGeometry, m_tool);
    const unsigned count = subMenu->getAssetMenus(Dom());
    addSubMenu(id, text, subMenu, true);
    addSeparator();
    return count;
}

// A component road gets the display, view and component items first. The structure, site design
// and drainage sub-menus follow for every road, and also when no road is active.
unsigned RoadContextMenu::getAssetMenus(const Dom& selection)
{
    unsigned count = DesignGeometryContextMenuHandlerUi::getAssetMenus(selection);
    const auto road = roadmenu::activeRoad();
    if (road && road->isComponentRoad()) {
        // The action keeps the key as a pointer, which works because the keys are constants that
        // last for the whole program; a temporary string's pointer must not be passed here.
        const auto toggleOf = [this](const char* key) { return [this, key](const Dom&) { return toggle(key); }; };
        addMenu(ShowRoadGeometry, "Show Road Geometry", toggleOf(ShowRoadGeometry), std::string(), true, true,
                rcmState(ShowRoadGeometry));
        addMenu(ShowDesignSpeed, "Show Design Speed", toggleOf(ShowDesignSpeed), std::string(), true, true,
                rcmState(ShowDesignSpeed));
        // A road without superelevation gets the item disabled and without a tick, even when the
        // stored state is on from another road.
        const bool superelevation = rcmOffersSuperelevation(*road);
        addMenu(ShowSuperElevations, "Show Superelevation", toggleOf(ShowSuperElevations), std::string(),
                superelevation, true, superelevation && rcmState(ShowSuperElevations));
        addSeparator();
        addMenu("RoadContextMenuEdit_ShowProfileView", "Show Profile View",
                [this](const Dom&) { return onShowProfileView(); });
        addMenu("RoadContextMenuEdit_ShowCrossSectionView", "Show Cross Section View",
                [this](const Dom&) { return onShowCrossSectionView(); });
        addSeparator();
        addMenu("InsertComponent", "Insert Road Component",
                roadmenu::triggering(RoadComponentActions::PlaceRoadComponents));
        addMenu("PlaceDecorations", "Place Decorations",
                roadmenu::triggering(RoadComponentActions::PlaceRoadDecorations));
        // The 7 stands for the three check boxes, two views and two component items added above,
        // and must change with them. With the two items of Road Assembly this adds 9.
        count += 7 + addAssetSubMenu<RoadAssemblySubMenu>("RoadAssembly", "Road Assembly");
        // A design speed can be added just while design speeds are shown, so the user sees the
        // result of the edit.
        if (rcmState(ShowDesignSpeed)) {
            addMenu("AddDesignSpeed", "Add Design Speed", [this](const Dom&) { return onAddDesignSpeed(); });
            addSeparator();
            ++count;
        }
    }
    count += addAssetSubMenu<RoadStructuresContextSubMenu>("Structures", "Add Structure");
    count += addAssetSubMenu<RoadSiteDesignContextSubMenu>("SiteDesign", "Site Design");
    count += addAssetSubMenu<RoadDrainageContextSubMenu>("Drainage", "Drainage");
    return count;
}

bool RoadContextMenu::onShowProfileView()
{
    KvonView* view = m_tool ? m_tool->View() : nullptr;
    if (!view)
        return false;
    view->ShowRoadProfileView(true);
    return true;
}

// Needs a tool with a local edit coordinate system. The panel is opened through an event; without
// a context nothing opens, yet the result is true.
bool RoadContextMenu::onShowCrossSectionView()
{
    if (!m_tool || !m_tool->localEditCS())
        return false;
    if (Context* context = Context::GetInteractionContext())
        context->fireShowRoadCrossSectionPanel(true, false, 0.0);
    return true;
}

bool RoadContextMenu::onAddDesignSpeed()
{
    KvonView* view = m_tool ? m_tool->View() : nullptr;
    // The user is asked before the other conditions are tested; a cancelled question gives no
    // value and ends the command without a message.
    const std::optional<double> speed = DesignSpeedAdding::AskSpeed(view ? view->Model() : nullptr);
    Context* context = Context::GetInteractionContext();
    const auto road = roadmenu::activeRoad();
    // The tests run from left to right, so the speed is added last, when everything it needs is
    // there. If adding fails, no event is fired and the action is not ended here.
    if (!speed || !context || !road || !m_designGeometry
        || !DesignSpeedAdding::AddAtPickedStation(road->id(), road->id(), *speed, m_designGeometry.get()))
        return false;
    context->fireDesignSpeedModified(Context::eSourceContextMenu, road->id(), true);
    endAction(Dom::Object());
    return true;
}

// ---------------------------------------------------------------- element menu

bool RoadContextMenu::planView(const SelectionInfo& selection) const
{
    // The tool knows the view as it is now; the flag stored in the selection is used when there is
    // no tool.
    return m_tool ? m_tool->isPlanView() : selection.planView;
}

// Decides whether the conversion entry is enabled and whether its option 1, the
// spiral-curve-spiral, is. Callers must have checked that there is a geometry. The options are
// counted even when the entry is disabled.
unsigned RoadContextMenu::addConvertSubMenu(const SelectionInfo& selection, bool grip)
{
    const HAlignment& h = m_designGeometry->getConstraintManager()->horizontal();
    std::set<int> disabled;
    bool enabled = true;
    const auto unsupported = [&h](const std::string& id) {
        // Curves the kernel cannot convert: an id naming no element or PI.
        return h.elementIndex(id) < 0 && roadmenu::piVertex(h, id) < 0;
    };
    // An id that names no element gives false, so callers must also ask `unsupported`.
    const auto isArc = [&h](const std::string& id) {
        const int i = h.elementIndex(id);
        return i >= 0 && h.elements()[std::size_t(i)].getHCurveType() == HCurveType::Arc;
    };
    const std::vector<std::string>& ids = selection.elemIds;
    if (!grip) {
        // The tests apply to a single selected element. An arc next to another arc keeps its other
        // options and loses the spiral-curve-spiral alone.
        if (ids.size() == 1) {
            if (unsupported(ids.front()))
                enabled = false;
            else if (roadmenu::arcBesideArc(h, ids.front()))
                disabled.insert(1);
        }
    } else if (selection.gripTypeString == "PIGrip") {
        // The grip names a PI and not its arc, so the arc's id is taken from the vertex before its
        // neighbours are looked at. The index test must stay first, since -1 would turn into a
        // huge index.
        if (ids.size() == 1) {
            const int vertex = roadmenu::piVertex(h, ids.front());
            if (vertex >= 0 && h.vertex(std::size_t(vertex)).type == DesignGeom::HPIType::Arc
                && roadmenu::arcBesideArc(h, h.vertex(std::size_t(vertex)).arcGuid))
                disabled.insert(1);
            enabled = !unsupported(ids.front());
        }
    } else {
        // The size is tested first because the next tests read two ids. Between two lines the
        // entry is enabled, between a line and an arc it is not, and one unknown id among several
        // also disables it.
        enabled = ids.size() >= 2 && !isArc(ids[0]) && !isArc(ids[1]);
        for (const std::string& id : ids)
            enabled = enabled && !unsupported(id);
    }
    auto subMenu = std::make_shared<ConvertGeometrySubMenu>(m_designGeometry, m_tool, disabled);
    // The selection must be given before the options are built, since these are asked for with an
    // empty selection just below.
    subMenu->setSelectionInfo(selection.toDom());
    const unsigned count = grip ? subMenu->getGripMenus(Dom()) : subMenu->getElementMenus(Dom());
    addSubMenu("ConvertGeometry", "Convert Geometry", subMenu, enabled);
    addSeparator();
    return count;
}

// Puts what suits the clicked element in front of the road's general items. Without an element id
// or a geometry the result is 0 and the general items are missing too.
unsigned RoadContextMenu::getElementMenus(const Dom& selection)
{
    const SelectionInfo info = SelectionInfo::fromDom(selection);
    if (info.elemIds.empty() || !m_designGeometry)
        return 0;
    const std::string& id = info.elemIds.front();
    unsigned count = 0;
    if (planView(info)) {
        const HAlignment& h = m_designGeometry->getConstraintManager()->horizontal();
        const int index = h.elementIndex(id);
        // A line offers a new curve and any other known element a conversion; an id that names no
        // element adds nothing in plan view.
        if (index >= 0 && h.elements()[std::size_t(index)].getHCurveType() == HCurveType::Line) {
            const Vec3d at = roadmenu::toGeometry(m_tool, m_designGeometry.get(), info.mouseLocLCS);
            DesignGeom::HLocation location;
            // The clicked point must lie on the element that is selected. onAddCurve makes the
            // same test, so a click that would be refused there is not offered here.
            if (h.locate(Vec2d(at.x, at.y), location, 1e9) && location.element == index) {
                addMenu("AddCurve", "Add Curve", [this](const Dom& click) { return onAddCurve(click); });
                addSeparator();
                ++count;
            }
        } else if (index >= 0) {
            count += addConvertSubMenu(info, false);
        }
    } else if (!id.empty()) {
        // In profile view the element is found from the mouse position, not from the id. A
        // vertical curve gives two items; a tangent, or a point where no element is found, gives
        // Add PVI, which onAddPVI then refuses if there is no profile.
        DesignGeom::ProfileGeomData element;
        const Vec3d at = roadmenu::toGeometry(m_tool, m_designGeometry.get(), info.mouseLocLCS);
        if (findVerticalElementAtPoint(at, element) && element.kind == DesignGeom::VElementKind::Curve) {
            addMenu("RemoveVerticalCurve", "Remove Vertical Curve",
                    [this](const Dom& click) { return onRemoveVerticalCurve(click); }, "delete_16.png");
            addSeparator();
            addMenu("CurveProperties", "Curve Properties", [this](const Dom& click) { return onCurveProperties(click); });
            count += 2;
        } else {
            addMenu("AddPVI", "Add PVI", [this](const Dom& click) { return onAddPVI(click); });
            ++count;
        }
        addSeparator();
    }
    return count + getAssetMenus(selection);
}

// ---------------------------------------------------------------- grip menu

unsigned RoadContextMenu::getGripMenus(const Dom& selection)
{
    unsigned count = DesignGeometryContextMenuHandlerUi::getGripMenus(selection);
    const SelectionInfo info = SelectionInfo::fromDom(selection);
    // Just these two grip types belong to the horizontal geometry that can be converted; other
    // grips keep the items of the base class.
    if (m_designGeometry && (info.gripTypeString == "PIGrip" || info.gripTypeString == "GeometryPointGrip"))
        count += addConvertSubMenu(info, true);
    return count;
}

// ---------------------------------------------------------------- horizontal edits

bool RoadContextMenu::onAddCurve(const Dom& click)
{
    const SelectionInfo info = SelectionInfo::fromDom(click["_selectionInfo"]);
    if (!m_designGeometry || info.elemIds.size() != 1) {
        roadmenu::refuse("You cannot add a curve here.");
        return false;
    }
    HAlignment& h = m_designGeometry->getConstraintManager()->horizontal();
    const Vec3d at = roadmenu::toGeometry(m_tool, m_designGeometry.get(), info.mouseLocLCS);
    DesignGeom::HLocation location;
    const int index = h.elementIndex(info.elemIds.front());
    // The new PI is inserted right behind this vertex: with vertex 2 it is given index 3.
    const int vertex = roadmenu::tangentVertex(h, info.elemIds.front());
    HAlignment changed = h;
    // The tangent is split at the click by a new PI there; a curve needs
    // the PI moved off the line, which the user does next.
    if (index < 0 || vertex < 0 || !h.locate(Vec2d(at.x, at.y), location, 1e9) || location.element != index
        || changed.insertPI(std::size_t(vertex) + 1, location.point) != StatusCode::Ok) {
        roadmenu::refuse("You cannot add a curve here.");
        return false;
    }
    // `h` refers to the live alignment, so this assignment is the edit itself; up to here just the
    // copy has changed.
    h = changed;
    Dom value = Dom::Object();
    value[DesignGeometry::Msg_SourceOfChange] = std::uint64_t(1);
    endAction(value);
    return true;
}

// Removes the point between two elements or a whole PI, depending on the grip, and refuses any
// other selection with a message.
bool RoadContextMenu::onRemovePoint(const Dom& click)
{
    const SelectionInfo info = SelectionInfo::fromDom(click["_selectionInfo"]);
    bool removed = false;
    HAlignment changed;
    if (m_designGeometry) {
        const HAlignment& h = m_designGeometry->getConstraintManager()->horizontal();
        changed = h;
        const std::vector<std::string>& ids = info.elemIds;
        if (info.gripTypeString == "GeometryPointGrip") {
            // One id naming the three elements at the point, or the two tangents.
            std::vector<std::string> parts;
            // The single id is split at its spaces: "a b c" gives the outer elements a and c, and
            // the middle one is dropped. Any other number of parts clears the list, which leads to
            // the refusal below.
            if (ids.size() == 1) {
                const QStringList split = QString::fromStdString(ids.front()).split(QLatin1Char(' '));
                for (const QString& part : split)
                    parts.push_back(part.toStdString());
                if (parts.size() == 3)
                    parts = {parts[0], parts[2]};
                else
                    parts.clear();
            } else if (ids.size() == 2) {
                parts = ids;
            }
            DesignGeom::CurveChangeInfo changes;
            // removePoint writes its result into `changed`; the change details it also fills in
            // are not needed here.
            removed = parts.size() == 2 && removePoint(h, parts[0], parts[1], changed, changes, true);
        } else if (info.gripTypeString == "PIGrip" && (ids.size() == 1 || ids.size() == 3)) {
            // The first id names the PI, whether there are one or three. The index is found in the
            // live alignment and holds for `changed` too, which is still an equal copy.
            const int vertex = roadmenu::piVertex(h, ids.front());
            removed = vertex >= 0 && changed.deletePI(std::size_t(vertex)) == StatusCode::Ok;
        }
    }
    if (!removed) {
        roadmenu::refuse("You cannot remove a point here.");
        return false;
    }
    // `removed` can be true just when there is a geometry, so the pointer needs no second test.
    m_designGeometry->getConstraintManager()->horizontal() = changed;
    Dom value = Dom::Object();
    value[DesignGeometry::Msg_SourceOfChange] = std::uint64_t(1);
    endAction(value);
    return true;
}

// ---------------------------------------------------------------- profile edits

bool RoadContextMenu::findVerticalElementAtPoint(const Vec3d& point, DesignGeom::ProfileGeomData& element) const
{
    // Cleared first, so a caller does not see an earlier element after a false result.
    element = DesignGeom::ProfileGeomData();
    if (!roadmenu::activeRoad() || !m_designGeometry)
        return false;
    const auto manager = m_designGeometry->getConstraintManager();
    double station = 0.0, offset = 0.0;
    // The profile is measured along the road, so the point's x and y are first turned into a
    // station on the horizontal alignment. The point's height plays no part in finding the
    // element.
    if (!manager->hasProfile() || !manager->horizontal().getStationOffset(Vec2d(point.x, point.y), station, offset, 1e9))
        return false;
    element = manager->vertical().getGeomDataAtStation(station);
    return element.kind != DesignGeom::VElementKind::None;
}

// Without an active road the id is -1 in both parts, so the abort event can still be sent.
ClassFeatureID RoadContextMenu::selectedFeature() const
{
    if (const auto road = roadmenu::activeRoad())
        return road->id();
    return ClassFeatureID(ClassID(-1), -1);
}

// Ends the edit first and tells listeners afterwards, so they hear of a finished edit. Call it
// once the live profile has been replaced; without a context neither step happens.
void RoadContextMenu::commitVertical(const ClassFeatureID& feature)
{
    Context* context = Context::GetInteractionContext();
    if (!context)
        return;
    endAction(Dom::Object());
    context->fireDesignGeometryModified(Context::eSourceContextMenu, 2, feature, true);
}

// Just tells listeners; there is nothing to undo, because callers reach this before the live
// profile has changed.
void RoadContextMenu::abortVertical(const ClassFeatureID& feature)
{
    if (Context* context = Context::GetInteractionContext())
        context->fireDesignGeometryEditAborted(Context::eSourceContextMenu, 2, feature);
}

bool RoadContextMenu::onAddPVI(const Dom& click)
{
    if (!m_tool || !m_tool->localEditCS() || !m_designGeometry)
        return false;
    const Vec3d screen = roadmenu::clickPoint(click);
    Vec3d point;
    const bool hit = roadmenu::screenToGeometry(m_tool, m_designGeometry.get(), screen.x, screen.y, point);
    const auto road = roadmenu::activeRoad();
    // A hit without an active road ends silently, while a click that misses the geometry goes on
    // to the message below.
    if (hit && !road)
        return false;
    const ClassFeatureID feature = selectedFeature();
    const auto manager = m_designGeometry->getConstraintManager();
    double station = 0.0, offset = 0.0;
    // Works on a copy. The chain must keep its order, since the station has to be known before the
    // PVI is inserted: a click at station 120 and height 35.5 calls insertPVI(120, 35.5).
    DesignGeom::VProfile profile = manager->vertical();
    // A PVI splits a tangent of the profile; on a curve it is refused.
    const bool added = hit && manager->horizontal().getStationOffset(Vec2d(point.x, point.y), station, offset, 1e9)
                       && manager->hasProfile() && profile.insertPVI(station, point.z) == StatusCode::Ok;
    if (!added) {
        roadmenu::refuse("You cannot add a PVI here.");
        abortVertical(feature);
        return false;
    }
    manager->vertical() = profile;
    commitVertical(feature);
    return true;
}

// Finds the element again from the click instead of keeping the one found when the menu was built.
// True also means that there is a geometry and an active road, so callers use the geometry without
// a test.
bool RoadContextMenu::verticalElementAtClick(const Dom& click, DesignGeom::ProfileGeomData& element) const
{
    const Vec3d screen = roadmenu::clickPoint(click);
    Vec3d point;
    return roadmenu::screenToGeometry(m_tool, m_designGeometry.get(), screen.x, screen.y, point)
           && findVerticalElementAtPoint(point, element);
}

bool RoadContextMenu::onRemoveVerticalCurve(const Dom& click)
{
    DesignGeom::ProfileGeomData element;
    // A click that finds no element ends without a message; an element that is no curve goes on to
    // the refusal below.
    if (!verticalElementAtClick(click, element))
        return false;
    const ClassFeatureID feature = selectedFeature();
    DesignGeom::VProfile profile = m_designGeometry->getConstraintManager()->vertical();
    // The index is tested before the cast, since -1 would become a huge unsigned number. The curve
    // is taken out of the copy.
    const bool removed = element.kind == DesignGeom::VElementKind::Curve && element.pvi >= 0
                         && profile.deleteVerticalCurve(std::size_t(element.pvi)) == StatusCode::Ok;
    if (!removed) {
        roadmenu::refuse("Unable to remove the vertical curve.");
        abortVertical(feature);
        return false;
    }
    m_designGeometry->getConstraintManager()->vertical() = profile;
    commitVertical(feature);
    return true;
}

// Changes nothing in the profile, so it neither commits nor aborts an edit.
bool RoadContextMenu::onCurveProperties(const Dom& click)
{
    DesignGeom::ProfileGeomData element;
    if (!verticalElementAtClick(click, element) || element.kind != DesignGeom::VElementKind::Curve || element.pvi < 0)
        return false;
    KvonApplication* app = KvonApplication::Instance();
    KvonMainWindow* window = app ? app->MainWindow() : nullptr;
    KvonView* view = window ? window->ActiveDocumentView() : nullptr;
    const bool shown = view && view->ShowRoadCurvePropertiesView(true);
    // The events are fired even when the view could not be shown, so other listeners still follow
    // the selection; the result reports the view alone. The curve and its PVI share one index.
    if (Context* context = Context::GetInteractionContext()) {
        context->fireVerticalCurveSelected(unsigned(element.pvi));
        context->firePVISelected(CONTROL_POINT_ID(unsigned(element.pvi), 0, false, 0.0));
    }
    return shown;
}

} // namespace kvon
