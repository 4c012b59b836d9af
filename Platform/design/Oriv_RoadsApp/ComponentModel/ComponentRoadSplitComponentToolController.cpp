#include "ComponentRoadSplitComponentToolController.h"

namespace kvon::ComponentModel {

bool ComponentRoadSplitComponentToolController::onSplitSelectedComponentAtCurrentLocation(const std::wstring& undoText)
{
    const int64_t id = subSelection();
    const double station = m_station;
    return commitEdit(undoText, [=](ComponentRoadModel& road, std::wstring& why) {
        return road.splitComponent(id, station, &why);
    });
}

} // namespace kvon::ComponentModel
