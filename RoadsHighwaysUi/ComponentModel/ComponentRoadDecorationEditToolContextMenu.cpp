#include "ComponentRoadDecorationEditToolContextMenu.h"

#include "ComponentRoadDecorationEditTool.h"

#include <Framework/ActionManager.h>
#include <Framework/KvonApplication.h>

namespace kvon {

ComponentRoadDecorationEditToolContextMenu::ComponentRoadDecorationEditToolContextMenu(
    ComponentRoadDecorationEditTool* tool)
    : ComponentRoadContextMenuCommon(tool)
{
    KvonApplication* app = KvonApplication::Instance();
    if (QAction* split = app ? app->GetActionManager().FindActionByObjectName(
                                   QStringLiteral("RoadComponentModel_SplitRoadDecorations_Action_ID"))
                             : nullptr) {
        // Its enablement follows the sub-selection of this moment.
        app->GetActionManager().UpdateAction(split);
        addAction(split);
    }
    addAction(QIcon(QStringLiteral(":/Icons/Common/delete_16.png")), tr("Delete Decoration"), tool,
              &ComponentRoadDecorationEditTool::onDeleteDecoration);
    setFocus();
}

void ComponentRoadDecorationEditToolContextMenu::onCancelAction() {}

ComponentRoadDecorationEditTool* ComponentRoadDecorationEditToolContextMenu::ownerTool() const
{
    return qobject_cast<ComponentRoadDecorationEditTool*>(tool());
}

} // namespace kvon
