/*
 * Keeps the stack in step with the road component picked inside a selected road. A changed
 * sub-selection, or a catalog refresh of one type, leads to onSubSelectionChanged, which loads the
 * component into the view model helper, builds dimension panels where its kind has them and shows
 * the collection stored under its asset ID. Signals from the dimension card come back through
 * post, so saving, discarding and the tip run on a later main-thread turn. Dimension panels depend
 * on both the templates and the component, so they are cleared before either changes.
 */
#include "RoadComponentSelectionSetHelper.h"

#include "RoadComponentViewModelHelper.h"

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/Services/BridgeFrameworkReactors.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>
#include <Styles/parametric/CatalogManager.h>
#include <Oriv_Platform/MainThread.h>
#include <Oriv_RoadsApp/RoadViewModels/RoadComponentDimensionsViewModel.h>
#include <Oriv_RoadsApp/RoadViewModels/RoadComponentPropertiesViewModel.h>
#include <UIPlatform/API/SharedPanels/DimensionsSelectionSetHelper.h>
#include <UIPlatform/API/SharedPanels/DimensionsTranslationUtils.h>
#include <UIPlatform/API/SharedPanels/PanelLayoutTemplatesCollection.h>
#include <UIPlatform/API/UITooltipManager.h>

#include <QCoreApplication>
#include <QPointer>
#include <QString>

namespace kvon {

using AppLayer::InteractionContext;
using uiplatform::service::UITooltipManager;

std::string RoadDimensionsCatalogTranslator::translate(const std::string& text)
{
    return DimensionsTranslationUtils::translate(text);
}

QString RoadComponentSelectionSetHelper::regenerateTipText()
{
    return QCoreApplication::translate("kvon::RoadComponentSelectionSetHelper",
                                       "Hit ENTER or click away from the card to regenerate the scene. Hit ESCAPE "
                                       "to cancel.");
}

RoadComponentSelectionSetHelper::RoadComponentSelectionSetHelper(KvonDocument& document, int)
    : SimpleSelectionSetHelper(document, false)
    , m_viewModelHelper(std::make_unique<RoadComponentViewModelHelper>(&document))
{
    // Queued, so the slot runs from the event loop and not inside the context's own change. The
    // signal and slot are matched by their text, which unload must repeat exactly to disconnect.
    if (InteractionContext* context = document.GetInteractionContext())
        QObject::connect(context, SIGNAL(componentRoadSubSelectionChanged()), this, SLOT(onSubSelectionChanged()),
                         Qt::QueuedConnection);
    if (const auto reactors = document.bridgeReactors()) {
        const auto reactor =
            reactors->installNewReactor(BridgeFrameworkReactors::ULVAR_CONTENT_PICKER_REFRESH_CATTYPE, Dom(-1));
        if (reactor) {
            // Bound under this as the key, which is what unload passes to unbind. Without that the
            // handler could outlive the helper it captures.
            reactor->bindChanged(this, [this](const Platform::Properties::Property*, const Dom& value) {
                onContentPickerRefresh(value);
            });
            m_reactor = reactor;
        }
    }
}

RoadComponentSelectionSetHelper::~RoadComponentSelectionSetHelper()
{
    // unload may already have been called; a second run finds the helper, templates and reactor
    // empty and skips them.
    unload();
}

void RoadComponentSelectionSetHelper::setPanelTemplates(const Templates& templates)
{
    // Handing the member's own map back must not tear the panels down.
    if (&templates == &m_templates)
        return;
    // The dimension panels live in the old collections: they go with them
    // and come back in the new ones.
    const bool dimensions = bool(m_dimensionsHelper);
    clearDimensionsPanels();
    m_templates = templates;
    // Panels are rebuilt only if they stood before, now in the collection the new map holds for
    // the current asset ID.
    if (dimensions)
        setupDimensionsPanels();
}

std::shared_ptr<PanelLayoutTemplatesCollection> RoadComponentSelectionSetHelper::templatesForAsset()
{
    const std::string id = m_viewModelHelper ? m_viewModelHelper->assetID() : std::string();
    if (id.empty())
        return nullptr;
    // Indexing adds an empty entry for an ID the map lacks, so the result can still be null and
    // callers test it. existingTemplatesForAsset looks up without adding.
    return m_templates[id];
}

std::shared_ptr<PanelLayoutTemplatesCollection> RoadComponentSelectionSetHelper::existingTemplatesForAsset() const
{
    const std::string id = m_viewModelHelper ? m_viewModelHelper->assetID() : std::string();
    const auto found = m_templates.find(id);
    return found == m_templates.end() ? nullptr : found->second;
}

// Runs a member function on a later main-thread turn, when the panel signal that asked for it has
// returned. That matters because the tasks may change the very panels that raised the signal. The
// guarded pointer turns the call into nothing if this helper is destroyed in the meantime.
void RoadComponentSelectionSetHelper::post(void (RoadComponentSelectionSetHelper::*task)())
{
    QPointer<RoadComponentSelectionSetHelper> alive(this);
    MainThread::InvokeAsync(
        [alive, task] {
            if (alive)
                (alive.data()->*task)();
        },
        MainThread::Normal);
}

// Expects clearDimensionsPanels to have run: connections are appended, so a second setup without
// it would post each commit twice. Both callers clear first.
void RoadComponentSelectionSetHelper::setupDimensionsPanels()
{
    const auto& model = m_viewModelHelper ? m_viewModelHelper->viewModel() : nullptr;
    RoadComponentDimensionsViewModel* dimensions = model ? model->dimensionViewModel() : nullptr;
    // A component without dimension groups or without properties gets no dimension panels and no
    // card connections.
    if (!dimensions || dimensions->groups().empty() || dimensions->properties().empty())
        return;
    const auto templates = templatesForAsset();
    if (!templates)
        return;
    // Enter and a click away save the edits; closing the card hides the tip.
    m_cardConnections += templates->enterKeyReleased.connect([this] { post(&RoadComponentSelectionSetHelper::commitPendingDimensions); });
    m_cardConnections += templates->windowDeactivated.connect([this] { post(&RoadComponentSelectionSetHelper::commitPendingDimensions); });
    // Captures nothing, so the tip is hidden even when this helper is gone by the time the call
    // runs.
    m_cardConnections += templates->windowClosing.connect([] {
        MainThread::InvokeAsync(
            [] {
                UITooltipManager::Initialize();
                UITooltipManager::Instance().hideCurrentTip();
            },
            MainThread::Normal);
    });
    // The tip promises that Escape cancels: the rows take the stored values back.
    m_cardConnections += templates->escapeKeyReleased.connect([this] { post(&RoadComponentSelectionSetHelper::cancelPendingDimensions); });
    if (const auto refresh = dimensions->getProperty(DimensionsViewModelBase::RefreshName)) {
        // Any earlier binding under this key is dropped first, so one change is not handled twice.
        refresh->unbind(this);
        refresh->bindChanged(this, [this](const Platform::Properties::Property* property, const Dom& value) {
            onDimensionsRefreshChanged(property, value);
        });
        m_refresh = refresh;
    }
    // The panel helper is given references or plain pointers to the view model helper, the
    // dimensions, the translator and the collection, so it must be reset before one of them goes.
    m_dimensionsHelper = std::make_unique<DimensionsSelectionSetHelper>(*m_viewModelHelper, dimensions, &m_translator,
                                                                        templates.get());
    m_dimensionsHelper->prepareDimensionsPanels();
}

void RoadComponentSelectionSetHelper::clearDimensionsPanels()
{
    // First, while the collection and the view model it was built on still exist.
    m_dimensionsHelper.reset();
    // Only this helper's handlers: others on the same collection stay.
    signals::disconnect_all(m_cardConnections);
    // The property belongs to the view model and may be gone already, hence the weak pointer.
    if (const auto refresh = m_refresh.lock())
        refresh->unbind(this);
    m_refresh.reset();
}

void RoadComponentSelectionSetHelper::onDimensionsRefreshChanged(const Platform::Properties::Property* property,
                                                                 const Dom& value)
{
    if (!property || property->getName() != DimensionsViewModelBase::RefreshName)
        return;
    // Only the edit state raises the tip; other refresh values pass without effect.
    if (value.isString() && value.asString() == DimensionsViewModelBase::EditStateName)
        post(&RoadComponentSelectionSetHelper::showRegenerateTip);
}

void RoadComponentSelectionSetHelper::showRegenerateTip()
{
    UITooltipManager::HideTooltip();
    UITooltipManager::ShowBottomTip(MessageBarType::eNone, regenerateTipText().toStdWString(), 5000);
}

void RoadComponentSelectionSetHelper::commitPendingDimensions()
{
    // Done before the checks, so the tip also goes when there turns out to be nothing to save.
    UITooltipManager::Initialize();
    UITooltipManager::Instance().hideCurrentTip();
    const auto model = m_viewModelHelper ? m_viewModelHelper->viewModel() : nullptr;
    RoadComponentDimensionsViewModel* dimensions = model ? model->dimensionViewModel() : nullptr;
    // Clicking away from an untouched card ends here, so it does not report a change to the road.
    if (!dimensions || !dimensions->hasPendingChanges() || !model->roadModel())
        return;
    // A refused value leaves the road as it was: nothing to commit.
    if (dimensions->saveModel())
        model->propertyChanged.emit(true, model->roadModel(), std::string(), Dom(""), true);
}

void RoadComponentSelectionSetHelper::cancelPendingDimensions()
{
    const auto model = m_viewModelHelper ? m_viewModelHelper->viewModel() : nullptr;
    RoadComponentDimensionsViewModel* dimensions = model ? model->dimensionViewModel() : nullptr;
    // Escape without pending edits leaves the rows and the tip as they are.
    if (!dimensions || !dimensions->hasPendingChanges())
        return;
    dimensions->discardPendingChanges();
    UITooltipManager::Initialize();
    UITooltipManager::Instance().hideCurrentTip();
}

void RoadComponentSelectionSetHelper::showPanels()
{
    if (!m_viewModelHelper)
        return;
    // An asset ID without a collection, or a collection without panels, shows nothing.
    const auto templates = templatesForAsset();
    if (templates && !templates->panels().empty())
        templates->showPanelsAsync(*m_viewModelHelper, {});
}

void RoadComponentSelectionSetHelper::onSubSelectionChanged()
{
    KvonDocument* doc = document();
    if (!m_viewModelHelper || !doc)
        return;
    ClassFeatureID selected;
    doc->GetSingleSelectedFeature(selected);
    // Without a model there is no database, and the selection is then treated as no road.
    const Database* db = doc->Model() ? doc->Model()->Db() : nullptr;
    InteractionContext* context = doc->GetInteractionContext();
    // A road is selected by its road row or by its definition; its
    // components belong to the definition.
    if (db && selected.isValid() && db->GetClassType(selected.classID) == ClassType_Road)
        selected = ConstraintUtils::getConstrainedDefIDFromRoadID(db, selected);
    // Tested after the translation above, so a road row that leads to no definition ends in the
    // clearing branch.
    const bool road =
        db && selected.isValid() && db->GetClassType(selected.classID) == ClassType_ConstrainedDefinition;
    // Must precede setComponent, because the old panels still refer to the previous component's
    // dimensions.
    clearDimensionsPanels();
    if (road && context && context->isRoadComponentSubSelected()) {
        m_viewModelHelper->setComponent(selected);
        // The asset ID picks the template collection, so it has to follow the new component before
        // panels are set up or shown.
        m_viewModelHelper->refreshAssetID();
        const auto& model = m_viewModelHelper->viewModel();
        // Kind 0 means no component or no view model. Kind 2 gets dimension panels and is shown,
        // while another nonzero kind, such as 1, is shown without them.
        const int kind = model ? model->selectedComponentTypeKey().type() : 0;
        // A part that is gone (an undone insertion) shows nothing, not the
        // last part's rows.
        if (kind == 0)
            m_viewModelHelper->clear();
        // Before showPanels, so the dimension panels are already in the collection when it is
        // shown.
        if (kind == 2)
            setupDimensionsPanels();
        if (kind != 0)
            showPanels();
    } else {
        m_viewModelHelper->clear();
    }
    // Runs for a cleared helper as well as a loaded one, and last, so the base class meets the
    // final state.
    ISelectionSetHelper::onSelectionChanged();
}

void RoadComponentSelectionSetHelper::onContentPickerRefresh(const Dom& value)
{
    // The refresh may name the catalog type by number or by text; other values stay at -1, which
    // matches nothing below.
    int type = -1;
    if (value.isInt())
        type = int(value.asInt());
    else if (value.isString())
        type = int(ParametricPartCatalog::CatalogManager::StringToCatalogType(QString::fromStdString(value.asString()).toStdWString()));
    // The selection is unchanged, but repeating the whole path reloads the component and builds
    // its rows again.
    if (type == 6)
        onSubSelectionChanged();
}

void RoadComponentSelectionSetHelper::unload()
{
    // Comes first, since the panel helper still refers to the view model helper and the templates
    // released next.
    clearDimensionsPanels();
    // From here the null checks in the other methods turn already queued tasks and slot calls into
    // nothing.
    m_viewModelHelper.reset();
    m_templates.clear();
    if (KvonDocument* doc = document())
        if (InteractionContext* context = doc->GetInteractionContext())
            QObject::disconnect(context, SIGNAL(componentRoadSubSelectionChanged()), this,
                                SLOT(onSubSelectionChanged()));
    // The reactor may have gone before this helper; if it is still there, its handler is removed.
    if (const auto reactor = m_reactor.lock())
        reactor->unbind(this);
    m_reactor.reset();
}

} // namespace kvon
