#include "ConvertToComponentRoadTool.h"

#include "ComponentRoadWaitCursor.h"
#include "ConvertToComponentRoadPanel.h"
#include "ConvertToComponentRoadPanelFeature.h"
#include "ConvertToComponentRoadToolContextMenu.h"

#include <Studio/CanvasUI/HUDGizmo.h>
#include <Studio/StudioApp.h>
#include <Studio/StudioView.h>
#include <UIPlatform/API/impl/Dialog/ModalMessageBox.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <Oriv_Platform/Log.h>
#include <Oriv_RoadsApp/ComponentModel/ConvertToComponentRoadPanelViewModel.h>
#include <Oriv_RoadsApp/ComponentModel/ConvertToComponentRoadToolController.h>

#include <QCoreApplication>
#include <QCursor>
#include <QMouseEvent>

namespace kvon {

using ComponentModel::ConvertToComponentRoadPanelViewModel;
using ComponentModel::ConvertToComponentRoadToolController;

namespace {

const char* const kConvertToolContext = "kvon::ConvertToComponentRoadTool";

StudioView* convertActiveView()
{
    StudioApp* app = StudioApp::Instance();
    return app ? dynamic_cast<StudioView*>(app->ActiveDocumentView()) : nullptr;
}

} // namespace

ConvertToComponentRoadTool::ConvertToComponentRoadTool(QObject* parent)
    : ComponentRoadSubSelectionTool(false, parent, true)
{
    // The content browser lives in the view's heads-up display.
    StudioView* view = convertActiveView();
    if (auto* hud = view ? qobject_cast<HUDGizmo*>(view->HUD()) : nullptr)
        m_styleConnection = connect(hud, &HUDGizmo::StyleSelected, this,
                                    [this](const std::wstring& style) { onStyleSelected(style.c_str()); });
}

ConvertToComponentRoadTool::~ConvertToComponentRoadTool()
{
    disconnect(m_styleConnection);
    if (m_panel)
        m_panel->hide();
    m_panel.reset();
}

std::unique_ptr<ComponentModel::RoadSubSelectionController> ConvertToComponentRoadTool::createController()
{
    return std::make_unique<ConvertToComponentRoadToolController>(this, this, this);
}

ConvertToComponentRoadToolController* ConvertToComponentRoadTool::convertController()
{
    return dynamic_cast<ConvertToComponentRoadToolController*>(getController());
}

void ConvertToComponentRoadTool::becameActive()
{
    openPanel();
    ComponentRoadSubSelectionTool::becameActive();
}

void ConvertToComponentRoadTool::detachView()
{
    if (m_panel)
        m_panel->hide();
    ComponentRoadSubSelectionTool::detachView();
}

void ConvertToComponentRoadTool::openPanel()
{
    if (!uiplatform::service::UIPlatform::IsInitialized())
        return;
    auto feature = std::dynamic_pointer_cast<ConvertToComponentRoadPanelFeature>(
        uiplatform::service::UIPlatform::Instance().getFeature(ConvertToComponentRoadPanelFeature::Name));
    ConvertToComponentRoadToolController* controller = convertController();
    if (!feature || !controller) {
        KVON_LOG(Log::Warning, "Convert to component road: the panel's feature is not registered");
        return;
    }
    if (activeRoadDefinition() < 0)
        return;
    std::shared_ptr<ComponentModel::ConvertModel> model = controller->createConvertModel();
    if (!model)
        return;
    // The panel's buttons come back here; the tool may be gone by then.
    const QPointer<ConvertToComponentRoadTool> self(this);
    model->convert = [self] { return self && self->convertToAssemblyStyle(); };
    model->cancel = [self] {
        if (self)
            self->onExitTool();
    };
    if (m_panel)
        m_panel->hide();
    m_panel = std::make_shared<ConvertToComponentRoadPanel>(
        feature->getRoot().get(), ObjectInfo(), std::make_unique<ConvertToComponentRoadPanelViewModel>(model));
    m_panel->show();
}

bool ConvertToComponentRoadTool::onLeftClick(QMouseEvent*, ComponentModel::HitInfo* hit, bool)
{
    ConvertToComponentRoadToolController* controller = convertController();
    return controller && controller->selectStyleAtLocation(hit);
}

bool ConvertToComponentRoadTool::onRightClick(QMouseEvent* event, ComponentModel::HitInfo* hit, bool roadHit)
{
    ShowContextMenu(event);
    return ComponentRoadSubSelectionTool::onRightClick(event, hit, roadHit);
}

bool ConvertToComponentRoadTool::onEnterKey(QKeyEvent* event, ComponentModel::HitInfo* hit, bool roadHit)
{
    convertToAssemblyStyle();
    return ComponentRoadSubSelectionTool::onEnterKey(event, hit, roadHit);
}

bool ConvertToComponentRoadTool::onDoubleClick(QMouseEvent*)
{
    convertToAssemblyStyle();
    return true;
}

void ConvertToComponentRoadTool::ShowContextMenu(QMouseEvent* event)
{
    ConvertToComponentRoadToolContextMenu menu(this);
    menu.exec(event ? event->globalPos() : QCursor::pos());
}

bool ConvertToComponentRoadTool::convertToAssemblyStyle()
{
    bool converted = false;
    if (!DrawStyle().empty()) {
        ConvertToComponentRoadToolController* controller = convertController();
        const ComponentRoadWaitCursor wait;
        converted = controller && controller->convertToComponentRoad();
    } else {
        showTip(TipFailure, L"Choose an assembly for the road first.");
    }
    onExitTool();
    return converted;
}

bool ConvertToComponentRoadTool::selectAllStyles()
{
    ConvertToComponentRoadToolController* controller = convertController();
    return controller && controller->selectAllStyles();
}

void ConvertToComponentRoadTool::onStyleSelected(const wchar_t* styleName)
{
    ConvertToComponentRoadToolController* controller = convertController();
    if (!controller || !styleName)
        return;
    if (controller->showOverrideCustomMappingDialog()) {
        using uiplatform::StandardButton;
        uiplatform::ModalMessageBox box(
            QCoreApplication::translate(kConvertToolContext,
                                        "You have different assemblies matched to some styles. Choosing an assembly "
                                        "here will override these.")
                .toStdString(),
            StandardButton::OK | StandardButton::Cancel, true);
        if (box.show() != StandardButton::OK)
            return;
    }
    controller->selectedAssemblyStyleChanged(styleName);
}

std::wstring ConvertToComponentRoadTool::messageText(const std::wstring& key,
                                                     const std::vector<std::wstring>& arguments) const
{
    if (key == ConvertToComponentRoadPanelViewModel::CONVERTTOCOMPONENTROADTOOL_UNDOSTR_KEY)
        return L"Convert to component road";
    if (key == ConvertToComponentRoadPanelViewModel::CONVERTTOCOMPONENTROADTOOL_VARIEDASSEMBLIES_KEY)
        return QCoreApplication::translate(kConvertToolContext, "Varied assemblies").toStdWString();
    if (key == L"ComponentRoad_All_Assembly_Styles_Unique_Key")
        return QCoreApplication::translate(kConvertToolContext, "All styles").toStdWString();
    return ComponentRoadSubSelectionTool::messageText(key, arguments);
}

} // namespace kvon
