#include "ComponentRoadPlaceTool.h"

#include <Oriv_RoadsApp/ComponentModel/ComponentRoadPlaceToolController.h>

#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QSettings>

namespace kvon {

ComponentRoadPlaceTool::ComponentRoadPlaceTool(QObject* parent) : ComponentRoadSubSelectionTool(false, parent, true)
{
    setHighlight(previewOption(QStringLiteral("ENABLE_ROLLOVER_HIGHLIGHT_IN_PLACE_TOOL"), 0) != 0);
}

quint64 ComponentRoadPlaceTool::previewOption(const QString& name, quint64 defaultValue)
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("ComponentModel"));
    const QString key = QStringLiteral("PreviewOption_") + name;
    if (!settings.contains(key))
        settings.setValue(key, defaultValue);
    bool ok = false;
    const quint64 value = settings.value(key).toULongLong(&ok);
    return ok ? value : defaultValue;
}

std::string ComponentRoadPlaceTool::ContentBrowserTitle() const
{
    return QCoreApplication::translate("kvon::ComponentRoadPlaceTool", "Select Component").toUpper().toStdString();
}

std::string ComponentRoadPlaceTool::ContentBrowserCloseBtnTooltip() const
{
    return QCoreApplication::translate("kvon::ComponentRoadPlaceTool", "Closing the browser does not exit the workflow")
        .toStdString();
}

std::unique_ptr<ComponentModel::RoadSubSelectionController> ComponentRoadPlaceTool::createController()
{
    return std::make_unique<ComponentModel::ComponentRoadPlaceToolController>(this, this, this);
}

ComponentModel::ComponentRoadPlaceToolController* ComponentRoadPlaceTool::placeController()
{
    return dynamic_cast<ComponentModel::ComponentRoadPlaceToolController*>(getController());
}

bool ComponentRoadPlaceTool::OnMouseButtonUp(QMouseEvent* event)
{
    ComponentModel::ComponentRoadPlaceToolController* controller = placeController();
    if (event && event->button() == Qt::RightButton) {
        ShowContextMenu(event);
        return false;
    }
    double station = 0.0, offset = 0.0;
    if (!controller || !event || event->button() != Qt::LeftButton || controller->isSeamSelected()
        || !roadLocationAt(event, station, offset))
        return ComponentRoadSubSelectionTool::OnMouseButtonUp(event);
    if (!controller->hasRoad() && !controller->initializeFromActiveRoadModel())
        return false;
    // Left references come first in an assembly, inner to outer: the seam
    // is the outer edge of the side clicked.
    const Dom section = controller->model().sectionAt(station);
    size_t left = 0;
    for (const Dom& reference : section.array())
        left += reference["side"].asString() == "left" ? 1 : 0;
    return controller->onSelectComponentSeam(offset < 0 ? left : section.size(), station);
}

void ComponentRoadPlaceTool::ShowContextMenu(QMouseEvent* event)
{
    ComponentModel::ComponentRoadPlaceToolController* controller = placeController();
    QMenu menu;
    if (controller && controller->isSeamSelected())
        menu.addAction(QCoreApplication::translate("kvon::ComponentRoadPlaceToolContextMenu", "Finish Insert"), this,
                       &ComponentRoadPlaceTool::onInsertComponent);
    menu.addAction(QCoreApplication::translate("kvon::ComponentRoadPlaceToolContextMenu", "Cancel"), this,
                   &ComponentRoadPlaceTool::onExitTool);
    menu.setFocus();
    menu.exec(event ? event->globalPos() : QCursor::pos());
}

bool ComponentRoadPlaceTool::onEnterKey()
{
    ComponentModel::ComponentRoadPlaceToolController* controller = placeController();
    if (controller && controller->isSeamSelected())
        onInsertComponent();
    return false;
}

bool ComponentRoadPlaceTool::onDoubleClick()
{
    onInsertComponent();
    return true;
}

void ComponentRoadPlaceTool::onAddComponentByClickPos()
{
    ComponentModel::ComponentRoadPlaceToolController* controller = placeController();
    if (!controller)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    uint64_t inserted = 0;
    bool done = false;
    try {
        done = controller->onAddComponentBySelectedRange(L"Add component", inserted);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    if (done)
        finishAction();
}

void ComponentRoadPlaceTool::onInsertComponent()
{
    onAddComponentByClickPos();
}

} // namespace kvon
