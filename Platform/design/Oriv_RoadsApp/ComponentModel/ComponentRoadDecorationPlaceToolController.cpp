#include "ComponentRoadDecorationPlaceToolController.h"

#include <QString>

namespace kvon::ComponentModel {

bool ComponentRoadDecorationPlaceToolController::onSelectComponentSeam(size_t seam, double station, double offset)
{
    if (!hasRoad() && !initializeFromActiveRoadModel())
        return false;
    for (const ComponentZone& zone : model().zones())
        if (station >= zone.start && station <= zone.end) {
            pickRange(seam, zone.start, zone.end, offset);
            return true;
        }
    return false;
}

bool ComponentRoadDecorationPlaceToolController::onAddDecoration(const std::wstring& undoText, uint64_t& placed)
{
    double start = 0.0, end = 0.0;
    if (!getStartEndGripPoint(start, end))
        return false;
    if (drawStyle().empty()) {
        fail(L"Select a decoration in the content browser first.");
        return false;
    }
    RoadDecoration decoration;
    decoration.style = QString::fromStdWString(drawStyle()).toStdString();
    decoration.start = start;
    decoration.end = end;
    decoration.offset = pickedOffset();
    int64_t id = 0;
    const bool done = commitEdit(undoText, [&](ComponentRoadModel& road, std::wstring& why) {
        return road.placeDecoration(decoration, &id, &why);
    });
    if (done) {
        placed = static_cast<uint64_t>(id);
        releaseSeam();
    }
    return done;
}

bool ComponentRoadDecorationPlaceToolController::onAddComponentBySelectedRange(const std::wstring& undoText,
                                                                               uint64_t& inserted)
{
    return onAddDecoration(undoText, inserted);
}

} // namespace kvon::ComponentModel
