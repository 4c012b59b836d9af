#include <BridgeStructure/view_models/BridgeValueRules.h>

#include <Oriv_Platform/Units/UnitsManager.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Each file keeps its names to itself: the suite is built in unity batches.
namespace valuerulestest {

using namespace kvon;
using namespace kvon::BridgeViewModels;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Case {
    double value;
    bool accepted;
};

} // namespace

class ValueRules : public ::testing::Test {
protected:
    void SetUp() override { UnitsManager::setUnitCulture(UC_Metric); }
    void TearDown() override { UnitsManager::setUnitCulture(UC_Metric); }
};

TEST_F(ValueRules, DiaphragmWidthIsZeroOrATenthToFiveMetresNeverCoerced)
{
    const Case cases[] = {{0.0, true},   {0.1, true},  {2.5, true},       {5.0, true}, {0.05, false},
                          {5.01, false}, {-1.0, false}, {-0.0, true},     {kNaN, false},
                          {std::numeric_limits<double>::infinity(), false}};
    for (const Case& c : cases) {
        const BridgeValueCheck check = checkDiaphragmWidth(c.value);
        EXPECT_EQ(check.accepted, c.accepted) << c.value;
        EXPECT_EQ(check.message.empty(), c.accepted) << c.value;
    }
    EXPECT_EQ(checkDiaphragmWidth(0.05).message, "Enter 0 or a width from 0.1 m to 5 m");
}

TEST_F(ValueRules, PierOffsetKeepsFourMetresFromAbutmentsAndTwoFromOtherPiers)
{
    struct PierCase {
        std::vector<double> others;
        double offset;
        bool accepted;
    };
    // Bridge length 100, abutments 5 from the start and 6 from the end.
    const PierCase cases[] = {
        {{}, 9.0, true},          {{}, 90.0, true},         {{}, 8.9, false},        {{}, 90.1, false},
        {{}, 0.0, false},         {{}, 100.0, false},       {{}, kNaN, false},       {{30, 70}, 40.0, true},
        {{30, 70}, 72.0, true},   {{30, 70}, 9.0, true},    {{30, 70}, 31.9, false}, {{30, 70}, 68.5, false},
        {{30, 70}, 8.99, false},  {{30, 70}, 90.0, true},   {{30, 70}, 32.0, true},  {{30, 70}, 68.0, true},
        // The first pier moved: the first interval ends 2 before the next.
        {{50, 70}, 48.0, true},   {{50, 70}, 48.1, false},
        // Listed out of station order, the gaps are still those between neighbours.
        {{70, 30, 50}, 40.0, true}, {{70, 30, 50}, 51.0, false},
    };
    for (const PierCase& c : cases) {
        const BridgeValueCheck check = checkPierOffset(c.offset, 100.0, 5.0, 6.0, c.others);
        EXPECT_EQ(check.accepted, c.accepted) << c.offset << " with " << c.others.size() << " other piers";
    }
    EXPECT_EQ(checkPierOffset(69.0, 100.0, 5.0, 6.0, {70.0}).message,
              "A pier must stay 4 m from the abutments and 2 m from other piers");
}

TEST_F(ValueRules, MessagesShowLimitsInTheDisplayUnit)
{
    ASSERT_TRUE(UnitsManager::setUnitCulture(UC_Imperial));
    const std::string message = checkDiaphragmWidth(6.0).message;
    EXPECT_EQ(message.find(" m "), std::string::npos) << message;
    EXPECT_NE(message.find(displayLength(5.0)), std::string::npos) << message;
    EXPECT_EQ(displayLength(5.0).rfind("16.4", 0), 0u) << displayLength(5.0);
    EXPECT_NE(displayLength(5.0).find("ft"), std::string::npos);
}

TEST_F(ValueRules, NumericRangesOfMaterialsAndGroups)
{
    struct RangeCase {
        BridgeValueCheck (*rule)(double);
        double value;
        bool accepted;
    };
    const RangeCase cases[] = {
        {checkNonNegative, 0.0, true},          {checkNonNegative, 0.1, true},
        {checkNonNegative, -0.01, false},       {checkNonNegative, kNaN, false},
        {checkInitialPrestress, 100.0, true},   {checkInitialPrestress, 100.5, false},
        {checkInitialPrestress, 0.0, true},     {checkInitialPrestress, -0.01, false},
        {checkPrestressFactor, 1.0, true},      {checkPrestressFactor, 1.01, false},
        {checkPrestressFactor, -0.01, false},   {checkPrestressFactor, kNaN, false},
        {checkNumberGirders, 1.0, true},        {checkNumberGirders, 100.0, true},
        {checkNumberGirders, 0.0, false},       {checkNumberGirders, 101.0, false},
        {checkNumberGirders, 2.5, false},       {checkNumberGirders, kNaN, false},
    };
    for (const RangeCase& c : cases)
        EXPECT_EQ(c.rule(c.value).accepted, c.accepted) << c.value;

    EXPECT_FALSE(checkConcreteStrength(-1.0, kNaN));
    EXPECT_TRUE(checkConcreteStrength(0.0, kNaN));
    EXPECT_TRUE(checkConcreteStrength(40.0, 40.0));
    EXPECT_FALSE(checkConcreteStrength(30.0, 40.0));
    EXPECT_EQ(checkNonNegative(-1.0).message, "Enter a value of 0 or more");
}

TEST_F(ValueRules, SliceOffsetStaysInsideItsPartAndAwayFromTwoNeighbours)
{
    // A girder of 50 m: one percent is 0.5 m.
    const Case alone[] = {{0.0, false}, {100.0, false}, {0.5, true}, {99.5, true}, {kNaN, false}, {-3.0, false}};
    for (const Case& c : alone)
        EXPECT_EQ(checkSliceOffset(50.0, c.value, {}).accepted, c.accepted) << c.value;

    // Neighbours at 40 % (20 m) and 40.3 % (20.15 m): 20.05 m is within 0.1 of both.
    EXPECT_FALSE(checkSliceOffset(50.0, 40.1, {40.0, 40.3}));
    EXPECT_TRUE(checkSliceOffset(50.0, 40.1, {40.0, 60.0}));

    // 0.0005 m from one neighbour is moved 0.001 m away from it, on its own side.
    double adjusted = -1.0;
    ASSERT_TRUE(checkSliceOffset(50.0, 40.001, {40.0}, &adjusted));
    EXPECT_NEAR(adjusted * 0.5, 20.001, 1e-9);
    adjusted = -1.0;
    ASSERT_TRUE(checkSliceOffset(50.0, 39.999, {40.0}, &adjusted));
    EXPECT_NEAR(adjusted * 0.5, 19.999, 1e-9);
    adjusted = -1.0;
    ASSERT_TRUE(checkSliceOffset(50.0, 40.0, {40.0}, &adjusted));
    EXPECT_NEAR(adjusted * 0.5, 20.001, 1e-9);
    adjusted = -1.0;
    ASSERT_TRUE(checkSliceOffset(50.0, 41.0, {40.0}, &adjusted));
    EXPECT_EQ(adjusted, -1.0) << "a slice far enough away is not moved";

    // A part without a usable length takes no slice offset at all.
    for (double length : {0.0, -5.0, kNaN, std::numeric_limits<double>::infinity()})
        EXPECT_FALSE(checkSliceOffset(length, 50.0, {})) << length;
}

TEST_F(ValueRules, ClearanceOffsetsStayOnTheBridgeInOrder)
{
    // Bridge 35 m, clearance from 5 to 30.
    EXPECT_TRUE(checkClearanceOffset(true, 10.0, 5.0, 30.0, 35.0, true));
    EXPECT_TRUE(checkClearanceOffset(false, 35.0, 5.0, 30.0, 35.0, true));
    EXPECT_FALSE(checkClearanceOffset(true, 36.0, 5.0, 30.0, 35.0, true));
    EXPECT_FALSE(checkClearanceOffset(true, -0.5, 5.0, 30.0, 35.0, true));
    EXPECT_FALSE(checkClearanceOffset(true, kNaN, 5.0, 30.0, 35.0, true));
    EXPECT_FALSE(checkClearanceOffset(true, 31.0, 5.0, 30.0, 35.0, true)) << "beyond the end";
    EXPECT_FALSE(checkClearanceOffset(false, 4.0, 5.0, 30.0, 35.0, true)) << "before the start";
    EXPECT_FALSE(checkClearanceOffset(true, 10.0, 5.0, 30.0, 35.0, false)) << "no clearance";

    const BridgeValueCheck unchanged = checkClearanceOffset(true, 5.0005, 5.0, 30.0, 35.0, true);
    EXPECT_FALSE(unchanged);
    EXPECT_TRUE(unchanged.message.empty());
}

} // namespace valuerulestest
