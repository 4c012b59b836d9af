#include "UserModels.h"

namespace kvon {

UserModels::UserModels() = default;

UserModels::~UserModels() = default;

std::shared_ptr<ModelData> UserModels::findData(int groupId, int modelId) const
{
    if (groupId == -1 || modelId == -1)
        return nullptr;
    for (const std::shared_ptr<ModelData>& record : data())
        if (record && record->groupId == groupId && record->modelId == modelId)
            return record;
    return nullptr;
}

} // namespace kvon
