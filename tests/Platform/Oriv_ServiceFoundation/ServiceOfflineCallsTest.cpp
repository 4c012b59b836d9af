// What the message centre asks of the cloud service answers plainly offline:
// nothing reachable, no notification listed, no group listed.

#include <Oriv_ServiceFoundation/GroupManager.h>
#include <Oriv_ServiceFoundation/NetworkHandler.h>
#include <Oriv_ServiceFoundation/ServiceFoundation.h>
#include <Oriv_ServiceFoundation/ServiceNotifications.h>

#include <gtest/gtest.h>

TEST(ServiceOfflineCalls, NothingIsReachableListedOrFaked)
{
    kvon::NetworkHandler* network = kvon::ServiceFoundation::Instance(true)->GetNetworkHandler();
    ASSERT_NE(network, nullptr);
    // The answer must be no with the flag either way, so a caller can't get a different result by
    // asking for the other kind of check.
    for (bool check : {false, true}) {
        EXPECT_FALSE(network->canConnectToInternet(check));
        EXPECT_FALSE(network->canConnectToUlvarService(check));
    }

    kvon::OpListNotifications listing;
    listing.Initialize(kvon::Service::Instance()->accessInfo(), true);
    EXPECT_FALSE(listing.Execute());
    EXPECT_TRUE(listing.result().empty());

    // The list starts with one entry, so finding it empty afterwards proves that listGroups clears
    // it even though the call ends in an exception.
    std::vector<kvon::AccountGroupInfo> groups(1);
    EXPECT_THROW(kvon::Service::Instance()->groupManager().listGroups(kvon::Service::Instance()->accessInfo(), 0,
                                                                      kvon::GroupUserRole::Reader, groups, true),
                 kvon::ServiceException);
    EXPECT_TRUE(groups.empty());
    EXPECT_EQ(kvon::AccountGroupInfo().status, kvon::GroupStatus::Pending);
}

// What the new-model dialog asks: no project access or folder permission,
// no cloud model created (the record untouched) and no local copy of one,
// with the records and group names it builds on its own side.
TEST(ServiceOfflineCalls, CloudModelCreationIsRefusedPlainly)
{
    EXPECT_FALSE(kvon::FendraAccess::IsTrue());
    EXPECT_FALSE(kvon::FendraDataManager::CheckFolderPermission(L"p", L"f", kvon::FendraPermissionCreate));
    // A default access record names no group; the one built from a filled group below is valid and
    // carries its id and account.
    EXPECT_FALSE(kvon::AccessInfo().IsGroupValid());

    kvon::AccountGroupInfo group;
    group.groupId = 7;
    group.accountId = L"acc";
    group.accountName = L"Harbour Works";
    group.groupName = L"Design";
    const kvon::AccessInfo access = group.GetAccessInfo();
    EXPECT_TRUE(access.IsGroupValid());
    EXPECT_EQ(access.groupId, 7);
    EXPECT_EQ(access.accountId, L"acc");
    // The group name comes first and the account follows in brackets; with an empty account the
    // brackets are left out too.
    EXPECT_EQ(kvon::ServiceUtil::FormatAccountGroupName(group.accountName, group.groupName), L"Design (Harbour Works)");
    EXPECT_EQ(kvon::ServiceUtil::FormatAccountGroupName(L"", L"Design"), L"Design");

    kvon::ModelInfo record;
    record.SetGroupId(access.groupId);
    record.SetModelName(L"Quay");
    record.SetModelDescription(L"North quay");
    kvon::FendraInfo where;
    where.hubId = L"h";
    where.projectId = L"p";
    // Hub and project alone are no location: the folder id completes it.
    EXPECT_FALSE(where.hasLocation());
    where.folderId = L"f";
    EXPECT_TRUE(where.hasLocation());
    record.SetFendraInfo(where);
    // A try block rather than EXPECT_THROW, because the error code and message are examined as
    // well. ADD_FAILURE is reached only when CreateModel returns normally.
    try {
        kvon::Service::Instance()->modelManager().CreateModel(access, record);
        ADD_FAILURE() << "a cloud model was created offline";
    } catch (const kvon::ServiceException& error) {
        EXPECT_EQ(error.errorCode(), kvon::ServiceException::NotAvailable);
        EXPECT_FALSE(error.message().empty());
    }
    // The refused call gave the record no model id, and the name and folder set above are still
    // there, so the caller can go on using the same record.
    EXPECT_EQ(record.modelId, -1);
    EXPECT_EQ(record.name, L"Quay");
    EXPECT_EQ(record.fendra.folderId, L"f");
    // A model id without a local copy gives an empty path, not an error.
    EXPECT_TRUE(kvon::Service::Instance()->modelManager().GetLocalModelFolder(12).empty());
    EXPECT_STREQ(kvon::ServiceFoundationRegistryKey::AllowLocalModels, "AllowLocalModels");
}
