#include "EditTool.h"

#include <Framework/Tools/DrawTools/EditToolHelpers.h>

#include <UIPlatform/API/service/UIPlatform.h>

#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerMgr.h>
#include <Framework/Graphs/GraphFactory.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Framework/SelectionSet.h>
#include <Framework/Services/DrawToolSettings.h>
#include <Framework/Tools/DrawTools/FeatureCombineEdit.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryEditGizmo.h>
#include <Framework/Tools/DrawTools/EditGizmoBase.h>
#include <Framework/Tools/DrawTools/EditToolHandler.h>
#include <Framework/Tools/DrawTools/FeatureEditGizmo.h>

#include <Oriv_Data/Bridge.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/Markup.h>
#include <Oriv_Data/Tunnel.h>
#include <Oriv_Generator/MarkupFeaturizer.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/TimingTool.h>
#include <Oriv_VisAPI/Gizmo3D.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QSettings>

#include <algorithm>
#include <utility>

namespace kvon {

namespace {

MouseEvent editToolMouseEvent(const QMouseEvent* event)
{
    return NavToolBase::ConvertToKvonMouseEvent(const_cast<QMouseEvent*>(event));
}

} // namespace

// ---------------------------------------------------------------------------
// Gizmo-update suspension

EditTool::UpdateGizmosDisabler::UpdateGizmosDisabler(KvonDocument* document)
    : m_document(document)
{
    if (m_document)
        m_document->SignalDisableUpdateGizmos();
}

EditTool::UpdateGizmosDisabler::~UpdateGizmosDisabler()
{
    if (m_document)
        m_document->SignalUpdateGizmos();
}

// ---------------------------------------------------------------------------
// Life cycle

EditTool::EditTool(const SettingsByClass* settingsByClass, QObject* parent)
    : DrawToolBase(parent)
    , m_settingsByClass(settingsByClass)
{
    setObjectName(QStringLiteral("DrawTool"));
    if (const KvonApplication* app = KvonApplication::Instance()) {
        if (QSettings* settings = app->UserSettings())
            editToolEdgeLabels() = settings->value(QStringLiteral("View/TEST_EdgeLabels"), 0).toInt() != 0;
    }
}

EditTool::~EditTool()
{
    // A held re-selection still selects, once this tool is gone.
    if (std::function<void()> select = std::exchange(m_heldLeader, {}))
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, select, Qt::QueuedConnection);
    for (signals::connection& connection : m_contextConnections)
        connection.disconnect();
    for (auto it = m_gizmos.rbegin(); it != m_gizmos.rend(); ++it)
        delete *it;
    m_gizmos.clear();
    m_handlerCache.clear();
    m_defaultHandler.reset();
    m_featurePropertyManager.reset();
}

KvonDocument* EditTool::document() const
{
    KvonView* documentView = View();
    return documentView ? documentView->Document() : nullptr;
}

void EditTool::setView(IView* newView)
{
    for (const QMetaObject::Connection& connection : m_documentConnections)
        QObject::disconnect(connection);
    m_documentConnections.clear();
    if (!newView) {
        m_defaultHandler.reset();
        m_handlerCache.clear();
        if (m_featurePropertyManager)
            m_featurePropertyManager->markDone(true);
        // The gizmos draw on the view's canvas: they go with it.
        for (auto it = m_gizmos.rbegin(); it != m_gizmos.rend(); ++it)
            delete *it;
        m_gizmos.clear();
    }
    DrawToolBase::setView(newView);
    KvonDocument* doc = document();
    if (!doc)
        return;
    // Commits signal from a pool thread: automatic connections bring the
    // slots onto the main thread, in the order of emission.
    m_documentConnections.push_back(
        connect(doc, &KvonDocument::FeaturesChanged, this, [this](int) { OnFeaturesChanged(); }));
    m_documentConnections.push_back(connect(doc, &KvonDocument::FeatureChanged, this, &EditTool::OnFeatureChanged));
    m_documentConnections.push_back(connect(doc, &KvonDocument::UpdateGizmos, this, &EditTool::OnUpdateGizmos));
    m_documentConnections.push_back(
        connect(doc, &KvonDocument::DisableUpdateGizmos, this, &EditTool::OnDisableUpdateGizmos));
    if (AppLayer::InteractionContext* context = doc->GetInteractionContext()) {
        m_documentConnections.push_back(
            connect(context, &AppLayer::InteractionContext::editModeChanged, this, &EditTool::OnEditModeChanged));
        m_contextConnections.push_back(
            context->ActiveObjectChanged.connect([this](AppLayer::InteractionContext*) { InitCoordinateSystems(); }));
    }
}

void EditTool::attachView(IView* newView)
{
    DrawToolBase::attachView(newView);
    if (view())
        InitCoordinateSystems();
}

void EditTool::detachView()
{
    ResetMarkupLayerVisibility();
    DrawToolBase::detachView();
}

void EditTool::becameActive()
{
    if (KvonDocument* doc = document())
        doc->SynchActiveModelForInteractionContext(false);
    if (KvonApplication* app = KvonApplication::Instance()) {
        QObject::disconnect(m_closingConnection);
        m_closingConnection = connect(app, &KvonApplication::DocumentClosing, this, &EditTool::onDocumentClosing);
    }
    UpdateGizmos(true);
}

void EditTool::InitCoordinateSystems()
{
    const std::shared_ptr<SelectionSet> selection = GetSelectionSet();
    if (!selection || selection->queryIsEmpty())
        return;
    BBox2d extent = selection->queryExtent();
    if (AppLayer::InteractionContext* context = interactionContext())
        context->overrideCSRegion(selection.get(), extent);
    if (extent.isValid())
        DrawToolBase::InitCoordinateSystems(extent);
}

void EditTool::animate(double elapsed)
{
    // A grip dragged to the view's edge pans the view.
    if (m_gizmoPress && autoPanTowards(m_cursor, elapsed))
        if (KvonView* v = View())
            v->RenderLater();
    // The navigation base steps the gizmos and deletes those that finished.
    DrawToolBase::animate(elapsed);
}

std::vector<Gizmo*> EditTool::AllGizmos() const
{
    return m_gizmos;
}

void EditTool::setFeaturePropertyManager(std::shared_ptr<DesignGeometry::FeaturePropertyUiHandlerMgr> manager)
{
    m_featurePropertyManager = std::move(manager);
}

void EditTool::clearFeaturePropertyManager()
{
    if (m_featurePropertyManager)
        m_featurePropertyManager->markDone(true);
}

void EditTool::fireGizmosUpdated()
{
    if (AppLayer::InteractionContext* context = interactionContext())
        context->fireGizmosUpdated();
    else
        KVON_LOG(Log::Error, "InteractionContext unexpectedly null in fireGizmosUpdated");
}

void EditTool::fireSelectionChanged()
{
    if (AppLayer::InteractionContext* context = interactionContext())
        context->fireSelectionChanged();
    else
        KVON_LOG(Log::Error, "InteractionContext unexpectedly null in fireSelectionChanged");
}

void EditTool::fireAddedFeatureEditGizmoToTool()
{
    if (AppLayer::InteractionContext* context = interactionContext())
        context->fireAddedFeatureEditGizmoToTool(this);
    else
        KVON_LOG(Log::Error,
            "InteractionContext unexpectedly null in "
            "fireAddedFeatureEditGizmoToTool");
}

// ---------------------------------------------------------------------------
// Handlers and settings

EditToolHandler* EditTool::getEditToolHandler(ClassType classType)
{
    auto it = m_handlerCache.find(classType);
    if (it != m_handlerCache.end())
        return it->second.get();
    std::shared_ptr<EditToolHandler> handler;
    const auto creator = EditToolHandler::Creators.find(classType);
    if (creator != EditToolHandler::Creators.end())
        handler = creator->second(this);
    if (!handler) {
        if (!m_defaultHandler)
            m_defaultHandler = std::make_shared<EditToolHandler>(this);
        handler = m_defaultHandler;
    }
    return m_handlerCache.emplace(classType, handler).first->second.get();
}

const std::shared_ptr<MarkupFeaturizer>& EditTool::Featurizer(const std::wstring& className)
{
    KvonView* documentView = View();
    const Database* db = documentView ? documentView->Db() : nullptr;
    const ClassType type = db ? db->GetClassType(db->GetClassID(className)) : ClassType_Unknown;
    return getEditToolHandler(type)->getFeaturizer();
}

const DrawToolSettings* EditTool::GetDrawSettings(short classID, int64_t featureID) const
{
    if (!m_settingsByClass || classID < 0)
        return nullptr;
    // A picked design road is its definition: it is drawn and edited with
    // the settings of the class its asset type names.
    const KvonView* documentView = View();
    const Database* db = documentView ? documentView->Db() : nullptr;
    if (db && classID == ConstrainedDefinition::DbClassID(db)) {
        ConstrainedDefinition definition(db);
        ClassID asset = -1;
        if (definition.isValid() && definition.queryID(featureID)) {
            asset = db->GetClassID(definition.getAssetType());
            definition.endQuery();
        }
        if (asset >= 0)
            classID = short(asset);
        else
            KVON_LOG(Log::Warning, "Failed to get DrawSettings for asset type of ConstrainedDefinition");
    } else if (const ClassType type = db ? db->GetClassType(classID) : ClassType_Unknown;
               Bridge::IsComponentClassType(type, true) || Tunnel::IsComponentClassType(type, true)) {
        // A part of a bridge or tunnel is governed by its structure's settings.
        CityObject part(db, ClassID(classID));
        const ClassID parent =
            part.queryID(featureID) ? db->GetClassID(part.get(CityObject::_ParentTable()).AsString()) : ClassID(-1);
        if (parent >= 0)
            classID = short(parent);
    }
    const auto it = m_settingsByClass->find(uint16_t(classID));
    if (it == m_settingsByClass->end() || it->second.empty())
        return nullptr;
    return it->second.front().get();
}

// ---------------------------------------------------------------------------
// Document events

void EditTool::OnSelectionWillChange()
{
    DrawToolBase::OnSelectionWillChange();
    if (AppLayer::InteractionContext* context = interactionContext())
        context->setEditModeForSelectedClassToCurrentMode();
}

void EditTool::OnSelectionChanged()
{
    DrawToolBase::OnSelectionChanged();
    InitCoordinateSystems();
    AppLayer::InteractionContext* context = interactionContext();
    if (context)
        context->reinitEditModeFromSelectedClass();
    if (m_featurePropertyManager)
        m_featurePropertyManager->markDone(true);
    {
        // How long the gizmos of a new selection take to build.
        const Scoped_Timing timing(9);
        UpdateGizmos(true);
    }
    if (context)
        fireSelectionChanged();
}

void EditTool::onDocumentClosing(KvonDocument* doc)
{
    if (!doc)
        return;
    if (AppLayer::InteractionContext* context = doc->GetInteractionContext())
        context->clearUiComponentManagers();
    m_featurePropertyManager.reset();
    GraphFramework::GraphFactory::Instance().clearAll();
}

void EditTool::OnFeaturesChanged()
{
    AppLayer::InteractionContext* context = interactionContext();
    if (context && context->getTransitionEdit()) {
        context->setTransitionEdit(false);
        UpdateGizmos(false);
        return;
    }
    UpdateGizmos(true);
}

void EditTool::OnFeatureChanged(int classID, int64_t)
{
    KvonView* documentView = View();
    const Database* db = documentView ? documentView->Db() : nullptr;
    const ClassType type = db ? db->GetClassType(ClassID(classID)) : ClassType_Unknown;
    if (type == ClassType_Intersection || type == ClassType_Culvert)
        UpdateGizmos(true);
}

void EditTool::OnUpdateGizmos()
{
    if (AppLayer::InteractionContext* context = interactionContext())
        context->setAllowUpdateGizmosSignalToFire(true);
    m_gizmoUpdatesEnabled = true;
    if (std::exchange(m_skipCommitRebuild, false) && hasLiveGizmos())
        return;
    if (m_pendingLeaders > 0) {
        m_skippedForLeader = true;
        return;
    }
    UpdateGizmos(true);
}

bool EditTool::hasLiveGizmos() const
{
    return std::any_of(m_gizmos.begin(), m_gizmos.end(), [](const Gizmo* gizmo) { return !gizmo->IsDone(); });
}

void EditTool::OnDisableUpdateGizmos()
{
    m_gizmoUpdatesEnabled = false;
}

void EditTool::OnEditModeChanged(
    AppLayer::InteractionContext::eEditMode editModeNew, AppLayer::InteractionContext::eEditMode editModeOld)
{
    if (editModeNew != editModeOld)
        UpdateGizmos(true);
}

// ---------------------------------------------------------------------------
// Input

bool EditTool::isNonGrippableUIHit(QMouseEvent* event)
{
    const EditGizmoBase* gizmo = FindEditGizmo();
    return gizmo && event && gizmo->isNonGrippableUIHit(editToolMouseEvent(event));
}

bool EditTool::OnMouseButtonDown(QMouseEvent* event)
{
    runHeldLeader();
    // The navigation base offers the press to the gizmos first.
    DrawToolBase::OnMouseButtonDown(event);
    m_gizmoPress = gizmoTookPress();
    return m_gizmoPress;
}

bool EditTool::OnMouseButtonDoubleClick(QMouseEvent* event)
{
    runHeldLeader();
    const MouseEvent converted = editToolMouseEvent(event);
    const std::vector<Gizmo*> gizmos = m_gizmos;
    for (Gizmo* gizmo : gizmos)
        if (auto* gizmo3D = dynamic_cast<Gizmo3D*>(gizmo); gizmo3D && gizmo3D->OnMouseButtonDoubleClick(converted))
            return true;
    return false;
}

bool EditTool::OnMousePosition(QMouseEvent* event)
{
    m_cursor = event->localPos();
    m_cursorButtons = event->buttons();
    m_cursorModifiers = event->modifiers();
    if (m_gizmoPress) {
        // The press is the gizmo's: no camera drag.
        const MouseEvent converted = editToolMouseEvent(event);
        const std::vector<Gizmo*> gizmos = m_gizmos;
        for (Gizmo* gizmo : gizmos)
            if (auto* gizmo3D = dynamic_cast<Gizmo3D*>(gizmo); gizmo3D && gizmo3D->OnMousePosition(converted))
                break;
        if (KvonView* v = View())
            v->RenderLater();
        return true;
    }
    const bool result = DrawToolBase::OnMousePosition(event);
    UpdateStatusLine();
    return result;
}

void EditTool::UpdateStatusLine()
{
    QMouseEvent event(QEvent::MouseMove, m_cursor, Qt::NoButton, m_cursorButtons, m_cursorModifiers);
    if (EditGizmoBase* gizmo = FindEditGizmo(); gizmo && gizmo->UpdateStatusLine(&event))
        return;
    const Unit unit = uiplatform::service::UIPlatform::GetUnit(static_cast<UnitType>(2));
    if (unit != m_statusUnit) {
        m_statusUnit = unit;
        m_statusUnitText = uiplatform::service::UIPlatform::GetTrUnitString(unit, true);
    }
    KvonView* documentView = View();
    if (!documentView)
        return;
    Vec3d cursor;
    if (!documentView->lastCursorCoordinate(cursor)) {
        documentView->SetStatusLine(" ");
        return;
    }
    std::string text;
    AppLayer::InteractionContext* context = interactionContext();
    if (context && context->getStatusLine(this, &event, unit, text)) {
        // The coordinates as the view's own line gives them, not to six decimals.
        documentView->SetStatusLine(text + "\n" + CursorCoordinateText(*documentView, cursor, m_statusUnitText));
        return;
    }
    DrawToolBase::UpdateStatusLine();
}

bool EditTool::OnMouseButtonUp(QMouseEvent* event)
{
    // A grip's or the view's menu runs its own event loop: the program may
    // be closed while it is open, and this tool with it.
    const QPointer<EditTool> self(this);
    bool handled = false;
    if (m_gizmoPress || isNonGrippableUIHit(event)) {
        const MouseEvent converted = editToolMouseEvent(event);
        const std::vector<Gizmo*> gizmos = m_gizmos;
        for (Gizmo* gizmo : gizmos) {
            if (auto* gizmo3D = dynamic_cast<Gizmo3D*>(gizmo))
                gizmo3D->OnMouseButtonUp(converted);
            if (!self)
                return true;
        }
        handled = event->modifiers() != Qt::ControlModifier;
    }
    if (!mouseMoved() && !handled) {
        if (event->button() == Qt::LeftButton)
            UpdateSelection(event);
        else if (event->button() == Qt::RightButton)
            ShowContextMenu(event);
        if (!self)
            return true;
    }
    navigation().removeNavState(Navigation::NavMouseDrag);
    resetPressState();
    m_gizmoPress = false;
    if (KvonView* v = View())
        v->RenderLater();
    return Tool::OnMouseButtonUp(event);
}

bool EditTool::OnKeyDown(QKeyEvent* event)
{
    runHeldLeader();
    if (suspended())
        return false;
    const std::vector<Gizmo*> gizmos = m_gizmos;
    // The view keeps the keyboard after a grip's box opens: a number typed
    // over it goes to the box, replacing the value it offered.
    for (Gizmo* gizmo : gizmos)
        if (auto* design = dynamic_cast<DesignGeometryEditGizmo*>(gizmo))
            if (MiniToolBarEdit* edit = design->openGripEdit(); edit && edit->takeTypedKey(event))
                return true;
    for (Gizmo* gizmo : gizmos)
        if (auto* gizmo3D = dynamic_cast<Gizmo3D*>(gizmo);
            gizmo3D && !gizmo3D->IsDone() && gizmo3D->KeyTest(event->key())) {
            if (KvonView* v = View())
                v->RenderLater();
            return true;
        }
    return DrawToolBase::OnKeyDown(event);
}

} // namespace kvon
