#include "ComponentRoadDecorationEditTool.h"

#include "ComponentRoadWaitCursor.h"

#include <Oriv_RoadsApp/ComponentModel/ComponentRoadDecorationEditToolController.h>

namespace kvon {

ComponentRoadDecorationEditTool::ComponentRoadDecorationEditTool(QObject* parent)
    : ComponentRoadSubSelectionTool(true, parent, true)
{
}

std::unique_ptr<ComponentModel::RoadSubSelectionController> ComponentRoadDecorationEditTool::createController()
{
    return std::make_unique<ComponentModel::ComponentRoadDecorationEditToolController>(this, this, this);
}

bool ComponentRoadDecorationEditTool::onLeftClick(QMouseEvent* event, ComponentModel::HitInfo* hit, bool roadHit)
{
    return followClickedPart(roadHit && onSelectSubSelection(event, hit, roadHit), hit);
}

bool ComponentRoadDecorationEditTool::onDeleteKey()
{
    onDeleteDecoration();
    return true;
}

void ComponentRoadDecorationEditTool::onDeleteDecoration()
{
    if (auto* controller = dynamic_cast<ComponentModel::ComponentRoadDecorationEditToolController*>(getController())) {
        const ComponentRoadWaitCursor wait;
        if (controller->onDeleteSelectedDecoration(L"Delete decoration"))
            reportUsage(L"Pravo.ComponentRoadDecorationEditToolUsed",
                        L"Pravo.ComponentRoadDecorationEdit_DeleteDecoration");
    }
}

} // namespace kvon
