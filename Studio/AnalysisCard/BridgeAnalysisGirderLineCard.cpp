#include "BridgeAnalysisGirderLineCard.h"

#include "AnalysisCardManager.h"
#include "BridgeAnalysisGirderLineCardGirder.h"
#include "BridgeAnalysisGirderLineCardNavigationBar.h"
#include "BridgeAnalysisGirderLineCardProject.h"
#include "BridgeAnalysisGirderLineCardResults.h"
#include "BridgeAnalysisGirderLineCardSummary.h"
#include "BridgeGirderObjectCard.h"
#include <BridgeStructure/object_cards/BridgeAnalysisGirderLineCardController.h>
#include <BridgeStructure/object_cards/BridgeAnalysisGirderLineCardGirderController.h>
#include <BridgeStructure/object_cards/BridgeAnalysisGirderLineCardResultsController.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Framework/SelectionSet.h>
#include <Framework/Services/BridgeFrameworkReactors.h>
#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/ToolManager.h>

#include <Framework/Utils/OverrideCursor.h>
#include <Oriv_CoreAPI/UndoType.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeExtendedServices.h>
#include <Oriv_ModelCore/IBridgeGirderLineAnalysisManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>


#include <QGuiApplication>
#include <QSettings>

#include <algorithm>

namespace kvon {

namespace {

constexpr const char* GirderLineIntegralPierKey = "IsIntegralPierThatDoesNotRequireBearings";

std::shared_ptr<ModelCore::IBridgeModel> girderLineCardBridgeOf(int64_t ctx, const ClassFeatureID& id)
{
    const auto feature = ModelCore::CacheManager::Instance()->getFeature(ctx, id);
    if (const auto bridge = std::dynamic_pointer_cast<ModelCore::IBridgeModel>(feature))
        return bridge;
    if (const auto part = std::dynamic_pointer_cast<ModelCore::IBridgeModelComponent>(feature))
        return part->bridgeModel();
    return nullptr;
}

} // namespace

BridgeAnalysisGirderLineCard::BridgeAnalysisGirderLineCard(AnalysisCardManager* manager)
    : AnalysisCard(manager, nullptr)
{
    KvonApplication* app = KvonApplication::Instance();
    KvonDocument* document = app ? app->ActiveDocument() : nullptr;
    m_sessionHandler = document ? document->sessionHandler() : 0;
    m_navBar = std::make_shared<BridgeAnalysisGirderLineCardNavigationBar>(manager, this);
    m_summary = std::make_shared<BridgeAnalysisGirderLineCardSummary>(manager, this);
    addChild(m_navBar);
    addChild(m_summary);
    // Without a document the card stays empty and follows nothing.
    if (!document)
        return;
    connect(app, &KvonApplication::DocumentActivated, this, &BridgeAnalysisGirderLineCard::onActiveDocumentChanged);
    onActiveDocumentChanged(app->ActiveDocumentView());
    showGirderLineGadget();
    initState();
    checkAddBridgeResultsCard(false);
    checkAddGirderResultsCard(false);
}

BridgeAnalysisGirderLineCard::~BridgeAnalysisGirderLineCard()
{
    onActiveDocumentChanged(nullptr);
    for (const auto& c : m_toolConnections)
        disconnect(c);
    hideGirderLineGadget();
}

QString BridgeAnalysisGirderLineCard::cardTitle() const
{
    return sectionTitle().toUpper();
}

QString BridgeAnalysisGirderLineCard::sectionTitle() const
{
    return tr("Line Girder Analysis");
}

QString BridgeAnalysisGirderLineCard::flashInstanceOrClassName() const
{
    return QStringLiteral("gline_analysis");
}

QString BridgeAnalysisGirderLineCard::settingsKey() const
{
    return QStringLiteral("AnalysisCard/BridgeAnalysisGirderLineCard");
}

void BridgeAnalysisGirderLineCard::updateBindingStates()
{
    if (!m_initialised)
        initState();
    updateEditStates(m_controller != nullptr);
}

IFeatureOpCheck* BridgeAnalysisGirderLineCard::editableCheck() const
{
    return alwaysEditable();
}

IBridgeObjectCardNavigationView* BridgeAnalysisGirderLineCard::navigationView() const
{
    return const_cast<BridgeAnalysisGirderLineCard*>(this);
}

IBridgeAnalysisGirderLineCardSummaryView* BridgeAnalysisGirderLineCard::summaryView() const
{
    return m_summary.get();
}

IBridgeAnalysisGirderLineCardResultsView* BridgeAnalysisGirderLineCard::resultsView() const
{
    return m_resultsCard.get();
}

IBridgeAnalysisGirderLineCardGirderView* BridgeAnalysisGirderLineCard::girderView() const
{
    return m_girderCard.get();
}

IBridgeAnalysisGirderLineCardProjectView* BridgeAnalysisGirderLineCard::projectView() const
{
    return m_summary ? m_summary->projectCard() : nullptr;
}

std::shared_ptr<BridgeAnalysisGirderLineCardController> BridgeAnalysisGirderLineCard::controller()
{
    if (!m_controller)
        initState();
    return m_controller;
}

EditTool* BridgeAnalysisGirderLineCard::editTool() const
{
    KvonApplication* app = KvonApplication::Instance();
    KvonView* view = app ? app->ActiveDocumentView() : nullptr;
    ToolManager* tools = view ? view->GetToolManager() : nullptr;
    return tools ? dynamic_cast<EditTool*>(tools->CurrentTool()) : nullptr;
}

bool BridgeAnalysisGirderLineCard::supportsEditMode() const
{
    return editTool() != nullptr;
}

std::shared_ptr<ModelCore::IBridgeModel> BridgeAnalysisGirderLineCard::bridgeModel() const
{
    return m_controller ? m_controller->bridgeModel() : nullptr;
}

bool BridgeAnalysisGirderLineCard::commitFeature()
{
    OverrideCursor wait;
    if (!m_controller || !supportsEditMode())
        return false;
    // A write the bridge's row refused is no undo step.
    const bool stored = m_controller->commit();
    // The commit showed the bridge anew: keep what it found.
    m_results = m_controller->results();
    if (!stored)
        return false;
    addUndoCheckpoint(QStringLiteral("Edit Line Girder Analysis settings"));
    return true;
}

void BridgeAnalysisGirderLineCard::addUndoCheckpoint(const QString& text)
{
    if (KvonDocument* document = doc())
        document->UndoCheckpoint(text, UndoType_Default);
}

void BridgeAnalysisGirderLineCard::updateEditStates(bool enable)
{
    if (m_summary)
        m_summary->updateEditStates(enable);
    if (m_girderCard)
        m_girderCard->updateEditStates(enable);
}

void BridgeAnalysisGirderLineCard::setGirderLineGadget(bool on)
{
    KvonDocument* document = doc();
    const auto reactors = document ? document->bridgeReactors() : nullptr;
    const auto property = reactors ? reactors->getProperty(BridgeFrameworkReactors::BR_ANALYSISGIRDERLINE_TOGGLE)
                                   : nullptr;
    if (property)
        property->setValue(Dom(on));
}

void BridgeAnalysisGirderLineCard::showGirderLineGadget()
{
    setGirderLineGadget(true);
}

void BridgeAnalysisGirderLineCard::hideGirderLineGadget()
{
    setGirderLineGadget(false);
}

void BridgeAnalysisGirderLineCard::refreshGirderLineGadget()
{
    setGirderLineGadget(true);
}

void BridgeAnalysisGirderLineCard::ensureDimensionsGenerated()
{
    const auto bridge = bridgeModel();
    const auto services = DynamicServiceManager::getService<ModelCore::IBridgeExtendedServices>();
    if (!bridge || !services)
        return;
    const ModelCore::FeatureIdentifier identifier = bridge->featureIdentifier();
    if (services->dimensionsUpdatePending(m_sessionHandler, identifier))
        services->updateDimensions(m_sessionHandler, identifier);
}

ClassFeatureID BridgeAnalysisGirderLineCard::getSelectedBridge(AnalysisType* type) const
{
    KvonDocument* document = doc();
    const auto selection = document ? document->GetSelectionSet() : nullptr;
    if (!selection || !m_view)
        return ClassFeatureID();
    std::vector<ClassFeatureID> selected;
    selection->queryClassFeatureIDs(-1, selected);
    if (selected.empty())
        return ClassFeatureID();
    std::shared_ptr<ModelCore::IBridgeModel> model;
    for (const ClassFeatureID& id : selected) {
        const auto of = girderLineCardBridgeOf(m_sessionHandler, id);
        if (!of || (model && of != model))
            return ClassFeatureID();
        model = of;
    }
    const AnalysisType found = AnalysisTypeOf(*model);
    if (type)
        *type = found;
    return found == ParametricGirder ? model->id() : ClassFeatureID();
}

BridgeAnalysisGirderLineCard::AnalysisType BridgeAnalysisGirderLineCard::AnalysisTypeOf(
    const ModelCore::IBridgeModel& bridge)
{
    // A steel plate bridge is laid out from its plates: the analysis takes
    // parametric girder bridges only.
    const int kind = bridge.settings().girderType;
    if (kind == ModelCore::BridgeModel::GirderSteelPlate)
        return OtherKind;
    if (kind != ModelCore::BridgeModel::GirderParametric)
        return NoBridge;
    for (const auto& pier : bridge.piers()) {
        const auto parameters = pier->parameters();
        const auto hit = parameters.find(QString::fromLatin1(GirderLineIntegralPierKey).toStdWString());
        if (hit != parameters.end() && hit->second > 0.0)
            return IntegralPier;
    }
    return ParametricGirder;
}

namespace {

void girderLineCardSelectedOf(KvonDocument* document, ClassType wanted, std::vector<ClassFeatureID>& out)
{
    const auto selection = document ? document->GetSelectionSet() : nullptr;
    KvonModel* model = document ? document->Model() : nullptr;
    Database* db = model ? model->Db() : nullptr;
    if (!selection || !db)
        return;
    std::vector<ClassFeatureID> selected;
    selection->queryClassFeatureIDs(-1, selected);
    for (const ClassFeatureID& id : selected)
        if (db->GetClassType(id.classID) == wanted
            && ModelCore::CacheManager::Instance()->getFeature(document->sessionHandler(), id))
            out.push_back(id);
}

} // namespace

void BridgeAnalysisGirderLineCard::getSelectedGirders(std::vector<ClassFeatureID>& girders) const
{
    if (m_view)
        girderLineCardSelectedOf(doc(), ClassType_Girder, girders);
}

void BridgeAnalysisGirderLineCard::getSelectedGirderGroups(std::vector<ClassFeatureID>& groups) const
{
    if (m_view)
        girderLineCardSelectedOf(doc(), ClassType_GirderGroup, groups);
}

void BridgeAnalysisGirderLineCard::loadResults(bool reload)
{
    m_results.reset();
    if (!m_controller)
        return;
    // The controller sets the state and whether there are results; the
    // sections read the results themselves (cached by the manager).
    m_controller->initialize(this, reload);
    m_results = m_controller->results();
}

void BridgeAnalysisGirderLineCard::uninitialize()
{
    m_controller.reset();
    m_results.reset();
    m_objectLink.clear();
    m_parentLink.clear();
    m_parentLinks.clear();
    m_siblingLinks.clear();
    m_resultsAvailable = false;
    m_selectedBridgeType = NoBridge;
    m_analysisState = BridgeAnalysisStateNone;
    setClassFeatureID(ClassFeatureID());
    m_currentGirder = ClassFeatureID();
    if (m_summary)
        m_summary->uninitialize();
    if (m_resultsCard)
        m_resultsCard->uninitialize();
    m_resultsCard.reset();
    if (m_girderCard)
        m_girderCard->uninitialize();
    m_girderCard.reset();
}

void BridgeAnalysisGirderLineCard::teardownState()
{
    setClassFeatureID(ClassFeatureID());
    m_controller.reset();
    m_initialised = false;
}

void BridgeAnalysisGirderLineCard::initState()
{
    uninitialize();
    if (!doc())
        return;
    ClassFeatureID bridge = getSelectedBridge(&m_selectedBridgeType);
    // A click beside the bridge (the road under it, the ground, a second
    // bridge's part with this one's) names no bridge: the card stays on the
    // one it showed last while that is still there (the edit tool's new
    // gizmos have unbound the card by then). A bridge it cannot analyse
    // still says why.
    if (!bridge.isValid() && m_selectedBridgeType == NoBridge && m_lastBridge.isValid()
        && ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IBridgeModel>(m_sessionHandler, m_lastBridge)) {
        bridge = m_lastBridge;
        m_selectedBridgeType = ParametricGirder;
    }
    m_lastBridge = bridge;
    if (bridge.isValid())
        setClassFeatureID(bridge);
    std::vector<ClassFeatureID> girders, groups;
    getSelectedGirders(girders);
    getSelectedGirderGroups(groups);
    m_currentGirder = groups.empty() && girders.size() == 1 ? girders.front() : ClassFeatureID();
    if (bridge.isValid()) {
        // Unnamed bridges are listed by the bridge card's words ("Bridge <number>").
        m_controller = std::make_shared<BridgeAnalysisGirderLineCardController>(m_sessionHandler, bridge,
                                                                                m_currentGirder,
                                                                                BridgeObjectCard::designator());
        loadResults(false);
        m_summary->setClassFeatureID(bridge);
        m_summary->initializeController(m_controller->summaryController(), m_controller->projectController());
        ensureDimensionsGenerated();
    }
    refreshGirderLineGadget();
    saveGeometry();
    restoreGeometry();
    m_summary->updateEditStates(m_controller != nullptr);
    if (m_girderCard)
        m_girderCard->updateEditStates(m_controller != nullptr);
    initNavBar();
    m_initialised = true;
}

void BridgeAnalysisGirderLineCard::initNavBar()
{
    if (!m_navBar)
        return;
    NavigationContext context;
    if (!classFeatureID().isValid()) {
        context.setCurrentTitle(tr("Select a Bridge"));
    } else {
        context.setCurrentTitle(QString::fromStdWString(m_objectLink));
        for (const auto& [id, label] : m_siblingLinks)
            context.addSiblingLink(QString::fromStdWString(label), id);
    }
    m_navBar->setNavContext(context);
}

void BridgeAnalysisGirderLineCard::restoreGeometry()
{
    KvonApplication* app = KvonApplication::Instance();
    if (!app || !app->UserSettings())
        return;
    // What this HUD keeps after the position is the user's own folding of
    // the sections below the trail; the card leaves it as the user left it
    // (set by the bridge's state it would fold the settings, and the reason
    // they give, whenever no bridge or a finished run is shown).
    AnalysisCard::restoreGeometry();
}

bool BridgeAnalysisGirderLineCard::girderCondition() const
{
    return supportsEditMode() && m_resultsAvailable && m_currentGirder.isValid()
           && (m_analysisState == BridgeAnalysisStateComplete || m_analysisState == BridgeAnalysisStateOutOfDate);
}

void BridgeAnalysisGirderLineCard::checkAddBridgeResultsCard(bool add)
{
    AnalysisCardManager* cards = manager();
    if (!cards)
        return;
    for (const auto& child : children())
        if (child->flashInstanceOrClassName() == QLatin1String("gline_analysis_results")) {
            cards->removeCard(child, true);
            removeChild(child);
        }
    m_resultsCard.reset();
    if (girderCondition())
        return;
    m_resultsCard = std::make_shared<BridgeAnalysisGirderLineCardResults>(cards, this);
    m_resultsCard->setClassFeatureID(classFeatureID());
    addChild(m_resultsCard);
    if (add)
        cards->addCard(m_resultsCard, true);
    if (m_controller && m_controller->resultsController())
        m_resultsCard->initializeController(m_controller->resultsController());
}

void BridgeAnalysisGirderLineCard::checkAddGirderResultsCard(bool add)
{
    AnalysisCardManager* cards = manager();
    if (!cards)
        return;
    for (const auto& child : children())
        if (child->flashInstanceOrClassName().contains(QLatin1String("gline_analysis_girder"))) {
            cards->removeCard(child, true);
            removeChild(child);
        }
    m_girderCard.reset();
    if (!girderCondition())
        return;
    m_girderCard = std::make_shared<BridgeAnalysisGirderLineCardGirder>(cards, this);
    m_girderCard->setClassFeatureID(classFeatureID());
    addChild(m_girderCard);
    if (add)
        cards->addCard(m_girderCard, true);
    if (m_controller && m_controller->girderController())
        m_girderCard->initializeController(m_controller->girderController(), m_currentGirder);
}

void BridgeAnalysisGirderLineCard::initPanels()
{
    if (!manager())
        return;
    if (!m_initialised)
        initState();
    checkAddBridgeResultsCard(true);
    checkAddGirderResultsCard(true);
    reInitSections();
}

void BridgeAnalysisGirderLineCard::reInitSections()
{
    m_navBar->reInit();
    m_summary->reInit();
    if (m_resultsCard)
        m_resultsCard->reInit();
    if (m_girderCard)
        m_girderCard->reInit();
    syncUI();
}

void BridgeAnalysisGirderLineCard::onActiveDocumentChanged(KvonView* view)
{
    for (const auto& c : m_viewConnections)
        disconnect(c);
    m_viewConnections.clear();
    if (!view)
        return;
    if (view != m_view)
        m_lastBridge = ClassFeatureID(); // another model's bridge is none of this one's
    m_view = view;
    KvonDocument* document = view->Document();
    if (document) {
        m_viewConnections.push_back(
            connect(document, &KvonDocument::FeatureChanged, this, &BridgeAnalysisGirderLineCard::onFeatureChanged));
        m_viewConnections.push_back(
            connect(document, &KvonDocument::FeaturesChanged, this, &BridgeAnalysisGirderLineCard::onFeaturesChanged));
        m_viewConnections.push_back(
            connect(document, &KvonDocument::SelectionChanged, this, &BridgeAnalysisGirderLineCard::onSelectionChanged));
    }
    if (ToolManager* tools = view->GetToolManager()) {
        m_viewConnections.push_back(
            connect(tools, &ToolManager::ActiveToolHasChanged, this, &BridgeAnalysisGirderLineCard::onActiveToolHasChanged));
        if (auto* tool = dynamic_cast<DrawToolBase*>(tools->CurrentTool()))
            onActiveToolHasChanged(tool);
    }
}

void BridgeAnalysisGirderLineCard::onActiveToolHasChanged(Tool* tool)
{
    if (!tool || !doc())
        return;
    auto* edit = dynamic_cast<EditTool*>(tool);
    setCurrentTool(edit);
    if (edit) {
        initPanels();
        refreshGirderLineGadget();
    }
}

void BridgeAnalysisGirderLineCard::setCurrentTool(DrawToolBase* tool)
{
    m_initialised = false;
    if (m_summary)
        m_summary->closeProjectInfoPanel();
    if (m_editTool) {
        for (const auto& c : m_toolConnections)
            disconnect(c);
        m_toolConnections.clear();
        uninitialize();
    }
    m_editTool = nullptr;
    auto* edit = dynamic_cast<EditTool*>(tool);
    if (!edit)
        return;
    m_editTool = edit;
    // The edit tool works through its document's interaction context.
    if (AppLayer::InteractionContext* context = doc() ? doc()->GetInteractionContext() : nullptr) {
        m_toolConnections.push_back(connect(context, &AppLayer::InteractionContext::addedFeatureEditGizmoToTool, this,
                                            &BridgeAnalysisGirderLineCard::setCurrentTool));
        m_toolConnections.push_back(connect(context, &AppLayer::InteractionContext::gizmosUpdated, this,
                                            &BridgeAnalysisGirderLineCard::onEditGizmosUpdated,
                                            Qt::QueuedConnection));
    }
    initState();
}

void BridgeAnalysisGirderLineCard::onEditGizmosUpdated()
{
    if (!m_initialised)
        initState();
    initPanels();
}

void BridgeAnalysisGirderLineCard::onSelectionChanged()
{
    initState();
    if (manager())
        reInitSections();
    else
        syncUI();
    // The results sections follow the new selection once the edit tool has
    // updated its gizmos; without an edit tool, or with nothing selected
    // (the tool then makes no gizmos and says nothing), nothing else would,
    // and the card kept on its last bridge would show its run as empty.
    const KvonDocument* document = doc();
    const auto selection = document ? document->GetSelectionSet() : nullptr;
    if (!m_editTool || !selection || selection->queryIsEmpty())
        initPanels();
}

void BridgeAnalysisGirderLineCard::onFeatureChanged(int classId, int64_t featureId)
{
    if (classId == classFeatureID().classID && featureId == classFeatureID().featureID)
        refreshLater();
}

void BridgeAnalysisGirderLineCard::onFeaturesChanged(int classId)
{
    if (classId == classFeatureID().classID || (!classFeatureID().isValid() && getSelectedBridge(nullptr).isValid()))
        refreshLater();
}

void BridgeAnalysisGirderLineCard::refreshLater()
{
    // A change is signalled inside the edit's own step: the model's caches
    // and the selection are read once it has ended.
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_refreshPending = false;
            initState();
            syncUI();
        },
        Qt::QueuedConnection);
}

} // namespace kvon
