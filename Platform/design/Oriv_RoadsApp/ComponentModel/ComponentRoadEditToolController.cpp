#include "ComponentRoadEditToolController.h"

#include <QString>

namespace kvon::ComponentModel {

bool ComponentRoadEditToolController::onDeleteSelectedComponent(const std::wstring& undoText)
{
    const int64_t id = subSelection();
    const bool done = commitEdit(undoText, [id](ComponentRoadModel& road, std::wstring& why) {
        return road.deleteComponent(id, &why);
    });
    if (done)
        onSetSubSelection(0);
    return done;
}

bool ComponentRoadEditToolController::onFlipSelectedComponent(const std::wstring& undoText)
{
    const int64_t id = subSelection();
    return commitEdit(undoText, [id](ComponentRoadModel& road, std::wstring& why) {
        return road.flipComponent(id, &why);
    });
}

bool ComponentRoadEditToolController::onReplaceSelectedComponent(const std::wstring& undoText)
{
    const int64_t id = subSelection();
    const std::string definition = QString::fromStdWString(drawStyle()).toStdString();
    return commitEdit(undoText, [&](ComponentRoadModel& road, std::wstring& why) {
        return road.replaceComponent(id, definition, &why);
    });
}

} // namespace kvon::ComponentModel
