#pragma once

// The user's groups on the cloud service. Offline there are none to list:
// the listing throws a ServiceException saying so.

#include <Oriv_ServiceFoundation/Service.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kvon {

namespace GroupUserRole {
extern const wchar_t* const Publisher;
extern const wchar_t* const Author;
extern const wchar_t* const Reader;
} // namespace GroupUserRole

namespace GroupStatus {
extern const wchar_t* const Pending;
extern const wchar_t* const Accepted;
} // namespace GroupStatus

struct AccountGroupInfo {
    int32_t groupId = -1;
    std::wstring role;
    std::wstring status = GroupStatus::Pending;
    bool isAdmin = false;
    bool landweave = false;

    void SetGroupStatus(const std::wstring& value) { status = value; }
};

class GroupManager {
public:
    // The user's groups of `role` (all roles when empty). Offline: throws
    // ServiceException, leaving `groups` empty.
    bool listGroups(const AccessInfo& access, int32_t groupId, const std::wstring& role,
                    std::vector<AccountGroupInfo>& groups, bool synchronous);
};

} // namespace kvon
