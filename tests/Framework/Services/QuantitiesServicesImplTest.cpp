#include <Framework/Services/QuantitiesServicesImpl.h>

#include <gtest/gtest.h>

#include <vector>

TEST(QuantitiesServicesImpl, StartsSuspendedAndSignalsOnlyChanges)
{
    kvon::QuantitiesServicesImpl service;
    kvon::ModelCore::IQuantitiesServices& quantities = service;
    EXPECT_TRUE(quantities.isSuspended());

    std::vector<bool> heard;
    bool flagSeenByListener = true;
    auto connection = quantities.suspendedChanged.connect([&](bool suspended) {
        heard.push_back(suspended);
        flagSeenByListener = quantities.isSuspended();
    });
    quantities.setSuspended(true); // the same value: nothing
    quantities.setSuspended(false);
    quantities.setSuspended(false);
    quantities.setSuspended(true);
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    EXPECT_TRUE(flagSeenByListener);
    EXPECT_TRUE(quantities.isSuspended());
    connection.disconnect();
}
