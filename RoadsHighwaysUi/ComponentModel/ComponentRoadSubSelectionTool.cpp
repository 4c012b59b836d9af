#include "ComponentRoadSubSelectionTool.h"

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonMainWindow.h>
#include <Framework/KvonModel.h>
#include <Styles/Style.h>
#include <Styles/StyleCache.h>
#include <UIPlatform/API/UITooltipManager.h>

#include <Oriv_CoreAPI/UndoType.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/IComponentRoadServices.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_RoadsApp/ComponentModel/ComponentRoadModel.h>
#include <Oriv_RoadsApp/ComponentModel/ComponentRoadStore.h>
#include <Oriv_RoadsApp/ComponentModel/RoadSubSelectionController.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>


namespace kvon {

ComponentRoadSubSelectionTool::ComponentRoadSubSelectionTool(bool highlight, QObject* parent, bool oneShot)
    : DrawToolBase(parent), m_oneShot(oneShot), m_highlight(highlight)
{
}

ComponentRoadSubSelectionTool::~ComponentRoadSubSelectionTool() = default;

KvonDocument* ComponentRoadSubSelectionTool::activeDocument()
{
    KvonApplication* app = KvonApplication::Instance();
    return app ? app->ActiveDocument() : nullptr;
}

ComponentModel::RoadSubSelectionController* ComponentRoadSubSelectionTool::getController()
{
    if (!m_controller)
        m_controller = createController();
    // Thrown through the event loop this would end the program: logged instead.
    if (!m_controller)
        KVON_LOG(Log::Error, L"Failed to create ComponentModel::RoadSubSelectionController");
    return m_controller.get();
}

std::unique_ptr<ComponentModel::RoadSubSelectionController> ComponentRoadSubSelectionTool::createController()
{
    return std::make_unique<ComponentModel::RoadSubSelectionController>(this, this, this);
}

void ComponentRoadSubSelectionTool::attachView(kvon::IView* view)
{
    DrawToolBase::attachView(view);
    if (!view)
        return;
    if (KvonDocument* doc = activeDocument()) {
        m_undoConnection = connect(doc, &KvonDocument::UndoCompleted, this,
                                   &ComponentRoadSubSelectionTool::onUndoCompleted, Qt::QueuedConnection);
        m_redoConnection = connect(doc, &KvonDocument::RedoCompleted, this,
                                   &ComponentRoadSubSelectionTool::onRedoCompleted, Qt::QueuedConnection);
    }
}

void ComponentRoadSubSelectionTool::detachView()
{
    disconnect(m_undoConnection);
    disconnect(m_redoConnection);
    DrawToolBase::detachView();
}

void ComponentRoadSubSelectionTool::becameActive()
{
    DrawToolBase::becameActive();
    if (ComponentModel::RoadSubSelectionController* controller = getController())
        controller->initializeFromActiveRoadModel();
    onSubSelectionChanged();
}

void ComponentRoadSubSelectionTool::cleanupOneShotAfterToolPopped()
{
    if (m_oneShot)
        deleteLater();
}

void ComponentRoadSubSelectionTool::SetDrawStyle(const wchar_t* style)
{
    DrawToolBase::SetDrawStyle(style);
    if (ComponentModel::RoadSubSelectionController* controller = getController(); controller && style)
        controller->setDrawStyle(style);
}

std::wstring ComponentRoadSubSelectionTool::controllerDrawStyle()
{
    ComponentModel::RoadSubSelectionController* controller = getController();
    return controller ? controller->drawStyle() : std::wstring();
}

bool ComponentRoadSubSelectionTool::OnKeyDown(QKeyEvent* event)
{
    if (!event)
        return false;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return onEnterKey();
    case Qt::Key_Escape: return onEscapeKey();
    case Qt::Key_Delete: return onDeleteKey();
    default: return DrawToolBase::OnKeyDown(event);
    }
}

bool ComponentRoadSubSelectionTool::OnMouseButtonDoubleClick(QMouseEvent*)
{
    return onDoubleClick();
}

bool ComponentRoadSubSelectionTool::onEscapeKey()
{
    onExitTool();
    return true;
}

void ComponentRoadSubSelectionTool::onUndoCompleted()
{
    if (ComponentModel::RoadSubSelectionController* controller = getController())
        controller->onUndoComplete();
}

void ComponentRoadSubSelectionTool::onRedoCompleted()
{
    if (ComponentModel::RoadSubSelectionController* controller = getController())
        controller->onRedoComplete();
}

void ComponentRoadSubSelectionTool::onSubSelectionChanged()
{
    ComponentModel::RoadSubSelectionController* controller = getController();
    KvonDocument* doc = activeDocument();
    AppLayer::InteractionContext* context = doc ? doc->GetInteractionContext() : nullptr;
    if (!controller || !context)
        return;
    const ObjectInfo& sub = context->getActiveRoadModelSubSelection();
    controller->onSetSubSelection(context->isRoadComponentSubSelected() ? sub.featurePartID() : 0);
}

void ComponentRoadSubSelectionTool::update()
{
    onSubSelectionChanged();
}

void ComponentRoadSubSelectionTool::onExitTool()
{
    if (ComponentModel::RoadSubSelectionController* controller = getController())
        controller->onExitTool();
    cancelAction();
}

void ComponentRoadSubSelectionTool::finishAction()
{
    if (m_finished)
        return;
    m_finished = true;
    Q_EMIT actionFinished(this);
}

void ComponentRoadSubSelectionTool::cancelAction()
{
    if (m_finished)
        return;
    m_finished = true;
    Q_EMIT actionCanceled(this);
}

bool ComponentRoadSubSelectionTool::roadLocationAt(QMouseEvent* event, double& station, double& offset)
{
    const std::shared_ptr<ModelCore::IRoadModel> road = AppLayer::InteractionContext::ActiveRoadModel().lock();
    const auto horizontal = road ? road->horizontalGeometry() : nullptr;
    Vec<3, double> world;
    if (!event || !horizontal || !HitTestTerrain(float(event->pos().x()), float(event->pos().y()), world))
        return false;
    ModelCore::HorizLocation location;
    if (!horizontal->getGeomDataNearPoint(Vec3d(world.x, world.y, world.z), location))
        return false;
    station = location.station;
    offset = location.offset;
    return station >= horizontal->getStartStation() && station <= horizontal->getEndStation();
}

void ComponentRoadSubSelectionTool::showTip(TipKind kind, const std::wstring& text)
{
    using uiplatform::service::UITooltipManager;
    KvonApplication* app = KvonApplication::Instance();
    QWidget* window = app ? app->MainWindow() : nullptr;
    const QPoint point = window ? window->pos() : QPoint();
    const QRect rect = window ? window->rect() : QRect();
    UITooltipManager::Initialize();
    UITooltipManager& tips = UITooltipManager::Instance();
    constexpr int shown = 4000, fade = 200;
    switch (kind) {
    case TipFailure: tips.showBottomScreenFailureTipWithTimer(point, rect, text, shown, fade, fade); break;
    case TipWarning: tips.showBottomScreenWarningTipWithTimer(point, rect, text, shown, fade, fade); break;
    case TipSuccess: tips.showBottomScreenSuccessTipWithTimer(point, rect, text, shown, fade, fade); break;
    default: tips.showBottomScreenTipWithTimer(point, rect, text, shown, fade, fade); break;
    }
    KVON_LOG(kind == TipFailure ? Log::Warning : Log::Info, toolName() << L": " << text);
}

Database* ComponentRoadSubSelectionTool::activeDatabase()
{
    KvonDocument* doc = activeDocument();
    KvonModel* model = doc ? doc->Model() : nullptr;
    return model ? model->Db() : nullptr;
}

int64_t ComponentRoadSubSelectionTool::activeDefinitionRow()
{
    const std::shared_ptr<ModelCore::IRoadModel> road = AppLayer::InteractionContext::ActiveRoadModel().lock();
    Database* db = activeDatabase();
    if (!road || !db || road->id().classID != ConstrainedDefinition::DbClassID(db))
        return -1;
    return road->id().featureID;
}

std::wstring ComponentRoadSubSelectionTool::definitionAssemblyStyle()
{
    Database* db = activeDatabase();
    const int64_t row = activeDefinitionRow();
    ConstrainedDefinition definition(db);
    if (!db || row < 0 || !definition.isValid() || !definition.queryID(row))
        return {};
    const fdo::Value style = definition.get(CityFeature::_ManualStyle());
    definition.endQuery();
    return style.IsNull() ? std::wstring() : QString::fromStdString(style.AsUtf8()).toStdWString();
}

bool ComponentRoadSubSelectionTool::styleAssembly(const std::wstring& styleId, Dom& references)
{
    if (styleId.empty())
        return false;
    StyleCache styles;
    const Style* style = styles.getStyle(styleId, StyleType(0), false);
    if (!style)
        return false;
    Dom body = Dom::Object();
    style->to(body);
    references = body["references"];
    return references.isArray() && references.size() > 0;
}

bool ComponentRoadSubSelectionTool::readActiveRoad(ComponentModel::ComponentRoadModel& model)
{
    const int64_t row = activeDefinitionRow();
    Dom assembly = Dom::Array();
    styleAssembly(definitionAssemblyStyle(), assembly);
    return row >= 0 && ComponentModel::ComponentRoadStore::load(activeDatabase(), row, assembly, model);
}

Database* ComponentRoadSubSelectionTool::database() const
{
    return activeDatabase();
}

int64_t ComponentRoadSubSelectionTool::activeRoadDefinition() const
{
    return activeDefinitionRow();
}

bool ComponentRoadSubSelectionTool::commitUndoStep(const std::wstring& text)
{
    KvonDocument* doc = activeDocument();
    return doc && doc->UndoCheckpoint(QString::fromStdWString(text), UndoType_Default);
}

bool ComponentRoadSubSelectionTool::assemblyReferences(const std::wstring& styleId, Dom& references) const
{
    return styleAssembly(styleId, references);
}

std::wstring ComponentRoadSubSelectionTool::roadAssemblyStyle() const
{
    return definitionAssemblyStyle();
}

bool ComponentRoadSubSelectionTool::saveAssemblyStyle(const std::wstring& name, const Dom& references)
{
    Dom body = Dom::Object();
    body["styleType"] = "Component";
    body["references"] = references;
    body["decorations"] = Dom::Array();
    const std::unique_ptr<Style> style = Style::CreateFromEmbedded(body);
    auto* services = dynamic_cast<ModelCore::IComponentRoadServices*>(
        DynamicServiceManager::getService<ModelCore::IRoadServices>().get());
    return style && services && services->addStyle(L"Component/" + name, *style);
}

} // namespace kvon
