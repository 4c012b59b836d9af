#include "ComponentRoadEditTool.h"

#include "ComponentRoadWaitCursor.h"

#include <Oriv_RoadsApp/ComponentModel/ComponentRoadEditToolController.h>

namespace kvon {

ComponentRoadEditTool::ComponentRoadEditTool(QObject* parent) : ComponentRoadSubSelectionTool(true, parent, true) {}

std::unique_ptr<ComponentModel::RoadSubSelectionController> ComponentRoadEditTool::createController()
{
    return std::make_unique<ComponentModel::ComponentRoadEditToolController>(this, this, this);
}

ComponentModel::ComponentRoadEditToolController* ComponentRoadEditTool::editController()
{
    return dynamic_cast<ComponentModel::ComponentRoadEditToolController*>(getController());
}

bool ComponentRoadEditTool::onDeleteKey()
{
    onDeleteComponent();
    return true;
}

void ComponentRoadEditTool::onDeleteComponent()
{
    if (ComponentModel::ComponentRoadEditToolController* controller = editController()) {
        const ComponentRoadWaitCursor wait;
        controller->onDeleteSelectedComponent(L"Delete component");
    }
}

void ComponentRoadEditTool::onFlipComponent()
{
    if (ComponentModel::ComponentRoadEditToolController* controller = editController()) {
        const ComponentRoadWaitCursor wait;
        controller->onFlipSelectedComponent(L"Flip component");
    }
}

void ComponentRoadEditTool::onReplaceComponent()
{
    if (ComponentModel::ComponentRoadEditToolController* controller = editController()) {
        const ComponentRoadWaitCursor wait;
        controller->onReplaceSelectedComponent(L"Replace component");
    }
}

} // namespace kvon
