/*
 * Keeps the road stack in step with the bound road: it owns the road's view model, turns
 * application signals into refreshes and section changes, and stores edits. bindRoad builds the
 * view model, whose propertyEdited signal leads to commitRoadEdit, which runs the rule update and
 * adds the undo step. m_sectionMode is the shared state: the tool, edit mode, element and cross
 * section handlers set it, and sectionCodes turns it into the sections to show. Since the loaded
 * road object can be replaced by a newer one, followLoadedRoad runs before the figures are read
 * again.
 */
#include "RoadViewModelHelper.h"

#include <RoadsHighwaysUi/ComponentModel/ComponentRoadDecorationEditTool.h>
#include <RoadsHighwaysUi/ComponentModel/ComponentRoadEditTool.h>
#include <RoadsHighwaysUi/Tools/RoadCreationStack.h>

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/SelectionSet.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/DrawTools/StationPickerToolBase.h>
#include <Framework/Tools/ToolManager.h>
#include <Styles/GradingData.h>

#include <Oriv_Platform/Services/DependencyInjectionContext.h>
#include <Oriv_RoadsApp/ISublayerUtil.h>
#include <Oriv_Platform/Services/FeatureToggles.h>
#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_CoreAPI/UndoType.h>
#include <Oriv_Data/Database.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_FeatureUpdater/UpdateManager.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/MainThread.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_RoadsApp/RoadViewModels/RoadAttributesViewModel.h>
#include <UIPlatform/API/LayoutManagement/SimpleViewModelProperty.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <QCoreApplication>
#include <QObject>

#include <exception>

namespace kvon {

using AppLayer::InteractionContext;
using Platform::Properties::Property;
using RoadViewModels::RoadAttributesViewModel;

namespace {

std::string rvmhText(const char* text)
{
    return QCoreApplication::translate("kvon::RoadViewModelHelper", text).toUtf8().toStdString();
}

InteractionContext* rvmhContext()
{
    return InteractionContext::GetInteractionContext();
}

KvonView* rvmhView()
{
    KvonApplication* app = KvonApplication::Instance();
    return app ? app->ActiveDocumentView() : nullptr;
}

// Null when the application, the view or its tool manager is missing. The dynamic_cast calls on
// the result need no test of their own, because casting a null pointer gives null.
Tool* rvmhCurrentTool()
{
    KvonView* view = rvmhView();
    ToolManager* tools = view ? view->GetToolManager() : nullptr;
    return tools ? tools->CurrentTool() : nullptr;
}

// Section mode of an edit mode (1 grading, 2 style, 3 and 4 lanes).
int rvmhModeOfEditMode(int editMode)
{
    switch (editMode) {
    case 1: return 7;
    case 2: return 9;
    case 3: return 10;
    case 4: return 11;
    default: return 0;
    }
}

} // namespace

// m_context is an empty QObject that stands for this helper's lifetime: it is the receiver of the
// undo and redo signals and the object that queued calls watch.
RoadViewModelHelper::RoadViewModelHelper(KvonDocument* document)
    : m_document(document), m_context(std::make_unique<QObject>())
{
    // This is the starting value; later changes come from onActiveToolChanged, which compares the
    // tool with the default one.
    m_editable = std::make_shared<Property>(nullptr, "editable", Dom(dynamic_cast<EditTool*>(rvmhCurrentTool()) != nullptr));
    m_stackTitle = std::make_shared<Property>(nullptr, "stackTitle", Dom(rvmhText("Road")));
    m_assetDisplayName = std::make_shared<Property>(nullptr, "assetDisplayName", Dom(rvmhText("Design Road")));
    m_navigationItems = std::make_shared<Property>(nullptr, "navigationItems", Dom());
    m_navigationSelection = std::make_shared<Property>(nullptr, "navigationSelection", Dom());

    // The handlers capture this helper, so their connections are collected in m_connections and
    // must be cut before it is destroyed.
    if (InteractionContext* context = rvmhContext()) {
        m_connections += context->DesignRoadModified.connect([this](const ClassFeatureID& id) { onDesignRoadModified(id); });
        m_connections += context->ActiveToolHasChanged.connect([this](Tool* tool) { onActiveToolChanged(tool); });
        m_connections += context->EditModeChanged.connect(
            [this](InteractionContext::eEditMode mode) { onEditModeChanged(int(mode)); });
        m_connections += context->RoadSubSelectionChanged.connect([this] { onRoadSubSelectionChanged(); });
        m_connections += context->getDesignGeometryState().CurrentHorizElementForEditChanged.connect(
            [this] { onEditElementChanged(); });
        m_connections += context->DesignGeometryEditAborted.connect(
            [this](InteractionContext::eSourceOfChange, int, ClassFeatureID id) { onDesignRoadModified(id); });
        // The profile view and the curve table announce a finished edit only
        // so: the road's figures (its elevation range) are read again.
        m_connections += context->DesignGeometryModified.connect(
            [this](InteractionContext::eSourceOfChange, int, ClassFeatureID id, bool complete) {
                if (complete)
                    onDesignRoadModified(id);
            });
        // Activating or reloading the road loads it anew: edits go to that one.
        const auto onActiveRoad = [this](InteractionContext* c) {
            // Other roads are ignored, and the rows are read again only if the view model reports,
            // through followLoadedRoad, that it took up the road it was given.
            if (m_viewModel && c && c->isActiveRoadModel(m_viewModel->featureId()) && followLoadedRoad())
                refreshRoad();
        };
        m_connections += context->ActiveObjectChanged.connect(onActiveRoad);
        m_connections += context->ActiveObjectReloaded.connect(onActiveRoad);
        m_connections += context->CurrentRoadCrossSectionChanged.connect(
            [this](bool flag, double station) { onCrossSectionChanged(flag, station); });
        m_connections += context->RoadCrossSectionVisiblityChanged.connect(
            [this](bool visible) { onCrossSectionVisibilityChanged(visible); });
    }
    if (document) {
        // A direct connection runs the handler within the emitting call, so the road is bound anew
        // before the undo or redo signal returns.
        QObject::connect(document, &KvonDocument::UndoCompleted, m_context.get(), [this] { onUndoRedoCompleted(); },
                         Qt::DirectConnection);
        QObject::connect(document, &KvonDocument::RedoCompleted, m_context.get(), [this] { onUndoRedoCompleted(); },
                         Qt::DirectConnection);
    }
}

RoadViewModelHelper::~RoadViewModelHelper()
{
    signals::disconnect_all(m_connections);
    signals::disconnect_all(m_viewModelConnections);
    // Deleting the object cuts the undo and redo connections and clears the QPointer held by a
    // call that commitRoadEdit may have queued, so that call no longer touches this helper.
    m_context.reset();
    releaseConnections();
    m_viewModel.reset();
}

// Returns an empty pointer when no road is bound or the name is unknown. The rows made here are
// all given the same m_editable, so one change of tool reaches them together.
std::shared_ptr<IViewModelProperty> RoadViewModelHelper::getProperty(const std::string& name, const std::string&)
{
    const auto value = m_viewModel ? m_viewModel->getProperty(name) : nullptr;
    if (!value)
        return {};
    return std::make_shared<SimpleViewModelProperty>(value, m_editable);
}

// The grading view shows no road name, hence the empty pointer in mode 8.
std::shared_ptr<IViewModelProperty> RoadViewModelHelper::assetName()
{
    if (m_sectionMode == 8)
        return {};
    return getProperty(RoadAttributesViewModel::AssetName, std::string());
}

// Asking for the items also sets the stack's title to match the section mode; there are no items
// to return.
RoadViewModelHelper::PropertyPtr RoadViewModelHelper::navigationItems()
{
    m_stackTitle->setValue(Dom(rvmhText(m_sectionMode == 8 ? "Grading" : "Road")));
    return {};
}

Dom RoadViewModelHelper::propertyValue(const std::string& name) const
{
    return m_viewModel ? m_viewModel->getPropertyValue(name) : Dom::Null();
}

// Drops the old road first, so that a missing context or document leaves nothing bound rather than
// the previous road. The section mode is then taken from the edit mode of the road's class, which
// overwrites whatever was set before; callers that want to keep the mode must save it and put it
// back.
void RoadViewModelHelper::bindRoad(const ClassFeatureID& road)
{
    if (m_sectionMode == 8)
        m_sectionMode = 0;
    releaseConnections();
    signals::disconnect_all(m_viewModelConnections, false);
    m_viewModel.reset();
    InteractionContext* context = rvmhContext();
    KvonDocument* doc = m_document;
    if (!context || !doc)
        return;
    const auto mode = context->getEditModeForClass(short(road.classID));
    m_sectionMode = rvmhModeOfEditMode(int(mode));
    std::wstring standardsName;
    auto standards = RoadCreationStack::LoadModelDesignStandards(doc->Model(), standardsName);
    m_viewModel = std::make_shared<RoadAttributesViewModel>(
        doc->sessionHandler(), road, InteractionContext::GetEditModePropertyName(mode),
        int(uiplatform::service::UIPlatform::GetUnitCulture()), context->getZoneSelectionIndex(), std::move(standards),
        standardsName);
    // These connections are kept apart from m_connections because they belong to one view model
    // and are cut whenever another road is bound.
    m_viewModelConnections += m_viewModel->propertyEdited.connect(
        [this](const std::shared_ptr<ModelCore::IRoadModel>& model, const std::string& key, const Dom& value,
               bool commit) {
            // Held here: a reload during the commit moves the view model to the new road.
            const std::shared_ptr<ModelCore::IRoadModel> edited = model;
            commitRoadEdit(edited, key, value, commit);
        });
    m_viewModelConnections += m_viewModel->partSelected.connect(
        [this](const std::shared_ptr<ModelCore::IRoadModel>& model, int64_t part) { selectRoadPart(model, part); });
    // The figures are read once the view model has accepted a loaded road. The selected element
    // follows last, so that it is set on the new view model.
    if (followLoadedRoad())
        m_viewModel->refreshProperties();
    syncSelectedElement();
}

bool RoadViewModelHelper::followLoadedRoad()
{
    if (!m_viewModel)
        return false;
    // The active road is the one the tools and the profile edit; otherwise
    // the cache's, which a stored edit loads anew from the file.
    const ClassFeatureID id = m_viewModel->featureId();
    std::shared_ptr<ModelCore::IRoadModel> loaded;
    InteractionContext* context = rvmhContext();
    // The two sources are not combined: for the active road the cache is not asked, even if the
    // weak pointer has expired. In that case, or when the cache has no such road, the view model
    // is handed null.
    if (context && context->isActiveRoadModel(id))
        loaded = context->activeRoadModel().lock();
    else if (auto* cache = ModelCore::CacheManager::Instance(); cache && m_document)
        loaded = cache->getFeatureAs<ModelCore::IRoadModel>(m_document->sessionHandler(), id);
    return m_viewModel->useRoadModel(loaded);
}

// Reads the rows again even when the loaded road is still the same object, because its contents
// may have changed in place. Listeners are told last, when the new values are ready.
void RoadViewModelHelper::refreshRoad()
{
    if (!m_viewModel)
        return;
    followLoadedRoad();
    m_viewModel->refreshProperties();
    propertiesRefreshed.emit(true);
}

// Leaves the section mode alone unless it is the grading view; with no view model sectionCodes
// returns an empty list in any mode.
void RoadViewModelHelper::clear()
{
    if (m_sectionMode == 8)
        m_sectionMode = 0;
    releaseConnections();
    signals::disconnect_all(m_viewModelConnections, false);
    m_viewModel.reset();
}

// The edit mode and zone are handed to the view model before listeners hear of the new sections,
// so the rows they build belong to the current zone. Switching off goes to the general view, mode
// 0, not to the mode that was set before.
void RoadViewModelHelper::setRoadSideGrading(bool on)
{
    syncEditMode();
    m_sectionMode = on ? 8 : 0;
    emitSectionsChanged();
    if (on)
        if (auto* edit = dynamic_cast<EditTool*>(rvmhCurrentTool()))
            edit->UpdateGizmos(true);
}

void RoadViewModelHelper::syncEditMode()
{
    InteractionContext* context = rvmhContext();
    if (context && m_viewModel)
        m_viewModel->setEditMode(InteractionContext::GetEditModePropertyName(context->getEditMode()),
                                 context->getZoneSelectionIndex());
}

void RoadViewModelHelper::syncSelectedElement()
{
    InteractionContext* context = rvmhContext();
    if (!context || !m_viewModel)
        return;
    DesignGeom::DesignGeomElementID element;
    // With no element being edited a default element is passed on, which clears the one selected
    // earlier in the view model.
    if (!context->getDesignGeometryState().getCurrentHorizElementForEdit(element))
        element = DesignGeom::DesignGeomElementID();
    m_viewModel->setSelectedElement(element);
}

// Gives the section mode for an element: 1 for a line, 2 for an arc, 3 for a spiral and 4 for an
// arc or spiral of a grouped curve. An arc at a SpiralArcSpiral vertex therefore gives 4, while a
// line gives 1 whatever its vertex is. An invalid or unknown element, or a missing road, gives 0.
int RoadViewModelHelper::elementMode(const DesignGeom::DesignGeomElementID& element) const
{
    const auto road = m_viewModel ? m_viewModel->roadModel() : nullptr;
    const auto manager = road ? road->constraintManager() : nullptr;
    if (!element.isValid() || !manager)
        return 0;
    const auto& h = manager->horizontal();
    const int index = h.elementIndex(element);
    if (index < 0)
        return 0;
    const auto& e = h.elements()[size_t(index)];
    // A curve with spirals is grouped: its three elements go together.
    const bool grouped = h.vertex(e.vertex).type == DesignGeom::HPIType::SpiralArcSpiral;
    switch (e.getHCurveType()) {
    case DesignGeom::HCurveType::Line: return 1;
    case DesignGeom::HCurveType::Arc: return grouped ? 4 : 2;
    case DesignGeom::HCurveType::Spiral: return grouped ? 4 : 3;
    }
    return 0;
}

void RoadViewModelHelper::onDesignRoadModified(const ClassFeatureID& road)
{
    if (m_viewModel && m_viewModel->featureId() == road)
        refreshRoad();
}

// Rows are editable under every tool but the default one. Modes 5, 6 and 8 follow from the tool's
// type; another tool ends 5 and 6 but leaves the remaining modes as they are, so a lane mode 10
// survives the change.
void RoadViewModelHelper::onActiveToolChanged(Tool* tool)
{
    KvonView* view = rvmhView();
    ToolManager* tools = view ? view->GetToolManager() : nullptr;
    m_editable->setValue(Dom(tools && tool != tools->DefaultTool()));
    if (dynamic_cast<ComponentRoadEditTool*>(tool))
        m_sectionMode = 5;
    else if (dynamic_cast<ComponentRoadDecorationEditTool*>(tool))
        m_sectionMode = 6;
    else if (dynamic_cast<ui::StationPickerToolBase*>(tool))
        m_sectionMode = 8;
    else if (m_sectionMode == 5 || m_sectionMode == 6)
        m_sectionMode = 0;
    emitSectionsChanged();
}

void RoadViewModelHelper::onEditModeChanged(int mode)
{
    // Done before the sections are announced, so that the view model already answers for the new
    // edit mode. Edit mode 3, for example, then leads to section mode 10.
    syncEditMode();
    m_sectionMode = rvmhModeOfEditMode(mode);
    emitSectionsChanged();
}

void RoadViewModelHelper::onRoadSubSelectionChanged()
{
    // Sub-selection matters to modes 7 to 11 of a design road, the ones that show the values of
    // one zone.
    if (!m_viewModel || m_viewModel->isComponentRoad() || m_sectionMode < 7 || m_sectionMode > 11)
        return;
    syncEditMode();
    if (m_sectionMode == 7 || m_sectionMode == 8) {
        // The zone index read here is the one syncEditMode has just passed on. Within the grading
        // modes, part types 2 and 3 lead to mode 8 and the others to mode 7, so picking another
        // zone can switch between the two views.
        const auto type = int(GradingData::getTypeByFeaturePartID(m_viewModel->getZoneIndex()));
        m_sectionMode = type == 2 || type == 3 ? 8 : 7;
    }
    emitSectionsChanged();
}

// Without a valid element being edited the stack returns to the general view, whichever mode it
// was in.
void RoadViewModelHelper::onEditElementChanged()
{
    syncSelectedElement();
    InteractionContext* context = rvmhContext();
    DesignGeom::DesignGeomElementID element;
    if (context && context->getDesignGeometryState().getCurrentHorizElementForEdit(element) && element.isValid())
        m_sectionMode = elementMode(element);
    else
        m_sectionMode = 0;
    emitSectionsChanged();
}

void RoadViewModelHelper::onCrossSectionChanged(bool flag, double station)
{
    InteractionContext* context = rvmhContext();
    if (!m_viewModel || !context)
        return;
    // The station is passed on in every case, while the section mode changes only with the flag
    // set and the superelevation facet on.
    m_viewModel->setActiveCrossSectionStation(station);
    if (flag && context->isFacetOn(InteractionContext::eFacetSuperelevation)) {
        const int mode = elementMode(m_viewModel->selectedElement());
        // The station can change many times in a row, so listeners are told only when the sections
        // really differ.
        if (mode != m_sectionMode) {
            m_sectionMode = mode;
            emitSectionsChanged();
        }
    }
}

// Hiding the cross section takes a component road back to its general view. Design roads keep
// their mode.
void RoadViewModelHelper::onCrossSectionVisibilityChanged(bool visible)
{
    if (m_viewModel && m_viewModel->isComponentRoad() && !visible && m_sectionMode != 0) {
        m_sectionMode = 0;
        emitSectionsChanged();
    }
}

void RoadViewModelHelper::onUndoRedoCompleted()
{
    if (!m_viewModel)
        return;
    // Undo drops the cached road; the bound one still holds the undone edit,
    // so the road is bound anew in the same mode.
    const int mode = m_sectionMode;
    bindRoad(m_viewModel->featureId());
    // bindRoad has just replaced the mode with that of the edit mode, so the saved one is put back
    // before anything is announced.
    m_sectionMode = mode;
    if (!m_viewModel)
        return;
    if (rvmhContext())
        syncSelectedElement();
    m_viewModel->refreshProperties();
    emitSectionsChanged();
}

// The part is selected in the place each kind of road uses: the active road's sub-selection for a
// component road, the zone index for others. The sub-selection is copied, given the new part and
// set again, which keeps its other fields.
void RoadViewModelHelper::selectRoadPart(const std::shared_ptr<ModelCore::IRoadModel>& road, int64_t part)
{
    InteractionContext* context = rvmhContext();
    if (!context || !road)
        return;
    if (road->isComponentRoad()) {
        ObjectInfo object = context->getActiveRoadModelSubSelection();
        object.setFeaturePart(part);
        context->setActiveRoadModelSubSelection(object, nullptr);
    } else {
        context->setZoneSelectionIndex(part);
    }
}

// Maps the section mode to the sections of the stack. Component and design roads have separate
// tables, so the same mode can give different lists; modes 5 and 6 have no entry for a design road
// and give an empty one.
std::vector<int> RoadViewModelHelper::sectionCodes() const
{
    // Nothing bound, nothing shown: the stack would show the last road.
    if (!m_viewModel)
        return {};
    InteractionContext* context = rvmhContext();
    if (m_viewModel->isComponentRoad()) {
        if (!context)
            return {};
        const bool s = m_viewModel->hasSuperelevatedCurves();
        const bool w = m_viewModel->hasRetainingWall();
        const bool t = m_viewModel->isGradingTransition();
        const bool superOn = s && context->isFacetOn(InteractionContext::eFacetSuperelevation);
        std::vector<int> codes;
        // Adds the three superelevation sections if the road has such curves and the facet is on.
        // Mode 2 then gives 1, 3, 4, 5, 7, 8, 13, 23, otherwise 1, 7, 8, 13, 23. The general view
        // below adds just the first of them.
        const auto addSuper = [&] {
            if (superOn)
                codes.insert(codes.end(), {3, 4, 5});
        };
        switch (m_sectionMode) {
        case 1: return {1, 6, 13, 23};
        case 2: codes = {1}; addSuper(); codes.insert(codes.end(), {7, 8, 13, 23}); return codes;
        case 3: codes = {1}; addSuper(); codes.insert(codes.end(), {9, 13, 23}); return codes;
        case 4: codes = {1}; addSuper(); codes.insert(codes.end(), {7, 8, 10, 11, 13, 23}); return codes;
        case 8:
            codes = {12};
            if (!m_viewModel->isFixedWidthGrading())
                codes.push_back(14);
            // Sections 15 and 16 exclude each other through the retaining wall, and a grading
            // transition takes neither. A sloped side that is not of fixed width gives 12, 14, 15
            // with the toggle on.
            if (FeatureToggles::isEnabled<FeatureToggles::RoadSideGrading>(7) && !w && !t)
                codes.push_back(15);
            if (FeatureToggles::isEnabled<FeatureToggles::RoadSideGrading>(9) && w && !t)
                codes.push_back(16);
            return codes;
        default:
            codes = {1};
            if (context->isFacetOn(InteractionContext::eFacetGeometry))
                codes.push_back(2);
            if (superOn)
                codes.push_back(3);
            codes.insert(codes.end(), {13, 17, 18, 19, 23});
            return codes;
        }
    }
    // In its Grading modes a sloped side takes benches, a side graded with a
    // wall the wall's rows: the values its slopes are drawn with.
    const auto withBenchesAndWall = [this](std::vector<int> codes) {
        // Differs from the component road's rule in one point: a fixed width side gets no section
        // 15 here.
        const bool w = m_viewModel->hasRetainingWall();
        const bool t = m_viewModel->isGradingTransition();
        if (FeatureToggles::isEnabled<FeatureToggles::RoadSideGrading>(7) && !w && !t
            && !m_viewModel->isFixedWidthGrading())
            codes.push_back(15);
        if (FeatureToggles::isEnabled<FeatureToggles::RoadSideGrading>(9) && w && !t)
            codes.push_back(16);
        return codes;
    };
    switch (m_sectionMode) {
    case 0: return {0, 1, 2, 23, 17, 18, 19};
    case 1: return {0, 1, 6};
    case 2: return {0, 1, 7, 8};
    case 3: return {0, 1, 9};
    case 4: return {0, 1, 7, 8, 10, 11};
    case 7: return withBenchesAndWall({0, 13});
    case 8: return withBenchesAndWall({0, 12, 14});
    case 9: return {0, 20};
    case 10: return {0, 21};
    case 11: return {0, 22};
    default: return {};
    }
}

// True when an edit of the cut material reaches beyond the current zone. That takes the matching
// grading side, a mode other than the single side view 8, and a material the view model lists
// among the values that vary along the road.
bool RoadViewModelHelper::affectsAllGradingZones(const Property& property) const
{
    if (property.getName() != RoadAttributesViewModel::GradingCutMaterial || !m_viewModel)
        return false;
    if (m_viewModel->toGradingSide(m_viewModel->getZoneIndex()) != 2 || m_sectionMode == 8)
        return false;
    if (!m_viewModel->roadModel())
        return false;
    const auto various = m_viewModel->variousValueWithRoad();
    return various.count(RoadAttributesViewModel::GradingCutMaterial) != 0;
}

// Names the undo step for an edited key. The first match wins and an unlisted key gives the
// general text. The returned pointer is to a string literal, so it stays valid and must not be
// freed.
const char* RoadViewModelHelper::undoText(const std::string& key)
{
    using VM = RoadAttributesViewModel;
    static const std::pair<const char*, const char*> texts[] = {
        {VM::AssetName, "Edit road name"},
        {VM::RoadFunction, "Edit road function"},
        {VM::DesignSpeed, "Edit road design speed"},
        {VM::RoadStyle, "Edit road style"},
        {VM::LaneCount, "Edit road lane count"},
        {VM::GradingCutMaterial, "Edit road grading material"},
        {VM::GradingMethod, "Edit road grading method"},
        {VM::GradingLimit, "Edit road grading limit"},
        {VM::GradingCutSlope, "Edit road cut slope"},
        {VM::GradingFillSlope, "Edit road fill slope"},
        {VM::GradingBenchingNumber, "Edit road grading bench number"},
        {VM::GradingBenchingMaterial, "Edit road grading bench material"},
        {VM::GradingBenchingDirection, "Edit road grading bench direction"},
        {VM::GradingBenchingSlope, "Edit road grading bench slope"},
        {VM::GradingBenchingWidth, "Edit road grading bench width"},
        {VM::GradingBenchingHeight, "Edit road grading bench height"},
        {VM::SublayersDepth, "Edit road sublayer depth"},
        {VM::SublayersWidth, "Edit road sublayer width"},
        {VM::SublayersMaterial, "Edit road sublayer material"},
        {VM::ElementLength, "Edit length"},
        {VM::ElementRadius, "Edit radius"},
        {VM::SpiralInLength, "Edit spiral in length"},
        {VM::SpiralOutLength, "Edit spiral out length"},
        {VM::SuperMaxRate, "Edit maximum rate of superelevation"},
        {VM::SuperPercentTanRunoff, "Edit superelevation tangent runoff"},
        {VM::SuperPercentSpiRunoff, "Edit superelevation spiral runoff"},
        {VM::creationDate, "Creation Date"},
        {VM::terminationDate, "Termination date"},
        {VM::tag, "Tag"},
        {VM::userData, "User Data"},
        {VM::tooltip, "Tooltip"},
        {VM::link, "Link"},
        {VM::description, "Description"},
        {VM::LaneMarking, "Lane Marking"},
        {VM::SuperElevation, "Superelevation"},
    };
    for (const auto& [name, text] : texts)
        if (key == name)
            return text;
    return "Edit road";
}

// Stores an edit reported by the view model. With `commit` the road goes through the rule update,
// after which either the undo step is made or the road is loaded anew; without it the row is
// already written and just the undo step is added. With no view or document nothing happens.
void RoadViewModelHelper::commitRoadEdit(const std::shared_ptr<ModelCore::IRoadModel>& road, const std::string& key,
                                         const Dom& value, bool commit)
{
    KvonView* view = rvmhView();
    KvonDocument* doc = view ? view->Document() : nullptr;
    if (!view || !doc)
        return;
    const QString text = QString::fromLatin1(undoText(key));
    InteractionContext* context = rvmhContext();
    // The facet follows the edited switch before the road is stored, so that sectionCodes, which
    // asks for the facet, already sees the new state when the sections are rebuilt.
    if (key == RoadAttributesViewModel::SuperElevation && context)
        context->setFacet(InteractionContext::eFacetSuperelevation, value.asBool(false));
    auto* edit = dynamic_cast<EditTool*>(rvmhCurrentTool());
    if (road && commit) {
        std::set<short> changed;
        bool stored = false;
        // Catches the exception inside the function, so it does not pass through the progress
        // display, and treats it as an edit that was not stored. It works on local variables by
        // reference, so it must have finished before `stored` is tested.
        const auto update = [&] {
            try {
                stored = runRoadRuleUpdate(road, changed);
            } catch (const std::exception& error) {
                KVON_LOG(Log::Warning, QString::fromUtf8(error.what()));
                stored = false;
            }
        };
        if (KvonModel* model = view->Model())
            model->updateWithProgress(update);
        else
            update();
        if (!stored) {
            // The loaded road holds what the file does not: read it anew.
            KVON_LOG(Log::Warning, L"The road could not store the edit of its properties");
            const ClassFeatureID id = road->id();
            // The active road is reloaded through the context; any other is dropped from the
            // cache, so that followLoadedRoad gets a newly read road when bindRoad runs.
            if (context && context->isActiveRoadModel(id))
                context->activateRoadModel(view->Db(), id, true);
            else if (auto* cache = ModelCore::CacheManager::Instance())
                cache->removeFeatureFromCache(doc->sessionHandler(), id);
            // Binding is put off because this code runs inside a signal of the very view model
            // that bindRoad destroys. If the helper is gone by the time the call runs, `alive` is
            // null and nothing is done.
            QPointer<QObject> alive = m_context.get();
            MainThread::InvokeAsync([this, alive, id] {
                if (alive)
                    bindRoad(id), emitSectionsChanged();
            }, MainThread::Normal);
        } else {
            // The component road's sublayers follow its components.
            if (FeatureToggles::isEnabled<FeatureToggles::Flowgram>(0) && road->isComponentRoad())
                if (const auto sublayers = dependency::DependencyInjectionContext::getContext().resolve<ISublayerUtil>())
                    sublayers->updateSublayers(road);
            // The selection update is queued as well, so it runs after this commit has returned.
            const Database* db = view->Db();
            if (db && !db->IsTessalyMode())
                MainThread::InvokeAsync([] { refreshSelectionAfterCommit(); }, MainThread::Normal);
            // Under another tool the rows stay editable (the component
            // tools, say): the edit is kept as a step of its own rather than
            // left in the model unstored.
            if (edit)
                edit->CommitAndRegen(text, changed, road->extent());
            else
                doc->UndoCheckpoint(text, UndoType_Default);
            // Comes after the undo step, so listeners that react to the change find the edit
            // already closed.
            if (context)
                context->fireActiveObjectChanged();
        }
    } else if (road) {
        // The view model wrote the road's row; the step closes it.
        doc->UndoCheckpoint(text, UndoType_Default);
    }
    if (key == RoadAttributesViewModel::RoadFunction || key == RoadAttributesViewModel::DesignSpeed
        || key == RoadAttributesViewModel::GradingMethod)
        reportRoadStackUsage(key, value);
}

// The start information taken before the commit has to be handed to it, so the two calls belong
// together in this order. `changed` is filled for the caller, which passes it to the edit tool's
// CommitAndRegen; the result tells whether the road was stored.
bool RoadViewModelHelper::runRoadRuleUpdate(const std::shared_ptr<ModelCore::IRoadModel>& road, std::set<short>& changed)
{
    const LogicLayer::UpdateManager::StartStateInfo start = LogicLayer::UpdateManager::StartUpdate(road);
    return LogicLayer::UpdateManager::CommitUpdates(road, 2, start, changed, nullptr);
}

// Runs from the main thread's queue without a helper, so it looks up the view, document and
// database afresh: any of them may have been closed since the commit.
void RoadViewModelHelper::refreshSelectionAfterCommit()
{
    KvonView* view = rvmhView();
    KvonDocument* doc = view ? view->Document() : nullptr;
    const Database* db = view ? view->Db() : nullptr;
    if (!doc || !db)
        return;
    const SelectionSet empty(db);
    if (const auto selection = doc->GetSelectionSet())
        selection->combineSet(1, empty);
}

// The name is made of the kind of road and the edited key; with no road bound it counts as a
// design road.
void RoadViewModelHelper::reportRoadStackUsage(const std::string& key, const Dom& value)
{
    const std::wstring prefix = m_viewModel && m_viewModel->isComponentRoad() ? L"ComponentRoad." : L"DesignRoad.";
    // Named after the edited key; its state names the stack.
    Analytics::Waypoint waypoint(L"Pravo.RoadStack." + prefix + QString::fromStdString(key).toStdWString(),
                                 std::wstring(L"Pravo.DesignRoadStack"));
    const std::wstring attribute = L"Pravo.RoadStack.Value";
    // The value is added with its own type. A value that is neither text, bool nor number ends the
    // method, and then nothing is reported, not even the name.
    if (value.isString())
        waypoint.addAttribute(attribute, QString::fromStdString(value.asString()).toStdWString());
    else if (value.isBool())
        waypoint.addAttribute(attribute, value.asBool());
    else if (value.isNumber())
        waypoint.addAttribute(attribute, value.asDouble());
    else
        return;
    Analytics::WaypointReached(waypoint);
}

} // namespace kvon
