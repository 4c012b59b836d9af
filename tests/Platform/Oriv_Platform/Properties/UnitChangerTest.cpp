#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/UnitChanger.h>

#include <gtest/gtest.h>

#include <memory>

using kvon::Dom;
using kvon::Platform::Properties::Property;
using kvon::Platform::Properties::UnitChanger;

namespace {

TEST(UnitChanger, ConvertsBetweenFeetAndMetres)
{
    // A model in metres shown in feet, and the entry going back.
    Property model(nullptr, "model", Dom(0.3048));
    Property row(nullptr, "row");
    model.bindOneWay(&row, true, std::make_shared<UnitChanger>(kvon::UOM_Meter, kvon::UOM_Foot));
    row.bindOneWay(&model, false, std::make_shared<UnitChanger>(kvon::UOM_Foot, kvon::UOM_Meter));
    EXPECT_DOUBLE_EQ(row.getValue().asDouble(), 1.0);

    EXPECT_TRUE(row.setValue(Dom(10)));
    EXPECT_DOUBLE_EQ(model.getValue().asDouble(), 3.048);
    EXPECT_TRUE(model.setValue(Dom(1.0)));
    EXPECT_DOUBLE_EQ(row.getValue().asDouble(), 1.0 / 0.3048);
}

TEST(UnitChanger, ArraysConvertOnlyWhenAsked)
{
    Dom pair;
    pair.append(Dom(1.0));
    pair.append(Dom("x"));
    for (const bool convertArrays : {false, true}) {
        Property model(nullptr, "model", pair);
        Property row(nullptr, "row");
        auto changer = std::make_shared<UnitChanger>(kvon::UOM_Meter, kvon::UOM_Millimeter);
        changer->convertArrays = convertArrays;
        model.bindOneWay(&row, true, changer);
        EXPECT_DOUBLE_EQ(row.getValue()[0].asDouble(), convertArrays ? 1000.0 : 1.0);
        EXPECT_EQ(row.getValue()[1], Dom("x"));
    }

    Property text(nullptr, "text", Dom("abc"));
    Property row(nullptr, "row");
    text.bindOneWay(&row, true, std::make_shared<UnitChanger>(kvon::UOM_Meter, kvon::UOM_Foot));
    EXPECT_EQ(row.getValue(), Dom("abc"));
}

} // namespace
