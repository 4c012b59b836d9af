#include <Oriv_ServiceFoundation/ServiceFoundation.h>

#include <gtest/gtest.h>

TEST(ServiceFoundationTest, OfflineFoundationHasNobodySignedIn)
{
    kvon::ServiceFoundation* foundation = kvon::ServiceFoundation::Instance(true);
    ASSERT_NE(foundation, nullptr);
    EXPECT_EQ(kvon::ServiceFoundation::Instance(false), foundation);
    EXPECT_FALSE(foundation->IsLoginValid());
    EXPECT_TRUE(foundation->GetQuasilId().empty());
}
