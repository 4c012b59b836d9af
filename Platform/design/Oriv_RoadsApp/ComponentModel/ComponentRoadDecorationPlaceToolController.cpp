#include "ComponentRoadDecorationPlaceToolController.h"

#include <QString>

namespace kvon::ComponentModel {

void ComponentRoadDecorationPlaceToolController::setPlacement(double start, double end, double offset, double size)
{
    m_start = start;
    m_end = end;
    m_offset = offset;
    m_size = size;
}

bool ComponentRoadDecorationPlaceToolController::onAddDecoration(const std::wstring& undoText, uint64_t& placed)
{
    RoadDecoration decoration;
    decoration.style = QString::fromStdWString(drawStyle()).toStdString();
    decoration.start = m_start;
    decoration.end = m_end;
    decoration.offset = m_offset;
    decoration.size = m_size;
    int64_t id = 0;
    const bool done = commitEdit(undoText, [&](ComponentRoadModel& road, std::wstring& why) {
        return road.placeDecoration(decoration, &id, &why);
    });
    if (done)
        placed = static_cast<uint64_t>(id);
    return done;
}

} // namespace kvon::ComponentModel
