#include "ComponentRoadSplitComponentTool.h"

#include <Oriv_RoadsApp/ComponentModel/ComponentRoadSplitComponentToolController.h>

#include <QMouseEvent>

namespace kvon {

ComponentRoadSplitComponentTool::ComponentRoadSplitComponentTool(QObject* parent)
    : ComponentRoadSubSelectionTool(false, parent, true)
{
}

std::unique_ptr<ComponentModel::RoadSubSelectionController> ComponentRoadSplitComponentTool::createController()
{
    return std::make_unique<ComponentModel::ComponentRoadSplitComponentToolController>(this, this, this);
}

bool ComponentRoadSplitComponentTool::splitAt(double station)
{
    auto* controller = dynamic_cast<ComponentModel::ComponentRoadSplitComponentToolController*>(getController());
    if (!controller)
        return false;
    controller->setCurrentLocation(station);
    if (!controller->onSplitSelectedComponentAtCurrentLocation(undoText()))
        return false;
    finishAction();
    return true;
}

bool ComponentRoadSplitComponentTool::OnMouseButtonUp(QMouseEvent* event)
{
    if (takeDoubleClick(event))
        return false;
    double station = 0.0, offset = 0.0;
    if (!event || event->button() != Qt::LeftButton || !roadLocationAt(event, station, offset))
        return ComponentRoadSubSelectionTool::OnMouseButtonUp(event);
    // Both split tools report a click under the edit tool's name.
    if (splitAt(station))
        reportUsage(L"Pravo.ComponentRoadEditToolUsed", L"Pravo.ComponentRoadEdit_SplitComponentAtClickPos");
    return false;
}

} // namespace kvon
