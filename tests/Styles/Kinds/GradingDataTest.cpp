// The grading of a road side: its groups, its component kept in step by the
// setters, its JSON forms and the feature part ids of grading sides.

#include <Styles/GradingData.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Hash/MD5Util.h>
#include <Oriv_Platform/RoadComponentFeaturePartID.h>

#include <common/LogCapture.h>

#include <gtest/gtest.h>

using namespace kvon;

namespace {

GradingData gradingRead(const char* text)
{
    GradingData data;
    data.from(Dom::FromJson(text));
    return data;
}

} // namespace

TEST(GradingData, EmptyAndDefaultData)
{
    // With no groups at all the getters still answer with defaults. The behaviour reads as 65535
    // but is written as -1, which has the same low sixteen bits.
    const GradingData empty;
    EXPECT_FALSE(empty.isValid());
    EXPECT_DOUBLE_EQ(1.0 / 3.0, empty.getCutSlope());
    EXPECT_EQ(10.0, empty.getGradingLimit());
    EXPECT_EQ(GradingData::Direction3, empty.getDirection());
    EXPECT_EQ(65535, empty.getBehavior());
    EXPECT_EQ(R"({"behavior":-1,"groups":[]})", empty.ToJson());
    EXPECT_EQ(R"({"behavior":5,"groups":[]})", GradingData::ToJson(5));

    const GradingData def = GradingData::defaultGradingData();
    EXPECT_TRUE(def.isValid());
    EXPECT_TRUE(def.hasComponent(GradingComponent::FixedWidthType));
    EXPECT_EQ(R"({"behavior":-1,"groups":[{"cutSlope":0.3333333333333333,"fillSlope":0.3333333333333333,)"
              R"("gradingLimit":10.0,"algorithm":0}]})",
              def.ToJson());

    // Copies share the component.
    const GradingData copy = def;
    // This compares pointers, not contents: a change made to the component through one copy is
    // seen through the other.
    EXPECT_EQ(def.gradingComponent(), copy.gradingComponent());
}

TEST(GradingData, FixedSlopeFollowsGroupAndBehaviour)
{
    // Only the algorithm and direction are given, so the slope of 1/3 and the limit of 10 checked
    // below are defaults that reached the component.
    GradingData data = gradingRead(R"({"groups":[{"algorithm":1,"direction":2}]})");
    ASSERT_TRUE(data.isValid());
    // The raw pointer is kept across the setters, so the checks also need them to update this same
    // component rather than build a new one.
    auto* slope = dynamic_cast<FixedSlopeGrading*>(data.gradingComponent().get());
    ASSERT_TRUE(slope);
    EXPECT_EQ(GradingComponent::SlopeDirection2, slope->slopeDirection());
    EXPECT_DOUBLE_EQ(1.0 / 3.0, slope->cutSlope());
    EXPECT_EQ(10.0, slope->gradingLimit());
    // Behaviour 10 leaves the group's direction 2 in place, while behaviour 5 below turns the
    // component to direction 1.
    data.setBehavior(10);
    EXPECT_EQ(GradingComponent::SlopeDirection2, slope->slopeDirection());
    data.setBehavior(5);
    EXPECT_EQ(GradingComponent::SlopeDirection1, slope->slopeDirection());
    data.setCutSlope(0.5);
    data.setFillMaterial(L"Gravel");
    EXPECT_EQ(0.5, slope->cutSlope());
    EXPECT_EQ(L"Gravel", slope->fillMaterial());
    // The component changes kind here, so slope must not be read after this call.
    data.setAlgorithm(GradingData::FixedWidth);
    EXPECT_TRUE(data.hasComponent(GradingComponent::FixedWidthType));
}

TEST(GradingData, SettersOnInvalidOrUnsupportedData)
{
    oriv::test::LogCapture log(Log::Debug);
    // The negative limit makes the data invalid but its group is still stored. The setter then
    // does nothing: the cut slope stays 1/3 instead of becoming 2.
    GradingData invalid = gradingRead(R"({"groups":[{"gradingLimit":-1}]})");
    EXPECT_FALSE(invalid.isValid());
    invalid.setCutSlope(2);
    EXPECT_EQ(1.0 / 3.0, invalid.groups.front().cutSlope);

    // For a transition the setter does store the new slope, and also logs a message.
    GradingData transition = gradingRead(R"({"groups":[{"isTransition":true}]})");
    EXPECT_TRUE(transition.hasComponent(GradingComponent::TransitionType));
    transition.setCutSlope(0.25);
    EXPECT_EQ(0.25, transition.getCutSlope());
    EXPECT_TRUE(log.contains(L"Legacy code to set cut slope for transition."));

    GradingData width = GradingData::defaultGradingData();
    width.setFillMaterial(L"Sand");
    EXPECT_EQ(L"Sand", width.getFillMaterial());
    EXPECT_TRUE(log.contains(L"Doesn't support to set fill material for Fixed Width Grading"));
}

TEST(GradingData, WallsComponentsAndUnits)
{
    GradingData data = GradingData::defaultGradingData();
    // The wall's last argument is its limit. The group's limit is 10, so the wall's smaller 4 is
    // what the data reports.
    auto wall = std::make_shared<RetainingWall>(10.0, 0.5, 0.5, 4.0);
    data.setGradingComponent(wall);
    EXPECT_EQ(4.0, data.getGradingLimit());
    // The data shares the wall with the test, so changing it here changes the data's own limit
    // without any setter of the data.
    wall->setLimit(0.05);
    EXPECT_FALSE(data.isValidGradingLimit());

    // A wall inside a multi-level grading counts as one but caps nothing.
    data.setGradingComponent(std::make_shared<MultiLevelGrading>(
        std::vector<std::shared_ptr<GradingComponent>>{std::make_shared<RetainingWall>(10.0, 0.5, 0.5, 1.0)}));
    EXPECT_TRUE(data.hasComponent(GradingComponent::RetainingWallType));
    EXPECT_FALSE(data.hasComponent(GradingComponent::MultiLevelType));
    EXPECT_EQ(10.0, data.getGradingLimit());

    // Kinds above 3 are written and read back whole.
    const std::string text = data.ToJson();
    const GradingData back(Utf8ToW(text));
    EXPECT_TRUE(back.hasComponent(GradingComponent::RetainingWallType));
    EXPECT_EQ(text, back.ToJson());

    data.Convert(0.3048);
    EXPECT_DOUBLE_EQ(3.048, data.groups.front().gradingLimit);
}

TEST(GradingData, FeaturePartIdsOfGradingSides)
{
    const int64_t id = GradingData::GetfeaturePartID(RoadSideGrading_SideA, L"", 5);
    EXPECT_EQ(encodeRoadComponentFeaturePartID(1, 5, 0), id);
    EXPECT_EQ(RoadSideGrading_SideA, GradingData::getTypeByFeaturePartID(id));
    // A type that is neither side gives 0 instead of an id.
    EXPECT_EQ(0, GradingData::GetfeaturePartID(RoadSideGradingType(1), L"x", 5));
    const int64_t named = GradingData::GetfeaturePartID(RoadSideGrading_SideB, L"Road 7", 70);
    EXPECT_EQ(RoadSideGrading_SideB, GradingData::getTypeByFeaturePartID(named));
    EXPECT_NE(named, GradingData::GetfeaturePartID(RoadSideGrading_SideB, L"Road 8", 70));
}

TEST(GradingData, FeaturePartIdHashesTheUtf16LeBytesOfTheText)
{
    // "Über €" and U+1F6E3 (a surrogate pair in UTF-16).
    const std::wstring text = L"\u00DCber \u20AC\U0001F6E3";
    // Each UTF-16 unit is stored low byte first: U+20AC becomes AC 20, and U+1F6E3 becomes the
    // pair D83D DEE3, stored as 3D D8 E3 DE. Spelling the bytes out keeps the expected hash
    // independent of the size of wchar_t, which differs between platforms.
    const unsigned char utf16le[] = {0xDC, 0x00, 0x62, 0x00, 0x65, 0x00, 0x72, 0x00,
                                     0x20, 0x00, 0xAC, 0x20, 0x3D, 0xD8, 0xE3, 0xDE};
    // The length is passed because the text holds zero bytes; without it the string would end
    // after DC.
    const std::string bytes(reinterpret_cast<const char*>(utf16le), sizeof(utf16le));
    EXPECT_EQ(L"2935a62ebb86eba0036277cf5f923c79", MD5Util::Of(bytes).toString());
    // The first 15 hexadecimal digits, low 42 bits, then the index.
    const int64_t hash = int64_t(0x2935a62ebb86ebaLL) & 0x3FFFFFFFFFFLL;
    // The shift by 6 leaves the low six bits for the index, so hash and index together fill 48
    // bits.
    EXPECT_EQ(encodeRoadComponentFeaturePartID(1, (hash << 6) | 9, 0),
              GradingData::GetfeaturePartID(RoadSideGrading_SideA, text, 9));
    // For a named road the index wraps at 64: 9 + 64 = 73 keeps only its low six bits, 9, and
    // gives the same middle part as index 9.
    EXPECT_EQ(encodeRoadComponentFeaturePartID(2, (hash << 6) | 9, 0),
              GradingData::GetfeaturePartID(RoadSideGrading_SideB, text, 9 + 64));
}
