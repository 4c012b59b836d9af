// The component-road range grip's number fields: a leading minus is refused
// as it is typed, anything else (empty and non-numeric text too) is left to
// the grip's commit.

#include "Framework/Tools/DesignGeometry/DesignGeometryEditFixture.h"
#include "Framework/Tools/DesignGeometry/StraightRangePath.h"

#include <RoadsHighwaysUi/ComponentModel/ComponentRoadParameterValidator.h>
#include <RoadsHighwaysUi/ComponentModel/ComponentRoadRangeGrip.h>

#include <Framework/Tools/DrawTools/EditTool.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>
#include <Oriv_UiComponents/StationMiniToolBarEdit.h>

#include <gtest/gtest.h>

#include <QTest>

namespace {

// Tests the minus rule twice: on the validator alone with literal texts, and on grips whose fields
// carry it. A grip is built on a straight path with options naming the fields to show, then
// selected, and its edits must hold the grip's own validator. Key clicks show the rule at work: of
// "-5" only the "5" stays.
TEST(ComponentRoadParameterValidator, RefusesOnlyALeadingMinus)
{
    const kvon::ComponentRoadParameterValidator validator;
    for (const char* text : {"", "12.5", "abc", "1-2", " -3", "+4"}) {
        QString input = QString::fromLatin1(text);
        int position = 0;
        // Only the very first character counts, so " -3" and "1-2" pass. Empty text is Acceptable
        // rather than Intermediate because a line edit holds back its Return signal until its
        // validator answers Acceptable.
        EXPECT_EQ(validator.validate(input, position), QValidator::Acceptable) << text;
    }
    for (const char* text : {"-", "-0", "-12.5"}) {
        QString input = QString::fromLatin1(text);
        int position = 0;
        // A lone "-" must be Invalid, not Intermediate: a line edit drops a key only on Invalid,
        // and would otherwise show the minus.
        EXPECT_EQ(validator.validate(input, position), QValidator::Invalid) << text;
    }
}

class ComponentRoadRangeGripTest : public dgeditfixture::DesignGeometryEditFixture {};

TEST_F(ComponentRoadRangeGripTest, TheShownStationAndLengthFieldsRefuseTypedNegativeNumbers)
{
    crgtest::StraightPath path;
    kvon::IComponentRangeGrip::MTBOptions options;
    options.showStation = true;
    options.showLength = true;
    kvon::ComponentRoadRangeGrip grip(tool.get(), tool->localEditCS(), &path,
                                      std::make_pair(kvon::Vec3d(20, 0, 0), 20.0), std::make_shared<int>(1), options);
    grip.SetSelected(true);
    ASSERT_TRUE(grip.stationEdit() && grip.lengthEdit());
    EXPECT_EQ(grip.stationEdit()->validator(), grip.validator());
    EXPECT_EQ(grip.lengthEdit()->validator(), grip.validator());
    // Emptied first so the minus is typed at the front; behind a leftover "20" it would make
    // "20-5", which passes like "1-2".
    grip.lengthEdit()->clear();
    QTest::keyClicks(grip.lengthEdit(), QStringLiteral("-5"));
    EXPECT_EQ(grip.lengthEdit()->text(), QStringLiteral("5")) << "the minus never reaches the field";
    grip.SetSelected(false);

    // A grip that shows only its station leaves the length field alone.
    options.showLength = false;
    kvon::ComponentRoadRangeGrip stationOnly(tool.get(), tool->localEditCS(), &path,
                                             std::make_pair(kvon::Vec3d(20, 0, 0), 20.0), std::make_shared<int>(2),
                                             options);
    stationOnly.SetSelected(true);
    ASSERT_TRUE(stationOnly.stationEdit());
    EXPECT_EQ(stationOnly.stationEdit()->validator(), stationOnly.validator());
    // The length edit may be missing or merely unused here; if it exists it must carry no
    // validator.
    if (stationOnly.lengthEdit()) {
        EXPECT_EQ(stationOnly.lengthEdit()->validator(), nullptr);
    }
    stationOnly.SetSelected(false);
}

} // namespace
