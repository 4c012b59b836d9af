// The plug-in's shared names, built from the plug-in's own source: the
// component-road message catalogue and the junction-type names.

#include <RoadsHighwaysUi/RoadsHighwaysUiConstants.h>

#include <gtest/gtest.h>

namespace {

TEST(RoadsHighwaysUiConstants, TheMessageCatalogueFillsOnceAndAnswersOnlyItsExactKeys)
{
    ASSERT_TRUE(kvon::ComponentRoadMessageCatalogue.empty());
    kvon::fillComponentRoadMessageCatalogue();
    ASSERT_EQ(kvon::ComponentRoadMessageCatalogue.size(), 20u);

    // Keys that share a text; the two "SPLITOOL" hover keys are the real ones.
    EXPECT_EQ(kvon::componentRoadMessage(L"COMPONENTROAD_REPLACETOOL_SNAP_MSG"),
              "The grip was positioned at nearest valid station, %1");
    EXPECT_EQ(kvon::componentRoadMessage(L"COMPONENTROAD_EDITTOOL_SNAP_MSG"),
              kvon::componentRoadMessage(L"COMPONENTROAD_REPLACETOOL_SNAP_MSG"));
    EXPECT_EQ(kvon::componentRoadMessage(L"COMPONENTROAD_SPLITOOL_HOVER_MSG"),
              "To split, either key in a station value and press ENTER, or click at a road station");
    EXPECT_EQ(kvon::componentRoadMessage(L"COMPONENTROAD_DECO_SPLITOOL_HOVER_MSG"),
              kvon::componentRoadMessage(L"COMPONENTROAD_SPLITOOL_HOVER_MSG"));
    EXPECT_EQ(kvon::componentRoadMessage(L"COMPONENTROAD_RANGEGRIP_ENDOFROAD_MSG"), "End of road");

    // A changed text survives a second fill; the table stays at twenty.
    kvon::ComponentRoadMessageCatalogue[L"COMPONENTROAD_RANGEGRIP_STARTOFROAD_MSG"] = "Anfang";
    kvon::fillComponentRoadMessageCatalogue();
    EXPECT_EQ(kvon::ComponentRoadMessageCatalogue.size(), 20u);
    EXPECT_EQ(kvon::componentRoadMessage(L"COMPONENTROAD_RANGEGRIP_STARTOFROAD_MSG"), "Anfang");

    // Unknown keys (the "SPLITTOOL" spelling among them) read empty and are kept.
    EXPECT_EQ(kvon::componentRoadMessage(L"COMPONENTROAD_SPLITTOOL_HOVER_MSG"), "");
    EXPECT_EQ(kvon::componentRoadMessage(L"NO_SUCH_KEY"), "");
    EXPECT_EQ(kvon::ComponentRoadMessageCatalogue.size(), 22u);
}

TEST(RoadsHighwaysUiConstants, NamesAreTheirValues)
{
    // Loaded without translators: the source texts.
    EXPECT_EQ(kvon::JunctionTypeRoundaboutName, "Roundabout");
    EXPECT_EQ(kvon::JunctionTypeIntersectionName, "Intersection");
    EXPECT_EQ(kvon::ShowRoadGeometryLevels,
              (std::vector<std::string>{"HAStationingLevel", "VAStationingLevel", "GripLevel", "PIGripLevel",
                                        "MarkupGripLevel", "ContextualElementLevel"}));
    EXPECT_EQ(kvon::CrossSectionSlicePrefix + L"1" + kvon::CrossSectionSliceComponents, L"CS.1.components");
}

} // namespace
