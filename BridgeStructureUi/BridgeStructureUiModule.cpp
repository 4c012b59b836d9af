/*
 * Turns requests that arrive as property changes on the document's bridge reactors into tools,
 * gizmos and menu entries on a view. Loading installs the requests and binds them to handlers; a
 * handler decodes the Dom it is given, picks a view with targetView and works on that view's
 * current tool. The shown envelope's bridge and the girder-line switch are kept as state, because
 * pushing new grips has to draw both again. The creator tool is owned here while it runs on a
 * view's tool manager, so it must be taken off that manager before it is deleted. Unloading and
 * destruction both unbind, since the bound callbacks capture this module.
 */
#include "BridgeStructureUiModule.h"

#include "Tools/BridgeVolumesDialog.h"
#include "Tools/ClearanceEnvelopeGizmo.h"
#include "Tools/ComponentOffsetGizmo.h"
#include "Tools/ComponentSkewGizmo.h"
#include "Tools/GirderLineGadget.h"
#include "Tools/GirderGroupSpacingGizmo.h"
#include "Tools/SliceGripsGizmo.h"
#include "Tools/StructureCreatorTool.h"
#include "Tools/SliceMenuEntries.h"
#include "Tools/StructureEndsGizmo.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Framework/Services/BridgeFrameworkReactors.h>
#include <Framework/Tools/DrawTools/BridgeDrawUtilities.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/ToolManager.h>

#include <Oriv_CoreAPI/StylesUtils.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/IRoadStyleProvider.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Framework/SelectionSet.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QTimer>

#include <memory>
#include <string>

namespace kvon {

namespace {

// The menu a part's entries go to: the edit tool's, which keeps its own
// entries (copy and the rest) before them; asked from elsewhere, a menu of
// the part's own, held by `own`.
QMenu* partMenu(EditTool* tool, KvonView* target, std::unique_ptr<QMenu>& own)
{
    // A null tool and an edit tool that is filling no menu end alike: the caller gets a menu of
    // its own.
    QMenu* menu = tool ? tool->contextMenuBeingFilled() : nullptr;
    if (!menu) {
        // The caller's pointer deletes this menu when the handler returns. Whether that pointer is
        // set also tells the caller that it must show the menu itself.
        own = std::make_unique<QMenu>(target);
        own->setObjectName(QStringLiteral("BridgePart_ContextMenu"));
        return own.get();
    }
    // The separator goes in only after existing entries, so a menu that is still empty does not
    // begin with one.
    if (!menu->isEmpty())
        menu->addSeparator();
    return menu;
}

// A part menu's request: the part, the feature type it is asked with and
// the pointer's global position.
struct PartMenuRequest {
    ClassFeatureID part;
    ModelCore::FeatureType type = ModelCore::FeatureType_None;
    QPoint at;
};

// On false the caller must drop the request, as the position in `out` has not been set.
bool readPartMenuRequest(const Dom& request, PartMenuRequest& out)
{
    int x = -1, y = -1;
    if (!BridgeFrameworkReactors::getContentAssetMousePointRequest(request, out.part, out.type, x, y))
        return false;
    out.at = QPoint(x, y);
    return true;
}

} // namespace

BridgeStructureUiModule::BridgeStructureUiModule() = default;

BridgeStructureUiModule::~BridgeStructureUiModule()
{
    // After onUnload this finds no tool and only null requests, so running both is harmless. The
    // null test below also covers a load that found no reactors.
    endCreator();
    for (const auto& request :
         {m_createRequest, m_bridgeGizmoRequest, m_tunnelGizmoRequest, m_partMenuRequest, m_tunnelPartMenuRequest,
          m_envelopeRequest, m_girderLineRequest})
        if (request)
            request->unbind(this);
}

void BridgeStructureUiModule::onLoad()
{
    // Without a document or its reactors nothing is installed and the request members stay null,
    // which is why later uses test them.
    KvonDocument* doc = document();
    const auto reactors = doc ? doc->bridgeReactors() : nullptr;
    if (!reactors)
        return;
    m_createRequest = reactors->installNewReactor(BridgeFrameworkReactors::BR_STRUCTURE_CREATE_NEW, Dom());
    // The same road asked twice is two requests.
    m_createRequest->setAlwaysNotify(true);
    m_createRequest->bindChanged(this, [this](const Platform::Properties::Property*, const Dom& request) {
        onCreateNewStructure(request);
    });
    // The same part selected again asks again: its grips were dropped.
    m_bridgeGizmoRequest = reactors->installNewReactor(BridgeFrameworkReactors::BR_BRIDGECOMP_PUSHGIZMO, Dom());
    m_tunnelGizmoRequest = reactors->installNewReactor(BridgeFrameworkReactors::BR_TUNNELCOMP_PUSHGIZMO, Dom());
    // Bridge and tunnel parts share one handler, because the class type inside the request decides
    // which grips are made.
    for (const auto& gizmoRequest : {m_bridgeGizmoRequest, m_tunnelGizmoRequest}) {
        gizmoRequest->setAlwaysNotify(true);
        gizmoRequest->bindChanged(this, [this](const Platform::Properties::Property*, const Dom& request) {
            onPushGizmo(request);
        });
    }
    // Each right-click opens the menu, on the same part too.
    m_partMenuRequest = reactors->installNewReactor(BridgeFrameworkReactors::BR_BRIDGECOMP_OPENMENU, Dom());
    m_partMenuRequest->setAlwaysNotify(true);
    m_partMenuRequest->bindChanged(this, [this](const Platform::Properties::Property*, const Dom& request) {
        onOpenPartMenu(request);
    });
    m_tunnelPartMenuRequest = reactors->installNewReactor(BridgeFrameworkReactors::BR_TUNNELCOMP_OPENMENU, Dom());
    m_tunnelPartMenuRequest->setAlwaysNotify(true);
    m_tunnelPartMenuRequest->bindChanged(this, [this](const Platform::Properties::Property*, const Dom& request) {
        onOpenTunnelPartMenu(request);
    });
    // The bridge whose clearance envelope is shown, by its identifier text.
    m_envelopeShown = reactors->installNewReactor(BridgeFrameworkReactors::BR_CLEARANCEENVELOPE_GUID, Dom(""));
    // The module listens to this property, while it only writes the one above, which therefore has
    // no binding.
    m_envelopeRequest = reactors->installNewReactor(BridgeFrameworkReactors::BR_CLEARANCEENVELOPE_TOGGLE, Dom());
    // Reselecting the same bridge's part draws its envelope anew.
    m_envelopeRequest->setAlwaysNotify(true);
    m_envelopeRequest->bindChanged(this, [this](const Platform::Properties::Property*, const Dom& request) {
        onToggleEnvelope(request);
    });
    // The analysis card switches it on again to refresh the lines.
    m_girderLineRequest = reactors->installNewReactor(BridgeFrameworkReactors::BR_ANALYSISGIRDERLINE_TOGGLE, Dom(false));
    m_girderLineRequest->setAlwaysNotify(true);
    m_girderLineRequest->bindChanged(this, [this](const Platform::Properties::Property*, const Dom& request) {
        onToggleGirderLines(request);
    });
}

void BridgeStructureUiModule::onUnload()
{
    endCreator();
    // The list holds addresses rather than copies, so that reset clears the members themselves and
    // the destructor finds nothing left to unbind.
    for (auto* request :
         {&m_createRequest, &m_bridgeGizmoRequest, &m_tunnelGizmoRequest, &m_partMenuRequest, &m_tunnelPartMenuRequest,
          &m_envelopeRequest, &m_girderLineRequest}) {
        if (*request)
            (*request)->unbind(this);
        request->reset();
    }
}

// A request can arrive while another document's view is active, so the active view is taken only
// when it shows this module's document. Otherwise the module's own view is used; callers still
// test the result for null.
KvonView* BridgeStructureUiModule::targetView() const
{
    KvonApplication* app = KvonApplication::Instance();
    KvonView* active = app ? app->ActiveDocumentView() : nullptr;
    if (active && active->Document() == document())
        return active;
    return view();
}

void BridgeStructureUiModule::onCreateNewStructure(const Dom& request)
{
    ClassFeatureID road;
    ModelCore::FeatureType type = ModelCore::FeatureType_None;
    // The pointer position is read because the request format carries it; starting the creator
    // does not use it.
    int x = -1, y = -1;
    if (!BridgeFrameworkReactors::getContentAssetMousePointRequest(request, road, type, x, y))
        return;
    // Only these two kinds pass, so on this path a type other than bridge in startCreator means a
    // tunnel.
    if (type != ModelCore::FeatureType_Bridge && type != ModelCore::FeatureType_Tunnel)
        return;
    startCreator(road, type);
}

void BridgeStructureUiModule::onPushGizmo(const Dom& request)
{
    ClassFeatureID part;
    ClassType type = ClassType_Unknown;
    if (!BridgeFrameworkReactors::getContentAssetRequest(request, part, type))
        return;
    KvonView* target = targetView();
    // Grips are added to an edit tool. With no view, or with another tool current, such as the
    // creator, the request is dropped.
    auto* tool = target ? dynamic_cast<EditTool*>(target->GetToolManager()->CurrentTool()) : nullptr;
    if (!tool)
        return;
    if (type == ClassType_Pier || type == ClassType_PierFoundation || type == ClassType_Abutment) {
        // Piers and foundations move along the bridge; foundations and
        // abutments turn.
        ComponentOffsetGizmo::addTo(tool, document(), part, type);
        // For an abutment the call above returns false, since the offset gizmo takes only piers
        // and their foundations; the abutment is left with what this call adds.
        ComponentSkewGizmo::addTo(tool, document(), part, type);
    } else if (type == ClassType_Girder || type == ClassType_Deck || type == ClassType_TunnelComponent) {
        SliceGripsGizmo::addTo(tool, document(), part, type);
    } else if (type == ClassType_GirderGroup) {
        GirderGroupSpacingGizmo::addTo(tool, document(), part, type);
    } else {
        // Every class type not named above ends here, an unknown one included.
        StructureEndsGizmo::addTo(tool, document(), part, type);
    }
    // The tool's gizmos were made anew: so are the envelope and the lines.
    showEnvelope(tool);
    showGirderLines(tool);
}

void BridgeStructureUiModule::onToggleGirderLines(const Dom& request)
{
    // The switch is stored at once although the drawing waits, so grips pushed in the meantime
    // already follow the new value.
    m_girderLinesOn = request.asBool(false);
    KvonView* target = targetView();
    if (!target)
        return;
    // The card sets it inside a commit, which may run in another gizmo's
    // mouse handler while the tool walks its gizmos: they change next turn.
    const std::weak_ptr<bool> alive = m_alive;
    // The view is the timer's context, so Qt drops the call if the view is destroyed first. The
    // view may also outlive the module, hence the weak pointer. The current tool is looked up when
    // the call runs, as it can change before then.
    QTimer::singleShot(0, target, [this, alive, view = QPointer<KvonView>(target)] {
        // The module must be known to be alive before anything reached through `this` is used.
        if (!alive.expired() && view)
            showGirderLines(dynamic_cast<EditTool*>(view->GetToolManager()->CurrentTool()));
    });
}

void BridgeStructureUiModule::showGirderLines(EditTool* tool)
{
    // Callers pass the result of a cast directly, so null here means that the current tool is not
    // an edit tool.
    if (!tool)
        return;
    // Old lines go before any test below can return, so switching off or changing the selection
    // leaves none behind.
    for (Gizmo* gizmo : tool->AllGizmos())
        if (dynamic_cast<GirderLineGadget*>(gizmo))
            tool->removeGizmo(gizmo);
    KvonDocument* doc = document();
    const auto selection = doc ? doc->GetSelectionSet() : nullptr;
    if (!m_girderLinesOn || !selection)
        return;
    std::vector<ClassFeatureID> selected;
    selection->queryClassFeatureIDs(-1, selected);
    // Lines need exactly one selected feature. Selecting two girders, even of the same bridge,
    // removes the lines and draws none.
    if (selected.size() != 1)
        return;
    const int64_t context = doc->sessionHandler();
    auto* cache = ModelCore::CacheManager::Instance();
    // The selected feature may be the bridge itself or one of its parts. The bridge is tried
    // first, and a part then leads to its bridge; anything else leaves the pointer null and draws
    // nothing.
    std::shared_ptr<ModelCore::IBridgeModel> bridge = cache->getFeatureAs<ModelCore::IBridgeModel>(context, selected.front());
    if (!bridge)
        if (const auto part = cache->getFeatureAs<ModelCore::IBridgeModelComponent>(context, selected.front()))
            bridge = part->bridgeModel();
    if (bridge)
        GirderLineGadget::addTo(tool, doc, targetView(), bridge->id());
}

void BridgeStructureUiModule::onToggleEnvelope(const Dom& request)
{
    ClassFeatureID bridge;
    bool visible = false;
    if (!BridgeFrameworkReactors::getContentClearanceEnvelopeRequest(request, bridge, visible))
        return;
    // When hiding, the id in the request is ignored and a default one is stored in its place.
    m_envelopeBridge = visible ? bridge : ClassFeatureID();
    KvonDocument* doc = document();
    // The feature is needed only for its identifier text. A hide request, or a bridge the cache
    // does not return, publishes an empty text.
    const auto shown = visible && doc ? ModelCore::CacheManager::Instance()->getFeature(doc->sessionHandler(), bridge)
                                      : nullptr;
    if (m_envelopeShown)
        m_envelopeShown->setValue(Dom(shown ? QString::fromStdWString(shown->guid()).toStdString() : std::string()));
    KvonView* target = targetView();
    // Without a current edit tool nothing is drawn now, but the bridge is remembered and the next
    // pushed grips bring its envelope along.
    showEnvelope(target ? dynamic_cast<EditTool*>(target->GetToolManager()->CurrentTool()) : nullptr);
}

void BridgeStructureUiModule::showEnvelope(EditTool* tool)
{
    if (!tool)
        return;
    // Removing first makes this serve for showing, refreshing and hiding: with no bridge
    // remembered, the function ends after the removal.
    for (Gizmo* gizmo : tool->AllGizmos())
        if (dynamic_cast<ClearanceEnvelopeGizmo*>(gizmo))
            tool->removeGizmo(gizmo);
    if (m_envelopeBridge.classID > 0 && m_envelopeBridge.featureID > 0)
        ClearanceEnvelopeGizmo::addTo(tool, document(), m_envelopeBridge);
}

void BridgeStructureUiModule::onOpenPartMenu(const Dom& request)
{
    PartMenuRequest asked;
    KvonDocument* doc = document();
    KvonView* target = targetView();
    // The request is decoded last, so without a document or a view nothing is read from it.
    if (!doc || !target || !readPartMenuRequest(request, asked))
        return;
    const ClassFeatureID part = asked.part;
    auto* tool = dynamic_cast<EditTool*>(target->GetToolManager()->CurrentTool());
    std::unique_ptr<QMenu> own;
    QMenu* menu = partMenu(tool, target, own);
    QAction* volumes = menu->addAction(QCoreApplication::translate("kvon::BridgeStructureUiModule", "Volumes"));
    volumes->setObjectName(QStringLiteral("BridgePart_Volumes"));
    const int64_t context = doc->sessionHandler();
    QPointer<KvonView> parent(target);
    // The handler can run after this function has returned, when the menu belongs to the edit
    // tool. It therefore captures values and a guarded view pointer, nothing local by reference.
    // The view as context ends the connection when the view is destroyed.
    QObject::connect(volumes, &QAction::triggered, target, [context, part, parent] {
        if (!BridgeVolumesDialog::open(context, part, parent ? parent->window() : nullptr))
            KVON_LOG(Log::Info, L"No volumes for part " << part.featureID << L": its bridge cannot be read");
    });
    // Parametric girders only: the analysis takes no steel plate girders.
    const auto component = ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IBridgeModelComponent>(context, part);
    // A part leads to its bridge; if the feature is no part, it is tried as the bridge itself.
    // With neither, the entry below is left out.
    const auto bridge = component ? component->bridgeModel()
                                  : ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IBridgeModel>(context, part);
    if (bridge && bridge->settings().girderType == ModelCore::BridgeModel::GirderParametric && m_girderLineRequest) {
        QAction* results = menu->addAction(
            QCoreApplication::translate("kvon::BridgeStructureUiModule", "Show Girder-Line Results"));
        results->setObjectName(QStringLiteral("BridgePart_ShowGirderLineResults"));
        // This copy keeps the property alive for the menu entry, even if unloading resets the
        // member before the entry is chosen.
        const auto request = m_girderLineRequest;
        // Setting the property comes back through onToggleGirderLines. As the property notifies on
        // equal values too, choosing the entry while the lines are on draws them again.
        QObject::connect(results, &QAction::triggered, target, [request] { request->setValue(Dom(true)); });
    }
    // Slice entries go by the feature type named in the request; the tool handed on may be null
    // when the current tool is not an edit tool.
    if (asked.type == ModelCore::FeatureType_Girder || asked.type == ModelCore::FeatureType_Deck)
        slice_menu::addEntries(*menu, doc, tool, part, asked.at);
    // Only a menu made here is run here. The call blocks until the menu closes, and `own` then
    // deletes it; a menu the edit tool is filling is left to that tool.
    if (own)
        own->exec(asked.at);
}

void BridgeStructureUiModule::onOpenTunnelPartMenu(const Dom& request)
{
    PartMenuRequest asked;
    KvonDocument* doc = document();
    KvonView* target = targetView();
    // A tunnel's segments keep slices; the tunnel itself has no entries.
    if (!doc || !target || !readPartMenuRequest(request, asked) || asked.type != ModelCore::FeatureType_Tunnel
        || !slice_menu::hasEntries(doc, asked.part))
        return;
    // Entries are known to exist by now. Asking for the menu earlier could leave the edit tool's
    // menu with a separator and nothing after it.
    auto* tool = dynamic_cast<EditTool*>(target->GetToolManager()->CurrentTool());
    std::unique_ptr<QMenu> own;
    QMenu* menu = partMenu(tool, target, own);
    slice_menu::addEntries(*menu, doc, tool, asked.part, asked.at);
    if (own)
        own->exec(asked.at);
}

// Replaces any running creator with one for this road. Each check that fails returns before the
// new tool is pushed, so false always leaves no creator running.
bool BridgeStructureUiModule::startCreator(const ClassFeatureID& road, ModelCore::FeatureType type)
{
    endCreator();
    KvonDocument* doc = document();
    KvonView* target = targetView();
    if (!doc || !target)
        return false;

    // Both styles stay null for a tunnel and are passed to the tool that way.
    const BridgeStyle* bridgeStyle = nullptr;
    const StreetStyle* streetStyle = nullptr;
    if (type == ModelCore::FeatureType_Bridge) {
        std::wstring bridgeName;
        if (!BridgeDrawUtilities::FindDefaultBridgeStyle(bridgeName, bridgeStyle))
            return false;
        // A road that cannot be read gives no provider, hence an empty style name, and so falls
        // through to the road class's default below.
        const auto roadModel =
            ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IRoadModel>(doc->sessionHandler(), road);
        const auto provider = roadModel ? roadModel->getStyleProvider() : nullptr;
        std::wstring roadStyle = provider ? provider->getStyleName() : std::wstring();
        // A road without a style of its own is drawn with its class's default.
        if (roadStyle.empty())
            roadStyle = StylesUtils::DefaultStyle(ClassType_Road);
        std::wstring deckName;
        if (!BridgeDrawUtilities::FindDefaultBridgeRoadStyle(deckName, streetStyle, roadStyle, false, true))
            return false;
    }

    auto tool = std::make_unique<StructureCreatorTool>(doc, road, type, bridgeStyle, streetStyle);
    // The tool is tested before the view knows of it, so on failure letting the unique pointer
    // delete it is enough.
    if (!tool->isSetUp()) {
        KVON_LOG(Log::Warning, L"No structure can be laid out on road " << road.featureID
                                   << L": its stations cannot be read");
        return false;
    }
    StructureCreatorTool* raw = tool.get();
    // A queued call may arrive after another creator has started. If tool A finishes and B
    // replaces it before the call runs, m_creator no longer equals A and B is left running.
    auto finish = [this, raw] {
        if (m_creator.get() == raw)
            endCreator();
    };
    // The signals may be sent from inside the tool's own handlers, so ending it waits for the
    // event loop. With the tool as context, calls still queued when it is deleted are dropped.
    QObject::connect(raw, &StructureCreatorTool::actionFinished, raw, finish, Qt::QueuedConnection);
    QObject::connect(raw, &StructureCreatorTool::actionCanceled, raw, finish, Qt::QueuedConnection);
    QObject::connect(raw, &StructureCreatorTool::viewDetached, raw, finish, Qt::QueuedConnection);
    m_creator = std::move(tool);
    // The view is remembered because targetView may name another one by the time the tool ends.
    m_creatorView = target;
    target->GetToolManager()->PushTool(raw, false);
    // Keyboard input reaches the view at once, without a click in it first.
    target->setFocus();
    return true;
}

// Called on unloading, on destruction, before a new start and when the tool finishes; a repeated
// call returns at the first test.
void BridgeStructureUiModule::endCreator()
{
    if (!m_creator)
        return;
    // The guarded pointer is null once the view is destroyed, and then there is no manager left to
    // take the tool from. Otherwise removal must come before deletion, so that the manager does
    // not keep a pointer to a deleted tool.
    if (m_creatorView)
        m_creatorView->GetToolManager()->RemoveTool(m_creator.get());
    // It may be inside one of its own handlers.
    m_creator.release()->deleteLater();
    m_creatorView.clear();
}

} // namespace kvon
