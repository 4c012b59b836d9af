#pragma once

// A notification about the user's group memberships, which the cloud
// services library delivers through the handler of its notifications.

#include <Framework/ModelData/NotificationInfo.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace kvon {

class UserNotificationInfo : public NotificationInfo {
public:
    // 1 an invitation to a group, 2 added to groups, 3 removed from groups.
    enum UserOperationType : int32_t { Invitation = 1, AddedToGroups = 2, RemovedFromGroups = 3 };

    explicit UserNotificationInfo(int32_t operationType = 0, std::vector<int32_t> groupIds = {})
        : m_userOperationType(operationType), m_groupIds(std::move(groupIds))
    {
    }

    int32_t GetUserOperationType() const { return m_userOperationType; }
    const std::vector<int32_t>& GetGroupIds() const { return m_groupIds; }

private:
    int32_t m_userOperationType;
    std::vector<int32_t> m_groupIds;
};

} // namespace kvon
