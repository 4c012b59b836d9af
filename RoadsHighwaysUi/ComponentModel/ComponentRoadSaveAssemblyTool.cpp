#include "ComponentRoadSaveAssemblyTool.h"

#include <Oriv_RoadsApp/ComponentModel/ComponentRoadSaveAssemblyToolController.h>

#include <QCoreApplication>
#include <QMouseEvent>

namespace kvon {

ComponentRoadSaveAssemblyTool::ComponentRoadSaveAssemblyTool(QObject* parent)
    : ComponentRoadSubSelectionTool(false, parent, true)
{
}

std::unique_ptr<ComponentModel::RoadSubSelectionController> ComponentRoadSaveAssemblyTool::createController()
{
    return std::make_unique<ComponentModel::ComponentRoadSaveAssemblyToolController>(this, this, this);
}

bool ComponentRoadSaveAssemblyTool::OnMouseButtonUp(QMouseEvent* event)
{
    double station = 0.0, offset = 0.0;
    if (!event || event->button() != Qt::LeftButton || !roadLocationAt(event, station, offset))
        return ComponentRoadSubSelectionTool::OnMouseButtonUp(event);
    m_station = station;
    return false;
}

QString ComponentRoadSaveAssemblyTool::addToLibrary(const QString& name, bool exists)
{
    using Controller = ComponentModel::ComponentRoadSaveAssemblyToolController;
    const char* const context = "kvon::ComponentRoadSaveAssemblyTool";
    auto* controller = dynamic_cast<Controller*>(getController());
    if (!controller || !m_station)
        return QCoreApplication::translate(context, "Save not successful!");
    switch (controller->validateName(name.toStdWString(), exists)) {
    case Controller::NameEmpty: return QCoreApplication::translate(context, "Name can't be empty");
    case Controller::NameBadCharacter:
        return QCoreApplication::translate(context, "Name should not contain any of the following characters: ")
               + QStringLiteral("\\ / : * ? \" < > |");
    case Controller::NameExists: return QCoreApplication::translate(context, "Name already exists");
    case Controller::NameOk: break;
    }
    controller->setStation(*m_station);
    if (!controller->addToLibrary(name.toStdWString()))
        return QCoreApplication::translate(context, "Save not successful!");
    finishAction();
    return {};
}

} // namespace kvon
