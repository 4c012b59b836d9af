#include "ComponentRoadDecorationPlaceTool.h"

#include "ComponentRoadWaitCursor.h"

#include <Oriv_RoadsApp/ComponentModel/ComponentRoadDecorationPlaceToolController.h>

#include <QMouseEvent>

namespace kvon {

ComponentRoadDecorationPlaceTool::ComponentRoadDecorationPlaceTool(QObject* parent) : ComponentRoadPlaceTool(parent) {}

std::unique_ptr<ComponentModel::RoadSubSelectionController> ComponentRoadDecorationPlaceTool::createController()
{
    return std::make_unique<ComponentModel::ComponentRoadDecorationPlaceToolController>(this, this, this);
}

std::wstring ComponentRoadDecorationPlaceTool::catalogBrowserContentStyle()
{
    auto* controller = dynamic_cast<ComponentModel::ComponentRoadDecorationPlaceToolController*>(getController());
    return controller ? controller->catalogBrowserContentStyle() : std::wstring();
}

void ComponentRoadDecorationPlaceTool::setPlacement(double start, double end, double offset)
{
    m_start = start;
    m_end = end;
    m_offset = offset;
}

bool ComponentRoadDecorationPlaceTool::onLeftClick(QMouseEvent*, ComponentModel::HitInfo* hit, bool)
{
    double station = 0.0, offset = 0.0;
    if (!hitLocation(hit, station, offset))
        return false;
    if (!m_start) {
        m_start = station;
        m_offset = offset;
    } else {
        m_end = station;
    }
    return true;
}

// Return inserts the decoration (the place tool's own Return path would
// look for a seam that decorations never have).
bool ComponentRoadDecorationPlaceTool::onEnterKey(QKeyEvent*, ComponentModel::HitInfo*, bool)
{
    onInsertDecoration();
    return false;
}

bool ComponentRoadDecorationPlaceTool::onDoubleClick(QMouseEvent*)
{
    onInsertDecoration();
    return true;
}

void ComponentRoadDecorationPlaceTool::onInsertDecoration()
{
    auto* controller = dynamic_cast<ComponentModel::ComponentRoadDecorationPlaceToolController*>(getController());
    if (!controller || !m_start || !m_end)
        return;
    controller->setPlacement(*m_start, *m_end, m_offset, 1.0);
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
