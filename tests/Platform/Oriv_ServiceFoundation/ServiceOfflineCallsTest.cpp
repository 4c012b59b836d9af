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
    for (bool check : {false, true}) {
        EXPECT_FALSE(network->canConnectToInternet(check));
        EXPECT_FALSE(network->canConnectToUlvarService(check));
    }

    kvon::OpListNotifications listing;
    listing.Initialize(kvon::Service::Instance()->accessInfo(), true);
    EXPECT_FALSE(listing.Execute());
    EXPECT_TRUE(listing.result().empty());

    std::vector<kvon::AccountGroupInfo> groups(1);
    EXPECT_THROW(kvon::Service::Instance()->groupManager().listGroups(kvon::Service::Instance()->accessInfo(), 0,
                                                                      kvon::GroupUserRole::Reader, groups, true),
                 kvon::ServiceException);
    EXPECT_TRUE(groups.empty());
    EXPECT_EQ(kvon::AccountGroupInfo().status, kvon::GroupStatus::Pending);
}
