#include "ComponentRoadEditTool.h"

#include "ComponentRoadWaitCursor.h"

#include "ComponentRoadEditToolContextMenu.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>

#include <Oriv_MarrowUI/MarrowUIWrapper.h>
#include <Oriv_RoadsApp/ComponentModel/ComponentRoadEditToolController.h>

#include <QMouseEvent>
#include <QSettings>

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
        if (controller->onDeleteSelectedComponent(L"Delete component"))
            reportUsage(L"Pravo.ComponentRoadEditToolUsed", L"Pravo.ComponentRoadEdit_DeleteComponent");
    }
}

void ComponentRoadEditTool::onFlipComponent()
{
    if (ComponentModel::ComponentRoadEditToolController* controller = editController()) {
        const ComponentRoadWaitCursor wait;
        if (controller->onFlipSelectedComponent(L"Flip component"))
            reportUsage(L"Pravo.ComponentRoadEditToolUsed", L"Pravo.ComponentRoadEdit_FlipComponent");
    }
}

bool ComponentRoadEditTool::onLeftClick(QMouseEvent* event, ComponentModel::HitInfo* hit, bool roadHit)
{
    double station = 0.0, offset = 0.0;
    if (hitLocation(hit, station, offset))
        m_clickedStation = station;
    return ComponentRoadSubSelectionTool::onLeftClick(event, hit, roadHit);
}

bool ComponentRoadEditTool::onRightClick(QMouseEvent* event, ComponentModel::HitInfo* hit, bool)
{
    double station = 0.0, offset = 0.0;
    if (hitLocation(hit, station, offset))
        m_clickedStation = station;
    ShowContextMenu(event);
    return false;
}

void ComponentRoadEditTool::ShowContextMenu(QMouseEvent* event)
{
    ComponentRoadEditToolContextMenu menu(this);
    menu.exec(event ? event->globalPos() : QCursor::pos());
}

bool ComponentRoadEditTool::enhancedRightClickMenu()
{
    KvonApplication* app = KvonApplication::Instance();
    QSettings* settings = app ? app->UserSettings() : nullptr;
    if (!settings)
        return false;
    const QString key = QStringLiteral("ComponentModel/Enhanced_ComponentRoadsRightClickMenu");
    if (!settings->contains(key)) {
        settings->setValue(key, false);
        return false;
    }
    return settings->value(key).toBool();
}

bool ComponentRoadEditTool::isSelectedComponentFlippable()
{
    ComponentModel::ComponentRoadEditToolController* controller = editController();
    return controller && controller->isSelectedComponentFlippable();
}

bool ComponentRoadEditTool::chooseReplacementStyle()
{
    ComponentModel::ComponentRoadEditToolController* controller = editController();
    KvonDocument* doc = activeDocument();
    if (!controller || !doc)
        return false;
    const QString chosen = doc->GetStylesWrapper().chooseStyle(
        StyleType(20), QString::fromStdWString(controller->drawStyle()), nullptr);
    if (chosen.isEmpty())
        return false;
    controller->setDrawStyle(chosen.toStdWString());
    return true;
}

void ComponentRoadEditTool::onSplitRoadAssemblyAtClickPos()
{
    ComponentModel::ComponentRoadEditToolController* controller = editController();
    if (!controller || !m_clickedStation)
        return;
    const ComponentRoadWaitCursor wait;
    if (controller->onSplitRoadAssemblyAtClickPos(*m_clickedStation, L"Split assembly"))
        reportUsage(L"Pravo.ComponentRoadEditToolUsed", L"Pravo.ComponentRoadEdit_SplitZoneAssemblyAtClickPos");
}

void ComponentRoadEditTool::onReplaceComponent()
{
    if (!chooseReplacementStyle())
        return;
    if (ComponentModel::ComponentRoadEditToolController* controller = editController()) {
        const ComponentRoadWaitCursor wait;
        controller->onReplaceSelectedComponent(L"Replace component");
    }
}

} // namespace kvon
