#include "ComponentRoadEditToolContextMenu.h"

#include "ComponentRoadEditTool.h"

#include <Framework/ActionManager.h>
#include <Framework/Common/RoadComponentActionIds.h>
#include <Framework/KvonApplication.h>

#include <Oriv_RoadsApp/ComponentModel/ComponentRoadEditToolController.h>

namespace kvon {

ComponentRoadEditToolContextMenu::ComponentRoadEditToolContextMenu(ComponentRoadEditTool* tool)
    : ComponentRoadContextMenuCommon(tool)
{
    addAction(tr("Replace Component"), tool, &ComponentRoadEditTool::onReplaceComponent);
    KvonApplication* app = KvonApplication::Instance();
    if (QAction* split
        = app ? app->GetActionManager().FindActionByObjectName(RoadComponentActions::SplitComponent) : nullptr) {
        // Its enablement follows the sub-selection of this moment, not the last idle refresh.
        app->GetActionManager().UpdateAction(split);
        addAction(split);
    }
    QAction* flip = addAction(tr("Flip Component"), tool, &ComponentRoadEditTool::onFlipComponent);
    flip->setEnabled(tool->isSelectedComponentFlippable());
    addSeparator();
    const ComponentModel::ComponentRoadEditToolController* controller = tool->editController();
    QAction* in = addAction(tr("Transition In"));
    in->setCheckable(true);
    in->setEnabled(controller && controller->canHaveTransitionIn());
    in->setChecked(controller && controller->isStartTransitionSet());
    connect(in, &QAction::triggered, tool, &ComponentRoadEditTool::onTransitionIn);
    QAction* out = addAction(tr("Transition Out"));
    out->setCheckable(true);
    out->setEnabled(controller && controller->canHaveTransitionOut());
    out->setChecked(controller && controller->isEndTransitionSet());
    connect(out, &QAction::triggered, tool, &ComponentRoadEditTool::onTransitionOut);
    addSeparator();
    addAction(QIcon(QStringLiteral(":/Icons/Common/delete_16.png")), tr("Delete Component"), tool,
              &ComponentRoadEditTool::onDeleteComponent);
    if (ComponentRoadEditTool::enhancedRightClickMenu()) {
        addSeparator();
        addAction(tr("Split Road"), tool, &ComponentRoadEditTool::onSplitRoadAssemblyAtClickPos);
    }
    setFocus();
}

void ComponentRoadEditToolContextMenu::onCancelAction() {}

ComponentRoadEditTool* ComponentRoadEditToolContextMenu::ownerTool() const
{
    return qobject_cast<ComponentRoadEditTool*>(tool());
}

} // namespace kvon
