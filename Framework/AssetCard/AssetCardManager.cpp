/*
 * Turns the current selection into shown asset cards and keeps those cards informed while they are
 * up. updateAssetCards reduces the selection to one feature, looks up the route of its class type
 * and changes the selection context; the service's signal comes back through
 * onSelectionContextChanged to updateObjectCardForContext, which asks the registered handlers to
 * build cards. Handlers, routes and creators sit in static registries shared by all managers, so
 * they must be registered before a selection needs them. Two flags steer the flow: m_updating
 * marks removals made by the manager's own update, and m_cardsDismissed holds back unforced
 * updates after other removals.
 */
#include "AssetCardManager.h"

#include <Framework/AssetCard/AssetCard.h>
#include <Framework/AssetCard/AssetCardFeature.h>
#include <Framework/AssetCard/AssetSelectionContextService.h>
#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/SelectionSet.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/ToolManager.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/Markup.h>
#include <Oriv_Data/PipeConnector.h>
#include <Oriv_Data/Pipeline.h>
#include <Oriv_Platform/Log.h>
#include <UIPlatform/API/impl/Stack/StackClient.h>
#include <UIPlatform/API/impl/Stack/StackFeature.h>
#include <UIPlatform/API/service/HomeUIState.h>
#include <UIPlatform/API/service/UIPlatform.h>
#include <UIPlatform/API/service/UndefinedUIState.h>

#include <algorithm>

namespace kvon {

using uiplatform::service::UIPlatform;

namespace {

// The design-geometry constrained-definition class: never a card of its own.
constexpr int kAssetCardNoCardClassType = 52;
constexpr int kAssetCardStackClientId = 1000;

// Sets the flag for a scope; it is false again on every way out.
class AssetCardUpdatingScope {
public:
    explicit AssetCardUpdatingScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~AssetCardUpdatingScope() { m_flag = false; }

private:
    bool& m_flag;
};

} // namespace

// Connects what outlives a single document: the application's signals, the UI state changes and
// the selection context service. The signals of a document and its tools are connected later, in
// onDocumentActivated.
AssetCardManager::AssetCardManager()
{
    if (KvonApplication* app = KvonApplication::Instance()) {
        connect(app, &KvonApplication::DocumentActivated, this, &AssetCardManager::onDocumentActivated);
        connect(app, &KvonApplication::DocumentClosing, this, &AssetCardManager::onDocumentClosing);
        connect(app, &KvonApplication::UnitChanged, this, &AssetCardManager::onUnitChanged);
        connect(app, &KvonApplication::UnitCultureChanged, this, &AssetCardManager::onUnitCultureChanged);
    }
    if (UIPlatform::IsInitialized())
        m_connections += UIPlatform::Instance().stateTransitioned.connect(
            [this](const UIPlatform::StatePtr& from, const UIPlatform::StatePtr& to) {
                // A transition out of the undefined state is ignored, so arriving at the home
                // screen from there removes no cards; reaching it from another state does.
                if (!std::dynamic_pointer_cast<uiplatform::service::UndefinedUIState>(from)
                    && std::dynamic_pointer_cast<uiplatform::service::HomeUIState>(to))
                    onShowHomeScreen();
            });
    connect(AssetSelectionContextService::Instance(), &AssetSelectionContextService::selectionContextChanged, this,
            &AssetCardManager::onSelectionContextChanged);
}

AssetCardManager::~AssetCardManager()
{
    // Cards go first, because removing them still needs the UI platform and the view. The state
    // connections are cut explicitly since their lambda captures this; Qt drops the connections to
    // a QObject receiver by itself.
    clear();
    if (m_stackClient)
        if (const auto stack = StackFeature::Get())
            stack->unregisterStackClient(m_stackClient);
    signals::disconnect_all(m_connections, true);
}

// --- Registries --------------------------------------------------------------

std::vector<std::shared_ptr<AssetCardCreatorHolder>>& AssetCardManager::AssetCardCreators()
{
    // A function-local static is constructed on first use, so a module that registers during its
    // own static initialization already finds a live registry. The two registries below rely on
    // the same rule.
    static std::vector<std::shared_ptr<AssetCardCreatorHolder>> creators;
    return creators;
}

std::map<int, QString>& AssetCardManager::ClassTypeToContextMapping()
{
    static std::map<int, QString> routes;
    return routes;
}

AssetCardManager::HandlerMap& AssetCardManager::SelectionContextHandlers()
{
    static HandlerMap handlers;
    return handlers;
}

void AssetCardManager::RegisterAssetCardCreator(const std::shared_ptr<AssetCardCreatorHolder>& holder)
{
    AssetCardCreators().push_back(holder);
}

void AssetCardManager::UnRegisterAssetCardCreator(const std::shared_ptr<AssetCardCreatorHolder>& holder)
{
    auto& creators = AssetCardCreators();
    // Removal compares the shared pointers, so a caller has to pass the very holder it registered,
    // not another one wrapping an equal function.
    creators.erase(std::remove(creators.begin(), creators.end(), holder), creators.end());
}

// The first registration wins: if class type 7 already maps to "a", registering "b" leaves "a" in
// place and only logs a warning.
void AssetCardManager::RegisterClassTypeToRouteMapping(int classType, const QString& route)
{
    auto& routes = ClassTypeToContextMapping();
    const auto found = routes.find(classType);
    if (found == routes.end()) {
        routes.emplace(classType, route);
        return;
    }
    KVON_LOG(Log::Warning, QString("classType %1 was registered to %2, will not register it to %3")
                               .arg(classType)
                               .arg(found->second, route)
                               .toStdString());
}

// Returns the route that is in force afterwards, which may differ from the one passed in: with 7
// mapped to "a", a call with "b" returns "a" and logs nothing. The warning appears only when the
// default is really added.
QString AssetCardManager::CheckAndRegisterDefaultMapping(int classType, const QString& route, bool warn)
{
    auto& routes = ClassTypeToContextMapping();
    const auto found = routes.find(classType);
    if (found != routes.end())
        return found->second;
    if (warn)
        KVON_LOG(Log::Warning, QString("Route mapping for classtype %1 not registered, register it to %2")
                                   .arg(classType)
                                   .arg(route)
                                   .toStdString());
    routes.emplace(classType, route);
    return route;
}

bool AssetCardManager::RegisterSelectionContextHandler(const QString& context, const SelectionContextHandler& handler)
{
    if (!handler) {
        KVON_LOG(Log::Warning, "An empty selection context handler for " << context.toStdString() << " is refused");
        return false;
    }
    // Keys are stored in unified form, and unregistering unifies too, so both calls must go
    // through the same function to meet at one key. Registering a context again replaces its
    // earlier handler.
    SelectionContextHandlers()[AssetSelectionContextService::UnifyContextString(context)] = handler;
    return true;
}

void AssetCardManager::UnRegisterSelectionContextHandler(const QString& context)
{
    SelectionContextHandlers().erase(AssetSelectionContextService::UnifyContextString(context));
}

// Asks the creators in registration order and stops at the first that returns a card, so a broad
// creator registered early hides later ones. Without a database the class type check is skipped
// and the creators receive the null pointer.
std::shared_ptr<AssetCard> AssetCardManager::CreateAssetCard(Database* db, AssetCardManager* manager,
                                                             const ClassFeatureID& id)
{
    if (db && db->GetClassType(id.classID) == kAssetCardNoCardClassType)
        return nullptr;
    // Read once before the loop, so each creator is told the same tool state.
    const bool editToolActive = IsEditToolActive();
    // A copy: a creator may register or unregister others.
    const auto creators = AssetCardCreators();
    for (const auto& holder : creators)
        if (holder)
            if (std::shared_ptr<AssetCard> card = holder->create(db, manager, id, editToolActive))
                return card;
    return nullptr;
}

// Looks at the application's active document view, not at m_view, and answers false when the view,
// its document or its tool manager is absent.
bool AssetCardManager::IsEditToolActive()
{
    KvonApplication* app = KvonApplication::Instance();
    KvonView* view = app ? app->ActiveDocumentView() : nullptr;
    if (!view || !view->Document())
        return false;
    ToolManager* tools = view->GetToolManager();
    return tools && dynamic_cast<EditTool*>(tools->CurrentTool());
}

// --- Cards -------------------------------------------------------------------

bool AssetCardManager::addUI(const std::shared_ptr<AssetCard>& card)
{
    // Duplicates are recognized by pointer, so two separate card objects for the same feature are
    // both accepted.
    if (std::find(m_cards.begin(), m_cards.end(), card) != m_cards.end())
        return false;
    m_cards.push_back(card);
    return true;
}

void AssetCardManager::removeUI(const std::shared_ptr<AssetCard>& card)
{
    m_cards.erase(std::remove(m_cards.begin(), m_cards.end(), card), m_cards.end());
}

void AssetCardManager::activateViewWindow()
{
    // m_view is a QPointer and turns null when the view is destroyed, which makes this check
    // sufficient after the view is gone.
    if (m_view)
        m_view->activateWindow();
}

void AssetCardManager::addCard(const std::shared_ptr<AssetCard>& card, bool activate)
{
    // A card that is already listed leaves here, so its feature is not registered twice and
    // showPanel is not repeated.
    if (!card || !addUI(card))
        return;
    // The feature is registered before the panel is shown, as the card's widgets live under it;
    // removeCard goes the other way and hides the panel before unregistering.
    if (card->feature() && UIPlatform::IsInitialized())
        UIPlatform::Instance().registerFeature(card->feature());
    disableStack();
    card->showPanel(true);
    if (activate && card != m_activeCard)
        setActiveCard(card);
    activateViewWindow();
}

void AssetCardManager::removeCard(const std::shared_ptr<AssetCard>& card)
{
    if (!card)
        return;
    // A removal while m_updating is false counts as a dismissal. Unforced updates, such as those
    // after a tool change, then do not bring the card back until a new context clears the flag.
    if (!m_updating)
        m_cardsDismissed = true;
    card->showPanel(false);
    if (card == m_activeCard) {
        // The card is told that it is inactive before the manager lets go of it, so activeCard
        // never keeps a removed card alive.
        card->setActive(false);
        m_activeCard.reset();
    }
    if (card->feature() && UIPlatform::IsInitialized())
        UIPlatform::Instance().unregisterFeature(card->feature()->getName());
    removeUI(card);
    activateViewWindow();
}

void AssetCardManager::clear()
{
    // Iterates over a copy because removeCard erases from m_cards, which would invalidate the
    // loop's iterators. The copy also keeps each card alive until its removal is complete.
    const auto cards = m_cards;
    for (const auto& card : cards)
        removeCard(card);
}

// Deactivates the former card before activating the new one, so the two are not active together.
// Passing null just deactivates the current card.
void AssetCardManager::setActiveCard(const std::shared_ptr<AssetCard>& card)
{
    if (card == m_activeCard)
        return;
    if (m_activeCard)
        m_activeCard->setActive(false);
    m_activeCard = card;
    if (m_activeCard)
        m_activeCard->setActive(true);
}

// --- Selection ---------------------------------------------------------------

std::vector<ClassFeatureID> AssetCardManager::getSelectedClassFeatureIDs() const
{
    std::vector<ClassFeatureID> ids;
    KvonApplication* app = KvonApplication::Instance();
    KvonDocument* document = app ? app->ActiveDocument() : nullptr;
    const std::shared_ptr<const SelectionSet> selection = document ? document->GetSelectionSet() : nullptr;
    if (!selection || selection->queryIsEmpty(-1))
        return ids;
    std::vector<ClassFeatureID> selected;
    // Two features are enough to tell a single selection from a multiple one, so the query is
    // capped at 2 rather than collecting a large selection.
    selection->queryClassFeatureIDs(-1, selected, 2);
    KvonModel* model = document->Model();
    // Stays -1 when there is no model or database, and the loop below then keeps each id.
    // Otherwise markups are dropped after the query: one pipe and one markup leave one id, and the
    // pipe can still get its card.
    const ClassID markup = model && model->Db() ? Markup::DbClassID(model->Db()) : ClassID(-1);
    for (const ClassFeatureID& id : selected)
        if (markup == -1 || id.classID != markup)
            ids.push_back(id);
    return ids;
}

ClassFeatureID AssetCardManager::getSelectedClassFeatureId() const
{
    ClassFeatureID id;
    KvonApplication* app = KvonApplication::Instance();
    if (KvonDocument* document = app ? app->ActiveDocument() : nullptr)
        document->GetSingleSelectedFeature(id);
    return id;
}

StackClient* AssetCardManager::getStackClient()
{
    // Registers the client on first need and tries again on a later call if the stack feature was
    // not available yet. Callers must therefore expect null.
    if (!m_stackClient)
        if (const auto stack = StackFeature::Get())
            m_stackClient = stack->registerStackClient(kAssetCardStackClientId);
    return m_stackClient.get();
}

void AssetCardManager::disableStack()
{
    if (StackClient* client = getStackClient())
        client->disableStack();
}

void AssetCardManager::releaseStack()
{
    if (StackClient* client = getStackClient())
        client->releaseStack();
}

// Leaves the selection context as well as removing the cards, so the service does not stay on a
// route that no card represents.
void AssetCardManager::resetAndClear()
{
    AssetSelectionContextService::Instance()->reset();
    clear();
}

void AssetCardManager::updateAssetCards(bool force)
{
    AppLayer::InteractionContext* interaction = AppLayer::InteractionContext::GetInteractionContext();
    if (!interaction)
        return;
    const ObjectInfo& part = interaction->getActiveRoadModelSubSelection();
    // A part counts as selected only if it differs from a default ObjectInfo and its part id is
    // above 0.
    const bool partSelected = !(part == ObjectInfo()) && part.featurePartID() > 0;
    // Dismissed cards stay away on unforced calls, but a selected part still passes, because it
    // has to clear whatever is shown.
    if (!force && m_cardsDismissed && !partSelected)
        return;

    // Set before the first removal below, so that cards taken down by this update are not mistaken
    // for dismissed ones.
    const AssetCardUpdatingScope updating(m_updating);

    // Runs ahead of the selection checks, so a card that requires an edit tool goes as soon as the
    // tool does, even if the selection is unchanged. The list is copied because removeCard changes
    // it.
    if (!IsEditToolActive()) {
        const auto cards = m_cards;
        for (const auto& card : cards)
            if (card->requireEditTool())
                removeCard(card);
    }
    // A selected road model part shows no asset card. Only the cards are removed here; the
    // selection context is not reset.
    if (partSelected) {
        clear();
        return;
    }

    const std::vector<ClassFeatureID> ids = getSelectedClassFeatureIDs();
    // One invalid id is enough to drop the whole selection, as the loop below reads a table row
    // for each id.
    if (ids.empty() || std::any_of(ids.begin(), ids.end(), [](const ClassFeatureID& id) { return !id.isValid(); })) {
        resetAndClear();
        return;
    }
    KvonApplication* app = KvonApplication::Instance();
    KvonDocument* document = app ? app->ActiveDocument() : nullptr;
    KvonModel* model = document ? document->Model() : nullptr;
    Database* db = model ? model->Db() : nullptr;
    if (!db) {
        resetAndClear();
        return;
    }
    bool utilityPipe = false;
    bool otherUtility = false;
    for (const ClassFeatureID& id : ids) {
        DatabaseTable feature(db, id.classID);
        // The selection can name a feature whose row cannot be found; without the row there is
        // nothing to show, so context and cards are dropped.
        if (!feature.queryID(id.featureID)) {
            resetAndClear();
            return;
        }
        const ClassType type = db->GetClassType(id.classID);
        // Only pipe connectors and pipelines have a utility column to read; for other class types
        // the pointer is null and neither flag is touched.
        const std::wstring* utilityColumn = type == ClassType_PipeConnector ? &PipeConnector::_UtilityType()
            : type == ClassType_Pipeline                                    ? &Pipeline::_UtilityType()
                                                                            : nullptr;
        if (utilityColumn) {
            if (feature.get(*utilityColumn).AsInt64() == 1)
                utilityPipe = true;
            else
                otherUtility = true;
        }
    }
    // A drainage pipe's card stands in for the property stack.
    if (utilityPipe)
        disableStack();
    else
        releaseStack();
    // The stack has already been settled at this point, so it is right for selections without a
    // card too. Two pipes of utility type 1 disable the stack yet end here because of their count;
    // one pipe of type 3 releases it and ends here through otherUtility.
    if (ids.size() != 1 || otherUtility) {
        resetAndClear();
        return;
    }
    const ClassFeatureID id = ids.front();
    const auto route = ClassTypeToContextMapping().find(int(db->GetClassType(id.classID)));
    if (route == ClassTypeToContextMapping().end()) {
        resetAndClear();
        return;
    }
    // The class and feature ids travel as context parameters, so the same route with another
    // feature is a different context to the checks below.
    Params params;
    params.insert(QStringLiteral("cid"), int(id.classID));
    params.insert(QStringLiteral("fid"), qlonglong(id.featureID));
    const QString path = AssetSelectionContextService::UnifyContextString(route->second);
    AssetSelectionContextService* service = AssetSelectionContextService::Instance();

    // Already in the right context with a card for this feature: nothing to rebuild. If the card
    // is absent, the context is reset so that it can be entered anew below.
    if (service->isInContext(path, params)) {
        for (const auto& card : m_cards)
            if (card->classFeatureID() == id)
                return;
        service->reset();
    } else if (!force && service->isInSubContext(path, params)) {
        // An unforced update keeps a deeper context the user is in and runs its handlers again
        // with an empty old path. A forced one falls through and returns to the asset's own route.
        Params current;
        const QString currentPath = service->currentContext(current);
        updateObjectCardForContext(currentPath, current, QString(), Params());
        return;
    }
    clear();
    // Old cards are gone before the context changes, since the handlers that react to the change
    // add the new ones.
    service->changeContext(route->second, params);
    m_cardsDismissed = false;
}

void AssetCardManager::updateObjectCardForContext(const QString& path, const Params& params, QString oldPath,
                                                  const Params& oldParams)
{
    // Entering a context ends an earlier dismissal, so later unforced updates work again.
    m_cardsDismissed = false;
    // Set back to false on return, also inside an update.
    const AssetCardUpdatingScope updating(m_updating);
    // A copy: handlers may register or unregister while they run.
    const HandlerMap handlers = SelectionContextHandlers();
    // The map is sorted in descending order, so a longer path comes before its own prefix. For
    // "a/b/c" the handler of "a/b" is asked before that of "a", which gets its turn only if the
    // first returns false.
    for (const auto& entry : handlers)
        if (path.startsWith(entry.first) && entry.second && entry.second(this, path, params, oldPath, oldParams))
            return;
    // No handler took the context, so cards of the previous one must not linger.
    clear();
}

// --- Notifications -----------------------------------------------------------

void AssetCardManager::forEachCard(const std::function<void(AssetCard&)>& call)
{
    // The copied shared pointers keep the loop valid and the cards alive if a call adds or removes
    // cards. A card removed midway still receives this call; one added midway does not.
    const auto cards = m_cards;
    for (const auto& card : cards)
        call(*card);
}

// Cards of the previous document go first. The new connections are stored so that
// onDocumentClosing can cut them; a null view is allowed and leaves the manager with no view.
void AssetCardManager::onDocumentActivated(KvonView* view)
{
    clear();
    if (view) {
        if (KvonDocument* document = view->Document()) {
            m_viewConnections.push_back(
                connect(document, &KvonDocument::UndoCompleted, this, &AssetCardManager::onUndoCompleted));
            m_viewConnections.push_back(
                connect(document, &KvonDocument::RedoCompleted, this, &AssetCardManager::onRedoCompleted));
            m_viewConnections.push_back(
                connect(document, &KvonDocument::FeatureChanged, this, &AssetCardManager::onFeatureChanged));
            m_viewConnections.push_back(
                connect(document, &KvonDocument::FeaturesChanged, this, &AssetCardManager::onFeaturesChanged));
            m_viewConnections.push_back(
                connect(document, &KvonDocument::SelectedPartChanged, this, &AssetCardManager::onSelectedPartChanged));
        }
        if (ToolManager* tools = view->GetToolManager())
            m_viewConnections.push_back(
                connect(tools, &ToolManager::ActiveToolHasChanged, this, &AssetCardManager::onActiveToolHasChanged));
    }
    m_view = view;
}

void AssetCardManager::onDocumentClosing(KvonDocument*)
{
    // Cards are removed while the view is still known, because removeCard activates its window;
    // after that the connections and the view are let go.
    clear();
    for (const QMetaObject::Connection& connection : m_viewConnections)
        disconnect(connection);
    m_viewConnections.clear();
    m_view = nullptr;
}

void AssetCardManager::onShowHomeScreen()
{
    clear();
}

void AssetCardManager::onSelectionContextChanged(QString path, QMap<QString, QVariant> params, QString oldPath,
                                                 QMap<QString, QVariant> oldParams)
{
    updateObjectCardForContext(path, params, oldPath, oldParams);
}

void AssetCardManager::onActiveToolHasChanged(Tool* tool)
{
    forEachCard([tool](AssetCard& card) { card.activeToolChanged(tool); });
}

void AssetCardManager::onSelectedPartChanged(std::string part)
{
    forEachCard([&part](AssetCard& card) { card.selectedPartChanged(part); });
}

void AssetCardManager::onFeaturesChanged(int classId)
{
    forEachCard([classId](AssetCard& card) { card.featuresChanged(classId); });
}

void AssetCardManager::onFeatureChanged(int classId, int64_t featureId)
{
    forEachCard([classId, featureId](AssetCard& card) { card.featureChanged(classId, featureId); });
}

// Unit and culture changes come from the application rather than the document, so these two stay
// connected when a document closes.
void AssetCardManager::onUnitChanged(UnitType unitType)
{
    forEachCard([unitType](AssetCard& card) { card.unitChanged(unitType); });
}

void AssetCardManager::onUnitCultureChanged(UnitCulture culture)
{
    forEachCard([culture](AssetCard& card) { card.unitCultureChanged(culture); });
}

void AssetCardManager::onUndoCompleted()
{
    forEachCard([](AssetCard& card) { card.undoCompleted(); });
}

void AssetCardManager::onRedoCompleted()
{
    forEachCard([](AssetCard& card) { card.redoCompleted(); });
}

} // namespace kvon
