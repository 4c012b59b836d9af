/*
 * Reuses the place tool's grips and gizmo handling but swaps in its own controller and routes
 * clicks, Return, double click and menu to a replace instead of an insert. A click has the
 * controller select a range; the other inputs lead to onReplaceAssembly, which ends the tool only
 * on success.
 */
#include "ComponentRoadReplaceAssemblyTool.h"

#include <Oriv_RoadsApp/ComponentModel/ComponentRoadReplaceAssemblyToolController.h>

#include <QCoreApplication>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>

namespace kvon {

using ComponentModel::ComponentRoadReplaceAssemblyToolController;

ComponentRoadReplaceAssemblyTool::ComponentRoadReplaceAssemblyTool(QObject* parent) : ComponentRoadPlaceTool(parent)
{
    // Runs after the place tool's constructor, so it overrides the highlight setting read from the
    // option there.
    setHighlight(false);
}

std::unique_ptr<ComponentModel::RoadSubSelectionController> ComponentRoadReplaceAssemblyTool::createController()
{
    return std::make_unique<ComponentRoadReplaceAssemblyToolController>(this, this, this);
}

ComponentRoadReplaceAssemblyToolController* ComponentRoadReplaceAssemblyTool::replaceController()
{
    return dynamic_cast<ComponentRoadReplaceAssemblyToolController*>(getController());
}

bool ComponentRoadReplaceAssemblyTool::isRangeSelected()
{
    ComponentRoadReplaceAssemblyToolController* controller = replaceController();
    return controller && controller->isRangeSelected();
}

bool ComponentRoadReplaceAssemblyTool::onLeftClick(QMouseEvent*, ComponentModel::HitInfo*, bool)
{
    // The controller selects where the pointer last rested.
    ComponentRoadReplaceAssemblyToolController* controller = replaceController();
    // The event and hit are unused; false means no controller or no range selected.
    return controller && controller->onSelectRange();
}

bool ComponentRoadReplaceAssemblyTool::onRightClick(QMouseEvent* event, ComponentModel::HitInfo*, bool)
{
    ShowContextMenu(event);
    return false;
}

void ComponentRoadReplaceAssemblyTool::ShowContextMenu(QMouseEvent* event)
{
    const char* context = "kvon::ComponentRoadReplaceAssemblyContextMenu";
    QMenu menu;
    if (isRangeSelected())
        menu.addAction(QCoreApplication::translate(context, "Finish Replace"), this,
                       &ComponentRoadReplaceAssemblyTool::onReplaceAssembly);
    menu.addAction(QCoreApplication::translate(context, "Cancel"), this, &ComponentRoadReplaceAssemblyTool::onExitTool);
    menu.setFocus();
    menu.exec(event ? event->globalPos() : QCursor::pos());
}

bool ComponentRoadReplaceAssemblyTool::onEnterKey(QKeyEvent*, ComponentModel::HitInfo*, bool)
{
    if (isRangeSelected())
        onReplaceAssembly();
    // False is returned even after a replace, so the result does not tell whether one ran.
    return false;
}

bool ComponentRoadReplaceAssemblyTool::onDoubleClick(QMouseEvent*)
{
    onReplaceAssembly();
    return true;
}

void ComponentRoadReplaceAssemblyTool::onReplaceAssembly()
{
    // No range test here: a double click can arrive without one, and then the controller's result
    // decides whether the tool finishes.
    ComponentRoadReplaceAssemblyToolController* controller = replaceController();
    if (controller && controller->onReplaceAssemblyAtStationRange(L"Replace assembly"))
        finishAction();
}

} // namespace kvon
