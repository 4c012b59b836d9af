#include "ComponentRoadReplaceAssemblyToolController.h"

#include <Oriv_Json/Dom.h>

#include <algorithm>

namespace kvon::ComponentModel {

void ComponentRoadReplaceAssemblyToolController::setRange(double start, double end)
{
    m_start = std::min(start, end);
    m_end = std::max(start, end);
}

bool ComponentRoadReplaceAssemblyToolController::onReplaceAssembly(const std::wstring& undoText)
{
    Dom assembly;
    if (!assemblyOf(drawStyle(), assembly))
        return false;
    return commitEdit(undoText, [&](ComponentRoadModel& road, std::wstring& why) {
        return road.replaceAssembly(m_start, m_end, assembly, &why);
    });
}

} // namespace kvon::ComponentModel
