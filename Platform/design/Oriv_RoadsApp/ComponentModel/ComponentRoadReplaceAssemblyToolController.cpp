#include "ComponentRoadReplaceAssemblyToolController.h"

#include <Oriv_Json/Dom.h>

namespace kvon::ComponentModel {

void ComponentRoadReplaceAssemblyToolController::onFreeMousePosition(double station, double)
{
    m_hovering = true;
    m_hover = station;
    // The assembly spans the road: the preview runs along its centre.
    ComponentRoadPlaceToolController::onFreeMousePosition(station, 0.0);
}

bool ComponentRoadReplaceAssemblyToolController::onSelectRange()
{
    if (!m_hovering || (!hasRoad() && !initializeFromActiveRoadModel()))
        return false;
    for (const ComponentZone& zone : model().zones())
        if (m_hover >= zone.start && m_hover <= zone.end) {
            selectRange(zone.start, zone.end);
            return true;
        }
    return false;
}

bool ComponentRoadReplaceAssemblyToolController::onReplaceAssemblyAtStationRange(const std::wstring& undoText)
{
    double start = 0.0, end = 0.0;
    if (!getStartEndGripPoint(start, end)) {
        fail(L"Click the road to choose where its assembly is replaced.");
        return false;
    }
    Dom assembly;
    if (!assemblyOf(drawStyle(), assembly))
        return false;
    return commitEdit(undoText, [&](ComponentRoadModel& road, std::wstring& why) {
        return road.replaceAssembly(start, end, assembly, &why);
    });
}

} // namespace kvon::ComponentModel
