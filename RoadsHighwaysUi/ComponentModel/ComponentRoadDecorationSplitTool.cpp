#include "ComponentRoadDecorationSplitTool.h"

#include <Oriv_RoadsApp/ComponentModel/ComponentRoadDecorationSplitToolController.h>

namespace kvon {

ComponentRoadDecorationSplitTool::ComponentRoadDecorationSplitTool(QObject* parent)
    : ComponentRoadSplitComponentTool(parent)
{
}

std::unique_ptr<ComponentModel::RoadSubSelectionController> ComponentRoadDecorationSplitTool::createController()
{
    return std::make_unique<ComponentModel::ComponentRoadDecorationSplitToolController>(this, this, this);
}

bool ComponentRoadDecorationSplitTool::onStationChosen(ItemData*, double station)
{
    ComponentModel::ComponentRoadSplitComponentToolController* controller = splitController();
    if (!controller)
        return false;
    controller->lockStation(station);
    return splitAtChosenStation();
}

} // namespace kvon
