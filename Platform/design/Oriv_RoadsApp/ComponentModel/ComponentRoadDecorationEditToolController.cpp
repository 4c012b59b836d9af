#include "ComponentRoadDecorationEditToolController.h"

#include <algorithm>
#include <cmath>

namespace kvon::ComponentModel {

bool ComponentRoadDecorationEditToolController::onDeleteSelectedDecoration(const std::wstring& undoText)
{
    const int64_t id = subSelection();
    const bool done = commitEdit(undoText, [id](ComponentRoadModel& road, std::wstring& why) {
        return road.deleteDecoration(id, &why);
    });
    if (done)
        onSetSubSelection(int64_t(0));
    return done;
}

bool ComponentRoadDecorationEditToolController::hasSubSelectedComponent() const
{
    return subSelection() != 0 && current().findDecoration(subSelection()) != nullptr;
}

bool ComponentRoadDecorationEditToolController::range(double& start, double& end, double& in, double& out) const
{
    const RoadDecoration* decoration = current().findDecoration(subSelection());
    if (!decoration)
        return false;
    start = decoration->start;
    end = decoration->end;
    in = out = 0.0;
    return true;
}

bool ComponentRoadDecorationEditToolController::getCorrectedStation(int gizmoId, double& station) const
{
    double start = 0.0, end = 0.0, in = 0.0, out = 0.0;
    if (!range(start, end, in, out) || !std::isfinite(station))
        return false;
    double lower = current().roadStart(), upper = current().roadEnd();
    if (gizmoId == StartStation)
        upper = end - ComponentRoadModel::MinimumLength;
    else if (gizmoId == EndStation)
        lower = start + ComponentRoadModel::MinimumLength;
    else
        return false;
    const double wanted = station;
    station = std::clamp(wanted, lower, std::max(lower, upper));
    return station == wanted;
}

bool ComponentRoadDecorationEditToolController::lockCorrectedLocation(int gizmoId, double station)
{
    double start = 0.0, end = 0.0, in = 0.0, out = 0.0;
    if (!range(start, end, in, out) || (gizmoId != StartStation && gizmoId != EndStation))
        return false;
    getCorrectedStation(gizmoId, station);
    // A grip let go where it was picked up changes nothing.
    if (std::abs(station - (gizmoId == StartStation ? start : end)) < 1e-9)
        return false;
    const int64_t id = subSelection();
    const double newStart = gizmoId == StartStation ? station : start;
    const double newEnd = gizmoId == EndStation ? station : end;
    return applyPending([&](ComponentRoadModel& road, std::wstring& why) {
        return road.setDecorationRange(id, newStart, newEnd, &why);
    });
}

} // namespace kvon::ComponentModel
