#include "ComponentRoadDecorationSplitTool.h"

#include "ComponentRoadWaitCursor.h"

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
    auto* controller = dynamic_cast<ComponentModel::ComponentRoadDecorationSplitToolController*>(splitController());
    if (!controller)
        return false;
    controller->lockStation(station);
    bool done = false;
    {
        const ComponentRoadWaitCursor wait;
        done = controller->onSplitSelectedComponentAtCurrentLocation(undoText());
    }
    if (!done)
        return false;
    reportUsage(locationUsageName(), locationUsageDetail());
    finishAction();
    return true;
}

} // namespace kvon
