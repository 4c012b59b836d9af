#include "GroupManager.h"

namespace kvon {

namespace GroupUserRole {
const wchar_t* const Publisher = L"Publisher";
const wchar_t* const Author = L"Author";
const wchar_t* const Reader = L"Reader";
} // namespace GroupUserRole

namespace GroupStatus {
const wchar_t* const Pending = L"Pending";
const wchar_t* const Accepted = L"Accepted";
} // namespace GroupStatus

AccessInfo AccountGroupInfo::GetAccessInfo() const
{
    AccessInfo access;
    access.SetAccountId(accountId);
    access.SetGroupId(groupId);
    return access;
}

std::wstring ServiceUtil::FormatAccountGroupName(const std::wstring& accountName, const std::wstring& groupName)
{
    return accountName.empty() ? groupName : groupName + L" (" + accountName + L")";
}

bool GroupManager::listGroups(const AccessInfo& /*access*/, int32_t /*groupId*/, const std::wstring& /*role*/,
                              std::vector<AccountGroupInfo>& groups, bool /*synchronous*/)
{
    groups.clear();
    throw ServiceException(ServiceException::NotAvailable, L"cloud services offline: groups are not available");
}

} // namespace kvon
