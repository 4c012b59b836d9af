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
        onSetSubSelection(int64_t(0));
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

bool ComponentRoadEditToolController::isSelectedComponentFlippable() const
{
    size_t zone = 0, index = 0;
    return model().findComponent(subSelection(), zone, index);
}

bool ComponentRoadEditToolController::onSplitRoadAssemblyAtClickPos(double station, const std::wstring& undoText)
{
    return commitEdit(undoText, [station](ComponentRoadModel& road, std::wstring& why) {
        return road.splitAssembly(station, &why);
    });
}

} // namespace kvon::ComponentModel
