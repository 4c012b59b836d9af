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

bool ComponentRoadDecorationSplitToolController::splitRange(double& start, double& end, double& lower,
                                                            double& upper) const
{
    const RoadDecoration* decoration = model().findDecoration(subSelection());
    if (!decoration)
        return false;
    start = decoration->start;
    end = decoration->end;
    lower = start + ComponentRoadModel::MinimumLength;
    upper = end - ComponentRoadModel::MinimumLength;
    return upper >= lower;
}

} // namespace kvon::ComponentModel
