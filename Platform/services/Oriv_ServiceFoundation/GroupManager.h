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
    std::wstring accountId;
    std::wstring accountName;
    std::wstring groupName;
    std::wstring role;
    std::wstring status = GroupStatus::Pending;
    bool isAdmin = false;
    bool landweave = false;

    void SetGroupStatus(const std::wstring& value) { status = value; }
    // The access for requests in this group.
    AccessInfo GetAccessInfo() const;
};

namespace ServiceUtil {
// A group's display name: "<group> (<account>)", the group alone when the
// account has no name.
std::wstring FormatAccountGroupName(const std::wstring& accountName, const std::wstring& groupName);
} // namespace ServiceUtil

class GroupManager {
public:
    // The user's groups of `role` (all roles when empty). Offline: throws
    // ServiceException, leaving `groups` empty.
    bool listGroups(const AccessInfo& access, int32_t groupId, const std::wstring& role,
                    std::vector<AccountGroupInfo>& groups, bool synchronous);
};

} // namespace kvon
