#include "DesignGeometryEditGizmoBase.h"

#include "DesignGeometryContextMenuHandlerUi.h"

#include <Framework/Common/DesignGeometryMessageKeys.h>
#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerMgr.h>
#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerMgrHolder.h>
#include <Framework/FeaturePropertySystem/SelectionInfo.h>
#include <Framework/FeaturePropertySystem/UiStyleConfigurator.h>
#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryScreenScale.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/DrawTools/GizmoDomChildren.h>
#include <Framework/Tools/DrawTools/PlaygroundGenerator.h>

#include <Oriv_CoreAPI/UserNotificationDispatcher.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_DesignGeometryCore/DesignGeometryCreationFeaturePropertyProvider.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_DesignGeometryCore/FeaturePropertyConfigurator.h>
#include <Oriv_DesignGeometryCore/FeaturePropertySystemContextMenuHandler.h>
#include <Oriv_Navigation/Navigation.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Tessaly/TerrainAPI.h>
#include <Oriv_Visualization/ICamera.h>
#include <Oriv_Visualization/ICanvas.h>

#include <QCoreApplication>
#include <QMouseEvent>

#include <cmath>

namespace kvon {

DesignGeometryEditGizmoBase::DesignGeometryEditGizmoBase(EditTool* tool, const LocalCS* localCS, const ObjectInfo& info)
    : EditGizmoBase(tool, localCS)
    , m_featureId(info.classFeatureID())
    , m_editTool(tool)
{
    if (AppLayer::InteractionContext* context = AppLayer::InteractionContext::GetInteractionContext())
        m_connections += context->HideUiComponents.connect(
            [this](std::vector<int>& kinds) { onHideUiComponents(kinds); });
}

DesignGeometryEditGizmoBase::~DesignGeometryEditGizmoBase()
{
    signals::disconnect_all(m_connections);
    releaseUIMgr();
    m_controller.reset();
}

namespace {

// The core's messages a gizmo listens to, in binding order.
const std::string* const kEditGizmoMessages[] = {&DesignGeometry::Msg_EndAction,
                                                 &DesignGeometry::Msg_GripSelectionChanged,
                                                 &DesignGeometry::Msg_HAlignmentModified,
                                                 &DesignGeometry::Msg_HAlignmentReverted};

} // namespace

void DesignGeometryEditGizmoBase::releaseUIMgr()
{
    if (!m_uiManager)
        return;
    for (const std::string* message : kEditGizmoMessages)
        if (const auto property = m_uiManager->getProperty(*message))
            property->unbind(this);
    FeaturePropertyUiHandlerMgrHolder::Instance().unregUIManager(m_uiManager.get());
    m_uiManager.reset();
}

DrawToolBase* DesignGeometryEditGizmoBase::tool() const
{
    return m_editTool;
}

// ---------------------------------------------------------------- set-up

void DesignGeometryEditGizmoBase::initialize()
{
    m_controller = createFeaturizer();
    if (!m_controller)
        return;
    m_connections += m_controller->geometryChanged.connect([this] { onDesignGeometryModified(m_featureId); });
    if (!m_controller->initialize(m_featureId)) {
        signals::disconnect_all(m_connections);
        m_controller.reset();
        return;
    }
    createUIMgr();
    m_geometryPoints = tessellateGeomPointsForScaling();
}

std::vector<Vec3d> DesignGeometryEditGizmoBase::tessellateGeomPointsForScaling() const
{
    std::vector<Vec3d> points;
    const auto geometry = m_controller ? m_controller->featurizer()->designGeometry() : nullptr;
    if (!geometry || !m_editTool)
        return points;
    // The outline in the tool's frame; its elevations are kept (0 drapes).
    for (const Vec3d& p : geometry->tessellateModel(DesignGeometryFeaturizerBase::TessellationTolerance))
        points.push_back(m_editTool->world2LocalEditCS_D(p));
    return points;
}

std::shared_ptr<DesignGeometry::DrawToolController> DesignGeometryEditGizmoBase::createFeaturizer()
{
    KvonView* view = m_editTool ? m_editTool->View() : nullptr;
    Database* database = view ? view->Db() : nullptr;
    if (!database)
        return nullptr;
    return std::make_shared<DesignGeometry::DrawToolController>(std::make_unique<DesignGeometryFeaturizerBase>(database));
}

std::wstring DesignGeometryEditGizmoBase::getConfigFileName() const
{
    KvonView* view = m_editTool ? m_editTool->View() : nullptr;
    const Database* database = view ? view->Db() : nullptr;
    if (!m_controller || !database)
        return std::wstring();
    const std::wstring name = database->GetDBClassName(m_featureId.classID);
    if (name.empty())
        return std::wstring();
    // A class name is model data: it names a file only as a plain name.
    const std::wstring file = name + L".config";
    return DesignGeometry::UiStyleConfigurator::isValidConfigName(file) ? file : std::wstring();
}

void DesignGeometryEditGizmoBase::createUIMgr()
{
    auto configurator = std::make_shared<DesignGeometry::FeaturePropertyConfigurator>();
    const std::wstring file = getConfigFileName();
    if (!file.empty()) {
        const QString resources = KvonApplication::Instance() ? KvonApplication::Instance()->GetResourceDataPath()
                                                               : QString();
        // Read from "ToolConfigs/" of the resource data, as the UI styles are.
        const DesignGeometry::UiStyleConfigurator sections(resources.toStdWString(), file);
        configurator->addDom(*sections.getConfiguration());
    }
    Dom piDistance = Dom::Object();
    piDistance["_piDistance"] = std::string("Off");
    configurator->addDom(piDistance);
    appendToConfigurator(configurator);

    const auto provider = createFeaturePropertyProvider();
    if (!provider)
        return;
    SelectionInfo selection = assetSelection(true);
    KvonView* view = m_editTool ? m_editTool->View() : nullptr;
    const Database* database = view ? view->Db() : nullptr;
    if (database && m_controller && database->GetClassType(m_featureId.classID) == ConstrainedDefinition::ClassTypeNumber)
        selection.assetCfid = DesignGeometryFeaturizerBase::GetDefaultAssetForConstrainedDefinition(database, m_featureId);
    selection.className = getSelectedAssetClassName();
    const auto custom = createCustomBindingHandlers();
    const auto overrides = getUiStyleConfigOverrideMap();
    const auto menu = createContextMenuHandler();
    releaseUIMgr();
    m_uiManager = std::make_shared<DesignGeometry::FeaturePropertyUiHandlerMgr>(m_editTool, provider, configurator,
                                                                               custom, menu, &selection, overrides);
    FeaturePropertyUiHandlerMgrHolder::Instance().regUIManager(m_uiManager);
    using Hook = void (DesignGeometryEditGizmoBase::*)(const Property*, const Dom&);
    const Hook hooks[] = {&DesignGeometryEditGizmoBase::onEndActionChanged,
                          &DesignGeometryEditGizmoBase::onGripSelectionChanged,
                          &DesignGeometryEditGizmoBase::onHAlignmentModified,
                          &DesignGeometryEditGizmoBase::onHAlignmentReverted};
    for (std::size_t i = 0; i < std::size(hooks); ++i)
        if (const auto property = m_uiManager->getProperty(*kEditGizmoMessages[i]))
            property->bindChanged(this, [this, hook = hooks[i]](const Property* changed, const Dom& value) {
                (this->*hook)(changed, value);
            });
    if (m_editTool)
        m_editTool->setFeaturePropertyManager(m_uiManager);
    // An edit stored from the profile graph makes this gizmo: the graph goes on with it.
    if (const auto own = std::dynamic_pointer_cast<DesignGeometryContextMenuHandlerUi>(menu))
        own->followProfileView();
}

std::shared_ptr<DesignGeometry::IFeaturePropertyProvider> DesignGeometryEditGizmoBase::createFeaturePropertyProvider() const
{
    if (!m_controller || !m_controller->designGeometry())
        return nullptr;
    return std::make_shared<DesignGeometry::DesignGeometryCreationFeaturePropertyProvider>(m_controller);
}

std::shared_ptr<FeaturePropertySystemContextMenuHandler> DesignGeometryEditGizmoBase::createContextMenuHandler() const
{
    if (!m_controller || !m_controller->designGeometry() || !m_editTool)
        return nullptr;
    return std::make_shared<FeaturePropertySystemContextMenuHandler>();
}

void DesignGeometryEditGizmoBase::onGripSelectionChanged(const Property*, const Dom&) {}
void DesignGeometryEditGizmoBase::onHAlignmentModified(const Property*, const Dom&) {}
void DesignGeometryEditGizmoBase::onHAlignmentReverted(const Property*, const Dom&) {}
void DesignGeometryEditGizmoBase::onDesignGeometryModified(const ClassFeatureID&) {}

std::string DesignGeometryEditGizmoBase::getSelectedAssetClassName() const
{
    KvonApplication* app = KvonApplication::Instance();
    const Database* database = app ? app->GetActiveModelDb() : nullptr;
    return database ? QString::fromStdWString(database->GetDBClassName(m_featureId.classID)).toStdString()
                    : std::string();
}

Dom DesignGeometryEditGizmoBase::GetDom(const GDCallback& callback, const std::string& name, bool flag) const
{
    Dom dom = EditGizmoBase::GetDom(callback, name, flag);
    if (!m_uiManager)
        return dom;
    const auto child = [&callback](const Vec3d& at, const char* part, const char* type, const ObjectInfo* info) {
        return callback ? callback(Vec3f(float(at.x), float(at.y), float(at.z)), part ? part : "", type ? type : "",
                                   info)
                        : Dom();
    };
    const std::vector<Dom> grips = m_uiManager->getUiHandlerDoms(child, {DesignGeometry::HT_Grip});
    if (grips.size() == 1)
        AppendGizmoDomChild(dom, grips.front());
    return dom;
}

void DesignGeometryEditGizmoBase::appendToConfigurator(std::shared_ptr<DesignGeometry::FeaturePropertyConfigurator>&) {}

std::shared_ptr<DesignGeometryEditGizmoBase::CustomBindingHandlers>
DesignGeometryEditGizmoBase::createCustomBindingHandlers() const
{
    return nullptr;
}

std::shared_ptr<std::map<std::string, Dom>> DesignGeometryEditGizmoBase::getUiStyleConfigOverrideMap() const
{
    return nullptr;
}

SelectionInfo DesignGeometryEditGizmoBase::assetSelection(bool planView) const
{
    SelectionInfo selection;
    selection.typeString = "asset";
    selection.cfid = m_featureId;
    selection.assetCfid = m_featureId;
    selection.mouseLocLCS = Vec3d(0.0, 0.0, 0.0);
    selection.planView = planView;
    selection.useAssetLevel = true;
    return selection;
}

// ---------------------------------------------------------------- routing

bool DesignGeometryEditGizmoBase::OnMouseButtonDown(const MouseEvent& event)
{
    if (IsDone() || event.button == Qt::RightButton || !m_uiManager)
        return false;
    return m_uiManager->onMouseButtonDown(event);
}

bool DesignGeometryEditGizmoBase::OnMousePosition(const MouseEvent& event)
{
    return !IsDone() && m_uiManager && m_uiManager->onMousePosition(event);
}

bool DesignGeometryEditGizmoBase::OnMouseButtonUp(const MouseEvent& event)
{
    if (IsDone() || event.button == Qt::RightButton || !m_uiManager)
        return false;
    return m_uiManager->onMouseButtonUp(event);
}

bool DesignGeometryEditGizmoBase::KeyTest(int key)
{
    return !IsDone() && m_uiManager && m_uiManager->onKeyDown(key);
}

bool DesignGeometryEditGizmoBase::UpdateStatusLine(QMouseEvent* event)
{
    if (IsDone() || !m_uiManager || !event)
        return false;
    m_uiManager->onShowStatusLine(NavToolBase::ConvertToKvonMouseEvent(event));
    return true;
}

bool DesignGeometryEditGizmoBase::ShowContextMenu(QMouseEvent* event)
{
    if (IsDone() || !m_uiManager || !event)
        return false;
    SelectionInfo selection = assetSelection(isPlanView());
    return m_uiManager->showContextMenu(selection, NavToolBase::ConvertToKvonMouseEvent(event));
}

void DesignGeometryEditGizmoBase::cancelGripEdit()
{
    if (m_uiManager)
        m_uiManager->synchronize();
}

void DesignGeometryEditGizmoBase::onHideUiComponents(std::vector<int> kinds)
{
    if (m_uiManager)
        m_uiManager->clearAll(std::move(kinds));
}

// ---------------------------------------------------------------- view

bool DesignGeometryEditGizmoBase::isPlanView() const
{
    return m_editTool ? m_editTool->isPlanView() : true;
}

DesignGeometryUI::ViewChangeInfo DesignGeometryEditGizmoBase::getViewInfo(float x, float y, double time)
{
    return viewChangeInfo(m_editTool, screenScale(), m_planView, m_screenScale, x, y, time);
}

DesignGeometryUI::ViewChangeInfo DesignGeometryEditGizmoBase::viewChangeInfo(NavToolBase* tool, float scale,
                                                                              bool lastPlanView, float lastScale,
                                                                              float x, float y, double time)
{
    DesignGeometryUI::ViewChangeInfo info;
    const bool plan = tool ? tool->isPlanView() : true;
    // A first record (no scale yet) always reports a changed scale.
    const float change = lastScale == 0.0f ? 0.11f : std::fabs(scale - lastScale) / lastScale;
    const bool changed = change > 0.1f;
    const bool dragging = tool && tool->isDragging();
    info.planViewChanged = plan != lastPlanView;
    info.planView = plan;
    info.scaleChanged = changed && !dragging;
    info.screenScale = changed ? scale : lastScale;
    info.cursorX = x;
    info.cursorY = y;
    info.time = time;
    info.gripsRecreated = false;
    info.viewAngle = tool ? tool->navigation().phi() * 57.29577951308232 : 0.0;
    return info;
}

float DesignGeometryEditGizmoBase::computeScreenScaleFromGeometry() const
{
    return m_editTool ? DesignGeometryScreenScale::FromGeometry(*m_editTool, m_geometryPoints, true) : 0.0f;
}

float DesignGeometryEditGizmoBase::screenScale() const
{
    if (const float fromGeometry = computeScreenScaleFromGeometry(); fromGeometry != 0.0f)
        return fromGeometry;
    return m_editTool ? DesignGeometryScreenScale::AtViewTarget(*m_editTool, m_editTool->Gen()) : 1.0f;
}

bool DesignGeometryEditGizmoBase::isCameraInMotion()
{
    ICanvas* gc = m_editTool ? m_editTool->canvas() : nullptr;
    const ICamera* camera = gc ? gc->getCamera() : nullptr;
    if (!camera)
        return false;
    // Our canvas keeps no motion state: a camera that moved since the last
    // frame is in motion. So is a view that was resized (a dock opened
    // beside it): the grips' fields stand anew over their points.
    const ViewPoint now = camera->viewPoint();
    const QSize size(gc->width(), gc->height());
    const bool moved = m_lastViewPoint
                       && (!(m_lastViewPoint->eye == now.eye && m_lastViewPoint->target == now.target
                             && m_lastViewPoint->up == now.up)
                           || size != m_lastViewSize);
    m_lastViewPoint = now;
    m_lastViewSize = size;
    return moved;
}

bool DesignGeometryEditGizmoBase::onGizmoUpdate(float x, float y, double time)
{
    if (IsDone())
        return false;
    DesignGeometryUI::ViewChangeInfo info = getViewInfo(x, y, time);
    return handleGizmoUpdate(x, y, time, info);
}

bool DesignGeometryEditGizmoBase::handleGizmoUpdate(float x, float y, double time, DesignGeometryUI::ViewChangeInfo& info)
{
    m_planView = info.planView;
    // A new scale held back while the mouse is down is reported by the next update.
    if (info.scaleChanged)
        m_screenScale = info.screenScale;
    const bool changed = info.scaleChanged || info.planViewChanged;
    if (changed)
        viewChanged.emit(true, info);
    const bool moving = isCameraInMotion();
    if ((changed || moving) && m_uiManager)
        m_uiManager->onGizmoUpdate(x, y, time, info);
    return true;
}

// ---------------------------------------------------------------- commits

bool DesignGeometryEditGizmoBase::commitEndAction(const Dom& value, DirtyRegions& dirty, QString& undoText,
                                                  std::string& undoContext)
{
    if (value.has(DesignGeometry::Msg_Context)) {
        // The core made the edit itself and says what it touched.
        undoContext = value[DesignGeometry::Msg_Context].asString();
        if (value.has(DesignGeometry::Msg_UndoMsg))
            undoText = QString::fromStdString(value[DesignGeometry::Msg_UndoMsg].asString());
        BBox2d box;
        const Dom& b = value[DesignGeometry::Msg_DirtyBBox];
        if (b.isArray() && b.size() == 4 && b[0].isNumber() && b[1].isNumber() && b[2].isNumber() && b[3].isNumber())
            box = BBox2d(Vec2d(b[0].asDouble(), b[1].asDouble()), Vec2d(b[2].asDouble(), b[3].asDouble()));
        const Dom& classes = value[DesignGeometry::Msg_AffectedCIDS];
        for (std::size_t i = 0; classes.isArray() && i < classes.size(); ++i)
            dirty[short(classes[i].asInt(-1))] = {box};
        return true;
    }
    const ClassFeatureID id = m_controller->commitDesignGeometry();
    if (!id.isValid())
        return false;
    BBox2d model;
    if (const auto geometry = m_controller->featurizer()->designGeometry())
        for (const Vec3d& p : geometry->tessellateModel(DesignGeometryFeaturizerBase::TessellationTolerance))
            model.extend(Vec2d(p.x, p.y));
    // The terrain the feature shapes changes with it.
    KvonView* view = m_editTool->View();
    Database* database = view ? view->Db() : nullptr;
    if (database && database->IsTessalyMode()) {
        const TerrainAPI terrain(database);
        const std::optional<BBox2d> shaped = terrain.getTerrainOperationExtents(TerrainAPI::OperationFilter(
            ObjectInfo(id.classID, id.featureID), 0, std::wstring(), BBox2d(), TerrainOperationType(0)));
        if (shaped && shaped->isValid())
            model.extend(*shaped);
    }
    dirty[short(id.classID)] = {model};
    return true;
}

void DesignGeometryEditGizmoBase::onEndActionChanged(const Property*, const Dom& value)
{
    // A null record ends the action as an empty one does.
    if (!m_controller || !m_controller->designGeometry() || !m_editTool || !(value.isObject() || value.isNull()))
        return;
    // Stored once: a later end before the edit tool rebuilds is not a second edit.
    if (m_uiManager && m_uiManager->isDone())
        return;
    DirtyRegions dirty;
    QString undoText = QStringLiteral("Edit Feature");
    std::string undoContext = "Undo";
    // Inside the model's update: progress shows and drawing pauses while a
    // model that generates as it goes takes the edit.
    bool stored = false;
    KvonView* commitView = m_editTool->View();
    if (KvonModel* model = commitView ? commitView->Model() : nullptr)
        model->updateWithProgress([&] { stored = commitEndAction(value, dirty, undoText, undoContext); });
    else
        stored = commitEndAction(value, dirty, undoText, undoContext);
    if (!stored) {
        // Nothing is stored: the edit stays open and shows the model again.
        const std::wstring why = m_controller->featurizer() ? m_controller->featurizer()->lastError() : std::wstring();
        KVON_LOG(Log::Warning, L"The edit could not be stored: " << why);
        UserNotificationDispatcher::Instance().showNotification(
            UserNotification(4, "kvon::FPS", "The edit could not be stored."));
        if (m_uiManager)
            m_uiManager->forceResyncAll();
        return;
    }
    if (dirty.empty())
        return;
    if (m_uiManager)
        m_uiManager->markDone(false);
    const ClassFeatureID leader = value[DesignGeometry::Msg_ClearSelection].asBool(false) ? ClassFeatureID() : m_featureId;
    m_editTool->CommitAndRegen(QCoreApplication::translate(undoContext.c_str(), undoText.toUtf8().constData()), dirty, false, false,
                               leader);
}

} // namespace kvon
