/*
 * Checks that class and feature pairs sort by class first, count as valid from feature 0 up and
 * survive the trip through Dom unchanged.
 */
#include <Oriv_Platform/ClassFeatureID.h>

#include <gtest/gtest.h>

#include <set>

using kvon::ClassFeatureID;

TEST(ClassFeatureID, OrderValidityAndDom)
{
    EXPECT_FALSE(ClassFeatureID().isValid());
    EXPECT_FALSE(ClassFeatureID(3, -1).isValid());
    EXPECT_TRUE(ClassFeatureID(3, 0).isValid());
    const std::set<ClassFeatureID> ids = {{2, 9}, {1, 5}, {2, 1}};
    EXPECT_EQ(*ids.begin(), ClassFeatureID(1, 5));
    EXPECT_EQ(*ids.lower_bound(ClassFeatureID(2, 0)), ClassFeatureID(2, 1));

    // 2^53 + 1, the first whole number a double cannot hold: going through one would give
    // 9007199254740992.
    const ClassFeatureID big(7, 9007199254740993LL);
    EXPECT_EQ(ClassFeatureID::fromDom(big.toDom()), big);
    EXPECT_EQ(big.toDom().ToJson(), R"({"classId":7,"featureId":9007199254740993})");
    kvon::Dom bad = kvon::Dom::Object();
    bad["classId"] = 40000; // not a 16-bit class
    bad["featureId"] = 1;
    EXPECT_FALSE(ClassFeatureID::fromDom(bad).isValid());
    EXPECT_FALSE(ClassFeatureID::fromDom(kvon::Dom("x")).isValid());
}
