#include "ComponentRoadDecorationPlaceTool.h"

#include "ComponentRoadWaitCursor.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonMainWindow.h>

#include <Oriv_RoadsApp/ComponentModel/ComponentRoadDecorationPlaceToolController.h>
#include <UIPlatform/API/UITooltipManager.h>

#include <QCoreApplication>

namespace kvon {

using ComponentModel::ComponentRoadDecorationPlaceToolController;
using uiplatform::service::UITooltipManager;

ComponentRoadDecorationPlaceTool::ComponentRoadDecorationPlaceTool(QObject* parent) : ComponentRoadPlaceTool(parent) {}

std::unique_ptr<ComponentModel::RoadSubSelectionController> ComponentRoadDecorationPlaceTool::createController()
{
    return std::make_unique<ComponentRoadDecorationPlaceToolController>(this, this, this);
}

std::string ComponentRoadDecorationPlaceTool::ContentBrowserTitle() const
{
    return QCoreApplication::translate("kvon::ComponentRoadDecorationPlaceTool", "Select Decoration")
        .toUpper()
        .toStdString();
}

std::wstring ComponentRoadDecorationPlaceTool::catalogBrowserContentStyle()
{
    auto* controller = dynamic_cast<ComponentRoadDecorationPlaceToolController*>(getController());
    return controller ? controller->catalogBrowserContentStyle() : std::wstring();
}

void ComponentRoadDecorationPlaceTool::becameActive()
{
    KvonApplication* app = KvonApplication::Instance();
    if (KvonMainWindow* window = app ? app->MainWindow() : nullptr)
        UITooltipManager::ShowPersistentTip(
            window->pos(), window->rect(),
            QCoreApplication::translate("kvon::ComponentRoadDecorationPlaceTool",
                                        "Click to select a decoration. Hover over the road to select a track and "
                                        "click to place the decoration.")
                .toStdWString(),
            300, 300, MessageBarType::eType(0));
    ComponentRoadPlaceTool::becameActive();
}

void ComponentRoadDecorationPlaceTool::detachView()
{
    UITooltipManager::HideCurrentTip();
    ComponentRoadPlaceTool::detachView();
}

bool ComponentRoadDecorationPlaceTool::onLeftClick(QMouseEvent*, ComponentModel::HitInfo* hit, bool)
{
    auto* controller = dynamic_cast<ComponentRoadDecorationPlaceToolController*>(getController());
    double station = 0.0, offset = 0.0;
    if (!controller || controller->isSeamSelected() || !hitLocation(hit, station, offset))
        return false;
    if (!controller->onSelectComponentSeam(controller->seamAt(station, offset), station, offset))
        return false;
    onInsertDecoration();
    return true;
}

bool ComponentRoadDecorationPlaceTool::onDoubleClick(QMouseEvent*)
{
    onInsertDecoration();
    return true;
}

void ComponentRoadDecorationPlaceTool::onInsertDecoration()
{
    auto* controller = dynamic_cast<ComponentRoadDecorationPlaceToolController*>(getController());
    if (!controller)
        return;
    uint64_t placed = 0;
    bool done = false;
    {
        const ComponentRoadWaitCursor wait;
        done = controller->onAddDecoration(L"Add Decoration", placed);
    }
    if (done)
        finishAction();
}

} // namespace kvon
