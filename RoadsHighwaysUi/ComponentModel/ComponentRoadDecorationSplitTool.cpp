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

} // namespace kvon
