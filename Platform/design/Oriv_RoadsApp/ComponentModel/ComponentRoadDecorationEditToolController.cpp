#include "ComponentRoadDecorationEditToolController.h"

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

} // namespace kvon::ComponentModel
