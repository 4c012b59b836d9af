#include "ComponentRoadSaveAssemblyTool.h"

#include <Framework/KvonDocument.h>
#include <Framework/SharedPanels/ISavePanel.h>
#include <Studio/StudioApp.h>
#include <Studio/StudioView.h>
#include <Styles/StyleCache.h>

#include <Oriv_RoadsApp/ComponentModel/ComponentRoadSaveAssemblyToolController.h>

#include <QCoreApplication>
#include <QMouseEvent>

namespace kvon {

namespace {

const char* const kSaveContext = "kvon::ComponentRoadSaveAssemblyTool";

} // namespace

ComponentRoadSaveAssemblyTool::ComponentRoadSaveAssemblyTool(QObject* parent)
    : ComponentRoadSubSelectionTool(false, parent, true)
{
}

std::unique_ptr<ComponentModel::RoadSubSelectionController> ComponentRoadSaveAssemblyTool::createController()
{
    return std::make_unique<ComponentModel::ComponentRoadSaveAssemblyToolController>(this, this, this);
}

ISavePanel* ComponentRoadSaveAssemblyTool::savePanel()
{
    StudioApp* app = StudioApp::Instance();
    auto* view = app && app->MainWindow() ? dynamic_cast<StudioView*>(app->ActiveDocumentView()) : nullptr;
    return view ? view->GetISavePanel() : nullptr;
}

void ComponentRoadSaveAssemblyTool::attachView(kvon::IView* view)
{
    ComponentRoadSubSelectionTool::attachView(view);
    if (ISavePanel* panel = savePanel()) {
        m_closing = connect(panel, &ISavePanel::itemSavePanelClosing, this,
                            &ComponentRoadSaveAssemblyTool::onItemSavePanelClosing, Qt::QueuedConnection);
        m_save = connect(panel, &ISavePanel::itemSavePanelOnSave, this,
                         &ComponentRoadSaveAssemblyTool::onItemSavePanelSave, Qt::QueuedConnection);
    }
}

void ComponentRoadSaveAssemblyTool::detachView()
{
    if (ISavePanel* panel = savePanel())
        panel->showPanel(false, 400, 400);
    disconnect(m_closing);
    disconnect(m_save);
    ComponentRoadSubSelectionTool::detachView();
}

void ComponentRoadSaveAssemblyTool::becameActive()
{
    ComponentRoadSubSelectionTool::becameActive();
    m_station.reset();
}

bool ComponentRoadSaveAssemblyTool::OnMouseButtonUp(QMouseEvent* event)
{
    if (takeDoubleClick(event))
        return false;
    double station = 0.0, offset = 0.0;
    if (!event || event->button() != Qt::LeftButton || m_station || !roadLocationAt(event, station, offset))
        return ComponentRoadSubSelectionTool::OnMouseButtonUp(event);
    return lockStation(station);
}

bool ComponentRoadSaveAssemblyTool::lockStation(double station)
{
    m_station = station;
    if (ISavePanel* panel = savePanel()) {
        const std::wstring typed = panel->inputText();
        panel->setDefaultText(typed.empty()
                                  ? QCoreApplication::translate(kSaveContext, "CustomAssembly").toStdWString()
                                  : typed);
        panel->setIconPath(L"<img src='img://qrc/Icons/Common/add_to_library_24.png' width='30' height='30'/>");
        panel->showPanel(true, 400, 400);
    }
    return true;
}

QString ComponentRoadSaveAssemblyTool::addToLibrary(const QString& name)
{
    using Controller = ComponentModel::ComponentRoadSaveAssemblyToolController;
    auto* controller = dynamic_cast<Controller*>(getController());
    if (!controller || !m_station)
        return QCoreApplication::translate(kSaveContext, "Save not successful!");
    StyleCache styles;
    const bool exists = styles.getStyle(L"Component/" + name.toStdWString(), StyleType(0), false) != nullptr;
    switch (controller->validateName(name.toStdWString(), exists)) {
    case Controller::NameEmpty: return QCoreApplication::translate(kSaveContext, "Name can't be empty");
    case Controller::NameBadCharacter:
        return QCoreApplication::translate(kSaveContext, "Name should not contain any of the following characters: ")
               + QStringLiteral("\\ / : * ? \" < > |");
    case Controller::NameExists: return QCoreApplication::translate(kSaveContext, "Name already exists");
    case Controller::NameOk: break;
    }
    controller->setStation(*m_station);
    if (!controller->addToLibrary(name.toStdWString()))
        return QCoreApplication::translate(kSaveContext, "Save not successful!");
    return {};
}

void ComponentRoadSaveAssemblyTool::onItemSavePanelSave(const QString& inputName)
{
    ISavePanel* panel = savePanel();
    if (!panel)
        return;
    const QString refused = addToLibrary(inputName);
    if (!refused.isEmpty()) {
        panel->setWarningMessage(refused.toStdWString());
        return;
    }
    panel->clearInputText();
    finishAction();
}

void ComponentRoadSaveAssemblyTool::onItemSavePanelClosing()
{
    if (ISavePanel* panel = savePanel())
        panel->clearInputText();
    onExitTool();
}

} // namespace kvon
