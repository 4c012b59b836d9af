#pragma once

// A notification about one cloud model, which the cloud services library
// delivers through the handler of its notifications: the model was added,
// updated or deleted in a group or in a cloud project.

#include <Framework/ModelData/NotificationInfo.h>

#include <cstdint>

namespace kvon {

class ModelNotificationInfo : public NotificationInfo {
public:
    // 1 add, 2 update, 3 delete for group models; 4 and 5 add, 6 update,
    // 7 delete for cloud-project models.
    enum ModelOperationType : int32_t {
        GroupModelAdded = 1,
        GroupModelUpdated = 2,
        GroupModelDeleted = 3,
        ProjectModelAdded = 4,
        ProjectModelAddedToFolder = 5,
        ProjectModelUpdated = 6,
        ProjectModelDeleted = 7,
    };

    explicit ModelNotificationInfo(int32_t operationType = 0, int32_t groupId = -1, int32_t modelId = -1,
                                   uint8_t flags = 0)
        : m_modelOperationType(operationType), m_groupId(groupId), m_modelId(modelId), m_flags(flags)
    {
    }

    int32_t GetModelOperationType() const { return m_modelOperationType; }
    int32_t GetGroupId() const { return m_groupId; }
    int32_t GetModelId() const { return m_modelId; }
    uint8_t GetFlags() const { return m_flags; }

private:
    int32_t m_modelOperationType;
    int32_t m_groupId;
    int32_t m_modelId;
    uint8_t m_flags;
};

} // namespace kvon
