/*
 * Puts the road's own grips in front of the base alignment editor and carries edits between the
 * base, the road model and the interaction context. The constructor subscribes to context signals;
 * initialize() activates the road, runs the base set-up and then builds the grip helper from the
 * controller's featurizer. Input handlers try the helper's grips and otherwise fall back to the
 * base, and a finished grip gesture goes through endAction(). Callbacks from the base update or
 * revert the road model and notify the context, while context signals come back in as a UI
 * refresh, endAction() or cancelGripEdit(). m_editedElementGuid links these paths, naming the
 * horizontal element being edited or staying empty.
 */
#include "RoadEditGizmo.h"

#include "GripsHelper.h"

#include <RoadsHighwaysUi/CrossSectionView/ActiveCrossSectionGrip.h>
#include "SuperelevationGrips.h"
#include "RoadGizmoSupport.h"

#include <RoadsHighwaysUi/ContextMenus/RoadContextMenu.h>

#include <Framework/Common/ContextMenuRecipeKeys.h>
#include <Framework/Common/DesignGeometryMessageKeys.h>
#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerMgr.h>
#include <Framework/FeaturePropertySystem/SelectionInfo.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/DesignGeometry/ActiveRoadModelFeaturizer.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryGrips.h>
#include <Framework/Tools/DrawTools/DesignGeometry/MarkupGizmoBindingHandler.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Road.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_DesignGeometryCore/FeaturePropertyConfigurator.h>
#include <Oriv_DesignGeometryCore/FeaturePropertySystemCheckboxStateSerializer.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/Kernel/HAlignment.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_RoadsApp/RoadAlignmentFeaturizer.h>
#include <Oriv_RoadsApp/RoadFeaturePropertyProvider.h>
#include <Oriv_Platform/Services/FeatureToggles.h>

#include <QMouseEvent>
#include <QString>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvon {

namespace {

// These equal Qt::Key_Escape, Qt::Key_Return and Qt::Key_Enter. Return and the keypad's Enter are
// separate codes, so KeyTest() has to compare against both.
constexpr int kRoadEditKeyEscape = 0x01000000;
constexpr int kRoadEditKeyReturn = 0x01000004;
constexpr int kRoadEditKeyEnter = 0x01000005;

} // namespace

// Without an interaction context the gizmo is still built, just without subscriptions. The other
// methods therefore fetch the context anew and test it before use.
RoadEditGizmo::RoadEditGizmo(EditTool* tool, const LocalCS* localCS, const ObjectInfo& info)
    : DesignGeometryEditGizmoBase(tool, localCS, info)
{
    Context* context = Context::GetInteractionContext();
    if (!context)
        return;
    // The lambdas in this constructor capture a bare this pointer, so the connections must be kept
    // in m_connections and cut before the object goes away.
    m_connections += context->FacetChanged.connect([this](Context::eFacet facet, bool on) { onFacetChanged(facet, on); });
    m_connections += context->DesignGeometryModified.connect(
        [this](Context::eSourceOfChange source, int kind, ClassFeatureID id, bool final) {
            onContextGeometryModified(source, kind, id, final);
        });
    m_connections += context->DesignGeometryEditAborted.connect(
        [this](Context::eSourceOfChange source, int, ClassFeatureID id) {
            // Only an abort that came from the profile view and concerns this road cancels here.
            // The controller test also covers a signal that arrives before there is anything to
            // edit.
            if (m_controller && id == m_featureId && source == Context::eSourceProfileView)
                cancelGripEdit();
        });
}

// Disconnecting comes first, so that no context signal, including one caused by the clean-up
// below, can call into a half-destroyed gizmo.
RoadEditGizmo::~RoadEditGizmo()
{
    signals::disconnect_all(m_connections);
    if (Context* context = Context::GetInteractionContext()) {
        context->getDesignGeometryState().clearCurrentHorizElementForEdit();
        // The manager's widgets go with the tool: the context must not keep it.
        const auto held = context->GetUiComponentManagers();
        // The managers are cleared only while this gizmo's own is among them. If another editor
        // has registered its manager in the meantime, the search fails and that registration
        // stays.
        if (m_uiManager && std::find(held.begin(), held.end(), m_uiManager) != held.end())
            context->clearUiComponentManagers();
    }
    m_gripsHelper.reset();
}

// The order matters: the road is activated first, the base set-up runs next, and m_controller is
// read only after that. Without a controller there is no grip helper, and each handler then falls
// back to the base alone.
void RoadEditGizmo::initialize()
{
    // The edited road is the context's active road: its facets apply then.
    m_roadModelFeaturizer = roadgizmo::activateEditedRoad(m_editTool, m_featureId);
    DesignGeometryEditGizmoBase::initialize();
    if (m_controller)
        m_gripsHelper = std::make_shared<GripsHelper>(m_editTool, localCS(), m_controller->featurizer(), viewChanged);
}

// ---------------------------------------------------------------- set-up

std::shared_ptr<DesignGeometry::DrawToolController> RoadEditGizmo::createFeaturizer()
{
    // Tool, view and database are each tested in turn, since the featurizer can't be made without
    // a database. A null result means there is no controller to edit through.
    KvonView* view = m_editTool ? m_editTool->View() : nullptr;
    Database* database = view ? view->Db() : nullptr;
    if (!database)
        return nullptr;
    return std::make_shared<DesignGeometry::DrawToolController>(std::make_unique<RoadAlignmentFeaturizer>(database));
}

RoadAlignmentFeaturizer* RoadEditGizmo::roadFeaturizer() const
{
    return m_controller ? dynamic_cast<RoadAlignmentFeaturizer*>(m_controller->featurizer()) : nullptr;
}

void RoadEditGizmo::createUIMgr()
{
    DesignGeometryEditGizmoBase::createUIMgr();
    if (!m_uiManager)
        return;
    // Panels and views reach the manager of the road being edited.
    if (Context* context = Context::GetInteractionContext()) {
        // The context takes a list, so the single manager is wrapped in one. The destructor looks
        // for this same pointer when it decides whether to clear the list.
        std::vector<std::shared_ptr<DesignGeometry::FeaturePropertyUiHandlerMgr>> managers{m_uiManager};
        context->SetUiComponentManagers(managers);
    }
}

// Swaps the plain length and arc-length labels for the variants that follow the view direction.
// Each pair must be switched together, or both labels or neither would be asked for.
void RoadEditGizmo::appendToConfigurator(std::shared_ptr<DesignGeometry::FeaturePropertyConfigurator>& configurator)
{
    if (!configurator)
        return;
    Dom overrides = Dom::Object();
    overrides["_length"] = std::string("Off");
    overrides["_arcLength"] = std::string("Off");
    overrides["_lengthOnViewDir"] = std::string("On");
    overrides["_arcLengthOnViewDir"] = std::string("On");
    // With the toggle disabled the key is left out rather than set to "Off", so this override says
    // nothing about it.
    if (FeatureToggles::isEnabled<FeatureToggles::CDG>(5))
        overrides["_test_stations_in_plan_view"] = std::string("On");
    configurator->addDom(overrides);
}

// Starts from the base's handlers, or from an empty set if it has none, and assigns the markup
// entry. A base handler under the same key is replaced, the others are kept.
std::shared_ptr<DesignGeometryEditGizmoBase::CustomBindingHandlers> RoadEditGizmo::createCustomBindingHandlers() const
{
    auto handlers = DesignGeometryEditGizmoBase::createCustomBindingHandlers();
    if (!handlers)
        handlers = std::make_shared<CustomBindingHandlers>();
    (*handlers)["_markupDataPoints"] = {
        std::make_shared<DesignGeometry::MarkupGizmoBindingHandler>(0.0, true, Color(), 1.4, false, std::wstring())};
    return handlers;
}

std::shared_ptr<DesignGeometry::IFeaturePropertyProvider> RoadEditGizmo::createFeaturePropertyProvider() const
{
    if (!m_controller || !m_controller->designGeometry())
        return nullptr;
    const DesignGeometryFeaturizerBase* featurizer = m_controller->featurizer();
    Database* database = m_editTool && m_editTool->View() ? m_editTool->View()->Db() : nullptr;
    ClassFeatureID definition = m_featureId;
    // A featurizer with a stored definition row points the provider at that row; a negative row
    // means there is none and the road's own id is used. For example, row 12 gives the
    // ConstrainedDefinition class with id 12, while row -1 leaves m_featureId.
    if (featurizer && database && featurizer->definitionRow() >= 0)
        definition = ClassFeatureID(ConstrainedDefinition::DbClassID(database), featurizer->definitionRow());
    auto provider = std::make_shared<DesignGeometry::RoadFeaturePropertyProvider>(
        database, definition, m_controller, localCS(), std::vector<int>{DesignGeometry::HT_Clue}, false);
    provider->enableChangingValues();
    return provider;
}

std::shared_ptr<FeaturePropertySystemContextMenuHandler> RoadEditGizmo::createContextMenuHandler() const
{
    const auto geometry = m_controller ? m_controller->designGeometry() : nullptr;
    if (!geometry || !m_editTool)
        return nullptr;
    return std::make_shared<RoadContextMenu>(geometry, m_editTool);
}

std::string RoadEditGizmo::getSelectedAssetClassName() const
{
    // The class name is a wide string; going through QString turns it into the UTF-8 std::string
    // the base expects.
    return QString::fromStdWString(Road::BaseClassName()).toStdString();
}

// ---------------------------------------------------------------- input

bool RoadEditGizmo::isGizmoHit(const Vec2f& screen, ObjectInfo& pick)
{
    if (!m_gripsHelper)
        return false;
    // Both pointers are held as the base grip type so that all entries of the braced list below
    // have one type, which the loop needs to deduce its element.
    const std::shared_ptr<DesignGeometryGrips> active = m_gripsHelper->activeCrossSectionGrip();
    const std::shared_ptr<DesignGeometryGrips> superelevation = m_gripsHelper->superelevationGrips();
    // The list order is the priority where grips overlap: vertical, active cross section,
    // superelevation, then design speed. The first visible set that is hit fills pick and ends the
    // search.
    for (const auto& set : {m_gripsHelper->verticalGrips(), active, superelevation, m_gripsHelper->designSpeedGrips()})
        if (set && !set->isHidden() && set->hitTest(screen, -1, pick))
            return true;
    return false;
}

// A right press is turned down at once, so neither the base nor the grips react to it. For other
// buttons the base runs before the grips, and its answer is returned only if no grip takes the
// press.
bool RoadEditGizmo::OnMouseButtonDown(const MouseEvent& event)
{
    if (IsDone() || event.button == Qt::RightButton)
        return false;
    const bool base = DesignGeometryEditGizmoBase::OnMouseButtonDown(event);
    if (m_uiManager && !FeaturePropertySystemCheckboxStateSerializer::Instance().getCheckboxState("ShowRoadGeometry", false))
        m_uiManager->restoreCursor();
    ObjectInfo pick;
    // The hit test must come before onMouseButtonDown(), because it fills the pick that tells the
    // helper which grip was pressed.
    if (m_gripsHelper && !m_gripsHelper->allGripsHidden() && isGizmoHit(Vec2f(event.x, event.y), pick)
        && m_gripsHelper->onMouseButtonDown(pick, event))
        return true;
    return base;
}

bool RoadEditGizmo::OnMousePosition(const MouseEvent& event)
{
    if (IsDone())
        return false;
    if (m_gripsHelper && !m_gripsHelper->allGripsHidden()) {
        bool vertical = false;
        if (m_gripsHelper->onMousePosition(event, vertical)) {
            // The flag is set by the helper when the move concerns the profile grips; the labels
            // and panels are then refreshed during the drag and not just at its end.
            if (vertical && m_uiManager)
                m_uiManager->synchronize();
            return true;
        }
    }
    // While "ShowRoadGeometry" is off, a drag with a known edited element isn't passed to the
    // base. Plain moves, and drags without such an element, still are.
    if (!FeaturePropertySystemCheckboxStateSerializer::Instance().getCheckboxState("ShowRoadGeometry", false)
        && m_editTool && m_editTool->isDragging() && !m_editedElementGuid.empty())
        return false;
    return DesignGeometryEditGizmoBase::OnMousePosition(event);
}

bool RoadEditGizmo::OnMouseButtonUp(const MouseEvent& event)
{
    if (IsDone())
        return false;
    if (m_gripsHelper && !m_gripsHelper->allGripsHidden()) {
        // Handling the release and ending the action are separate answers: a grip may take the
        // release with nothing to store, and then endAction() isn't called.
        bool endActionDue = false;
        if (m_gripsHelper->onMouseButtonUp(event, endActionDue)) {
            if (endActionDue)
                endAction();
            return true;
        }
    }
    return DesignGeometryEditGizmoBase::OnMouseButtonUp(event);
}

// Grips report two things: whether they took the key, which decides the return value, and whether
// they reacted to it at all, which matters only for Escape.
bool RoadEditGizmo::KeyTest(int key)
{
    if (IsDone())
        return false;
    if (!m_gripsHelper || m_gripsHelper->allGripsHidden())
        return DesignGeometryEditGizmoBase::KeyTest(key);
    bool result = false;
    bool handledByGrip = false;
    // The first set to take the key stops the loop, but a set that merely reacted is remembered
    // and the next one is still asked.
    for (const auto& set : {m_gripsHelper->verticalGrips(), m_gripsHelper->designSpeedGrips()}) {
        if (!set || set->isHidden())
            continue;
        bool handled = false;
        const bool taken = set->KeyTest(key, handled);
        handledByGrip = handledByGrip || handled;
        if (taken) {
            result = true;
            break;
        }
    }
    // The active cross-section grip is asked only if neither set above took the key.
    if (const auto& active = m_gripsHelper->activeCrossSectionGrip(); !result && active && !active->isHidden()) {
        bool consumed = false;
        result = active->KeyTest(key, consumed);
        handledByGrip = handledByGrip || consumed;
    }
    if (result) {
        // Return or Enter closes the edit action only when a grip took the key; otherwise the base
        // gets it and deals with it in its own way.
        if (key == kRoadEditKeyReturn || key == kRoadEditKeyEnter)
            endAction();
    } else {
        result = DesignGeometryEditGizmoBase::KeyTest(key);
    }
    // Runs last so that grips and base see Escape before the edit is dropped. If a grip returns
    // false but reports handling it, and the base returns false too, the edit is cancelled and the
    // result is still false.
    if (key == kRoadEditKeyEscape && (result || handledByGrip))
        cancelGripEdit();
    return result;
}

bool RoadEditGizmo::ShowContextMenu(QMouseEvent* event)
{
    if (IsDone())
        return false;
    if (!m_gripsHelper || m_gripsHelper->allGripsHidden())
        return DesignGeometryEditGizmoBase::ShowContextMenu(event);
    // A grip under the pointer goes first: the core's road menu answers anywhere over the
    // ground and would otherwise always hide the grip's own entries.
    ObjectInfo pick;
    if (event && isGizmoHit(Vec2f(event->x(), event->y()), pick)) {
        // The same property that endAction() writes to is given to the grip's menu; it is null
        // without a UI manager.
        const auto endAction = m_uiManager ? m_uiManager->getProperty(DesignGeometry::Msg_EndAction) : nullptr;
        if (m_gripsHelper->showGripContextMenu(pick, endAction))
            return true;
    }
    // Next in line is the menu for the road as a whole. The base is asked only if this shows
    // nothing.
    if (m_uiManager && event) {
        SelectionInfo selection = assetSelection(isPlanView());
        if (m_uiManager->showContextMenu(selection, NavToolBase::ConvertToKvonMouseEvent(event)))
            return true;
    }
    return DesignGeometryEditGizmoBase::ShowContextMenu(event);
}

bool RoadEditGizmo::onGizmoUpdate(float x, float y, double time)
{
    // A finished gizmo answers true here, unlike the input handlers, which answer false.
    if (IsDone())
        return true;
    DesignGeometryUI::ViewChangeInfo info = getViewInfo(x, y, time);
    // Slices are rescaled only when the view scale has changed, before the hover test below and
    // before the base gets the same info.
    if (info.scaleChanged && m_gripsHelper) {
        if (m_gripsHelper->superelevationGrips())
            m_gripsHelper->superelevationGrips()->updateSliceScale(info);
        if (m_gripsHelper->activeCrossSectionGrip())
            m_gripsHelper->activeCrossSectionGrip()->updateSliceScale(info);
    }
    // NaN coordinates stand for no pointer position, so the hovered grip is left as it is.
    if (m_gripsHelper && !std::isnan(x) && !std::isnan(y))
        m_gripsHelper->updateHoveredGrip(x, y, *this);
    return handleGizmoUpdate(x, y, time, info);
}

Dom RoadEditGizmo::GetDom(const GDCallback& callback, const std::string& name, bool flag) const
{
    Dom dom = DesignGeometryEditGizmoBase::GetDom(callback, name, flag);
    if (!m_gripsHelper)
        return dom;
    // append() needs an array, so one is made when the base returned no children. Existing
    // children stay in front of the road's grips.
    if (!dom["children"].isArray())
        dom["children"] = Dom::Array();
    for (const Dom& grips : m_gripsHelper->collectGripDoms(callback))
        dom["children"].append(grips);
    return dom;
}

ObjectInfo RoadEditGizmo::profilePviGrip(const std::wstring& geometryGuid, int index) const
{
    const auto geometry = m_controller ? m_controller->designGeometry() : nullptr;
    const auto vertical = m_gripsHelper ? m_gripsHelper->verticalGrips() : nullptr;
    // The GUID test keeps a caller holding another road's geometry from getting a grip of this
    // one. A mismatch, like a finished gizmo or missing grips, gives an empty pick.
    if (IsDone() || !geometry || !vertical || geometry->getGuid() != geometryGuid)
        return ObjectInfo();
    return vertical->pviGripPick(index);
}

// Called for a grip release that is due for storing, for Return or Enter taken by a grip, and for
// a final change from another view. Without a UI manager it does nothing.
void RoadEditGizmo::endAction()
{
    // An empty record: the base stores the featurizer's geometry.
    if (const auto property = m_uiManager ? m_uiManager->getProperty(DesignGeometry::Msg_EndAction) : nullptr)
        property->setValue(Dom::Object());
}

// ---------------------------------------------------------------- core and context events

DesignGeom::DesignGeomElementID RoadEditGizmo::elementOfGuid(const std::string& guid) const
{
    const auto geometry = m_controller ? m_controller->designGeometry() : nullptr;
    const auto manager = geometry ? geometry->getConstraintManager() : nullptr;
    // An empty GUID is refused before the search, so it can't match an element whose own GUID is
    // empty.
    if (!manager || guid.empty())
        return DesignGeom::DesignGeomElementID();
    for (const DesignGeom::HCurve& element : manager->horizontal().elements())
        if (element.getGuid() == guid)
            return element.getElementId();
    return DesignGeom::DesignGeomElementID();
}

// Only the first id of an "element" selection is kept; any other selection clears it. The GUID is
// stored before the context is looked up, so it is right even without one.
void RoadEditGizmo::onGripSelectionChanged(const Property*, const Dom& value)
{
    if (!m_controller)
        return;
    const SelectionInfo selection = SelectionInfo::fromDom(value[ContextMenuRecipe::SelectionInfo]);
    if (selection.typeString == "element" && !selection.elemIds.empty())
        m_editedElementGuid = selection.elemIds.front();
    else
        m_editedElementGuid.clear();
    const DesignGeom::DesignGeomElementID element = elementOfGuid(m_editedElementGuid);
    Context* context = Context::GetInteractionContext();
    if (!context)
        return;
    // A GUID that matches no horizontal element gives an invalid id, and the context's current
    // element is cleared rather than left on the previous one.
    if (element.isValid())
        context->getDesignGeometryState().setCurrentHorizElementForEdit(element);
    else
        context->getDesignGeometryState().clearCurrentHorizElementForEdit();
}

void RoadEditGizmo::onHAlignmentModified(const Property*, const Dom&)
{
    Context* context = Context::GetInteractionContext();
    if (!m_controller || !m_controller->designGeometry() || !m_editTool)
        return;
    // The road model follows the edit before it is stored.
    RoadAlignmentFeaturizer* road = roadFeaturizer();
    // If the model can't take the edit, nothing is announced, so listeners don't reread a road
    // that hasn't followed.
    if (road && !road->updateObjectModel())
        return;
    if (!road || !context)
        return;
    // With no element chosen the change concerns the road as a whole, and only the road is
    // announced.
    if (m_editedElementGuid.empty()) {
        context->fireDesignRoadModified(m_featureId);
        return;
    }
    const DesignGeom::DesignGeomElementID element = elementOfGuid(m_editedElementGuid);
    if (!element.isValid())
        return;
    DesignGeom::DesignGeomElementID current;
    // An element that is already current needs just the road notice. A different one is made
    // current instead, as during the first change after the selection moved.
    if (context->getDesignGeometryState().getCurrentHorizElementForEdit(current) && current == element)
        context->fireDesignRoadModified(m_featureId);
    else
        context->getDesignGeometryState().setCurrentHorizElementForEdit(element);
}

void RoadEditGizmo::onHAlignmentReverted(const Property*, const Dom&)
{
    if (!m_controller || !m_controller->designGeometry() || !m_editTool)
        return;
    if (RoadAlignmentFeaturizer* road = roadFeaturizer())
        road->revertObjectModel();
}

// The notice carries the gizmo's own road id; the id passed in is not used.
void RoadEditGizmo::onDesignGeometryModified(const ClassFeatureID&)
{
    if (Context* context = Context::GetInteractionContext(); context && m_controller)
        context->fireDesignGeometryCommitted(Context::eSourceCanvas, m_featureId);
}

void RoadEditGizmo::onContextGeometryModified(Context::eSourceOfChange source, int kind, const ClassFeatureID& id,
                                              bool final)
{
    // Only changes to this road from the profile view or the curve properties count. Changes
    // marked as coming from the canvas are left out, as that is the source this gizmo gives for
    // its own notices.
    if (!m_controller || id != m_featureId
        || (source != Context::eSourceProfileView && source != Context::eSourceCurveProperties))
        return;
    // Changes still in progress only refresh the UI; a final one of kind 2 is stored. So a profile
    // drag calls synchronize() for each step with final false, then endAction() once when final is
    // true.
    if (!final) {
        if (m_uiManager)
            m_uiManager->synchronize();
    } else if (kind == 2) {
        endAction();
    }
}

void RoadEditGizmo::cancelGripEdit()
{
    if (KvonView* view = m_editTool ? m_editTool->View() : nullptr)
        view->setCursor(Qt::ArrowCursor);
    // Cleared before the move is cancelled, so callbacks run by the cancel find no edited element.
    m_editedElementGuid.clear();
    // A drag under way is taken back (the core then reports the revert);
    // either way the road model is the stored road again.
    const bool dragReverted = m_controller && m_controller->cancelMove() && m_uiManager;
    if (RoadAlignmentFeaturizer* road = roadFeaturizer(); road && !dragReverted)
        road->revertObjectModel();
    Context* context = Context::GetInteractionContext();
    if (context)
        context->getDesignGeometryState().clearCurrentHorizElementForEdit();
    // The canvas is named as the source. The constructor's abort handler reacts only to the
    // profile view, so this notice doesn't lead back into cancelGripEdit().
    if (context && m_controller)
        context->fireDesignGeometryEditAborted(Context::eSourceCanvas, 3, m_featureId);
    DesignGeometryEditGizmoBase::cancelGripEdit();
}

void RoadEditGizmo::onFacetChanged(Context::eFacet facet, bool on)
{
    // The facet is also written to the checkbox state for the model session, before the helper is
    // tested, so the setting is kept even when there are no grips yet.
    if (facet == Context::eFacetSuperelevation) {
        Dom levels = Dom::Array();
        levels.append(std::string("SuperElevationsLevel"));
        FeaturePropertySystemCheckboxStateSerializer::Instance().setCheckboxState(
            "ShowSuperElevations", FeaturePropertySystemCheckboxStateSerializer::SerializationLevel::ModelSession,
            levels, on, false);
    }
    bool forceUpdate = false;
    // False means the facet changed nothing on display, and no view update is sent.
    if (!m_gripsHelper || !m_gripsHelper->changeFacetDisplay(facet, on, forceUpdate))
        return;
    // No pointer is involved here, so NaN is passed as its position.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    DesignGeometryUI::ViewChangeInfo info = getViewInfo(nan, nan, 0.0);
    // Tells the receivers of viewChanged that grips were rebuilt, not just shown or hidden. It
    // must be set before the signal goes out.
    info.gripsRecreated = forceUpdate;
    viewChanged.emit(true, info);
}

} // namespace kvon
