#include "ComponentRoadReplaceAssemblyTool.h"

#include <Oriv_RoadsApp/ComponentModel/ComponentRoadReplaceAssemblyToolController.h>

#include <QMouseEvent>

namespace kvon {

ComponentRoadReplaceAssemblyTool::ComponentRoadReplaceAssemblyTool(QObject* parent)
    : ComponentRoadSubSelectionTool(false, parent, true)
{
}

std::unique_ptr<ComponentModel::RoadSubSelectionController> ComponentRoadReplaceAssemblyTool::createController()
{
    return std::make_unique<ComponentModel::ComponentRoadReplaceAssemblyToolController>(this, this, this);
}

void ComponentRoadReplaceAssemblyTool::setRange(double start, double end)
{
    m_start = start;
    m_end = end;
}

bool ComponentRoadReplaceAssemblyTool::OnMouseButtonUp(QMouseEvent* event)
{
    if (takeDoubleClick(event))
        return false;
    double station = 0.0, offset = 0.0;
    if (!event || event->button() != Qt::LeftButton || !roadLocationAt(event, station, offset))
        return ComponentRoadSubSelectionTool::OnMouseButtonUp(event);
    // The first click sets the start, the next ones the end.
    if (!m_start)
        m_start = station;
    else
        m_end = station;
    return false;
}

bool ComponentRoadReplaceAssemblyTool::onEnterKey()
{
    onReplaceAssembly();
    return true;
}

void ComponentRoadReplaceAssemblyTool::onReplaceAssembly()
{
    auto* controller = dynamic_cast<ComponentModel::ComponentRoadReplaceAssemblyToolController*>(getController());
    if (!controller || !m_start || !m_end)
        return;
    controller->setRange(*m_start, *m_end);
    if (controller->onReplaceAssembly(L"Replace assembly"))
        finishAction();
}

} // namespace kvon
