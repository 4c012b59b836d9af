#include "ComponentRoadDecorationSplitToolController.h"

namespace kvon::ComponentModel {

bool ComponentRoadDecorationSplitToolController::onSplitSelectedComponentAtCurrentLocation(const std::wstring& undoText)
{
    const int64_t id = subSelection();
    const double station = currentLocation();
    return commitEdit(undoText, [=](ComponentRoadModel& road, std::wstring& why) {
        return road.splitDecoration(id, station, &why);
    });
}

} // namespace kvon::ComponentModel
