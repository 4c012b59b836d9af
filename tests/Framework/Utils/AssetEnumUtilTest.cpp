/*
 * Checks the conversion of asset enum values to display texts and back, and the lists of supported
 * texts. Input without a match gets a fallback instead of an error: design standard 42 reads
 * "AASHTO LRFD", and the utility text "nothing" gives Utility_NotSet.
 */
#include <Framework/Utils/AssetEnumUtil.h>

#include <gtest/gtest.h>

using kvon::AssetEnumUtil;
namespace BM = kvon::ModelCore::BridgeModel;

TEST(AssetEnumUtil, TextsValuesAndLists)
{
    const struct {
        QString text;
        QString expected;
    } toText[] = {
        {AssetEnumUtil::BridgeDesignStandardType2String(BM::Eurocode_SE), "Eurocode SE"},
        {AssetEnumUtil::BridgeDesignStandardType2String(BM::BridgeDesignStandardType(42)), "AASHTO LRFD"},
        {AssetEnumUtil::ConnectorPartType2String(kvon::ConnectorPart_Manhole), "Manhole"},
        {AssetEnumUtil::GirderContinuityType2String(BM::SimplySupported), "Simply Supported"},
        {AssetEnumUtil::GirderModelType2String(BM::GirderSteelPlate), "Steel Plate"},
        {AssetEnumUtil::GirderPlanType2String(kvon::GirderPlanType(-1)), "Straight"},
        {AssetEnumUtil::GirderType2String(kvon::Girder_SteelPlate), "Steel Plate"},
        {AssetEnumUtil::PileType2String(kvon::PileType(5)), "Steel"},
        {AssetEnumUtil::UtilityType2String(kvon::Utility_Drainage), "Drainage"},
    };
    for (const auto& c : toText)
        EXPECT_EQ(c.text, c.expected);

    EXPECT_EQ(AssetEnumUtil::String2PileType("Concrete"), kvon::Pile_Concrete);
    // Differs from the listed "Steel H" only in case, so it finds no match and falls back to
    // Pile_Steel.
    EXPECT_EQ(AssetEnumUtil::String2PileType("steel h"), kvon::Pile_Steel); // case counts
    EXPECT_EQ(AssetEnumUtil::String2GirderContinuityType("Deck and Girders"), BM::DeckAndGirders);
    EXPECT_EQ(AssetEnumUtil::String2BridgeDesignStandardType("Eurocode UK"), BM::Eurocode_UK);
    EXPECT_EQ(AssetEnumUtil::String2ConnectorPartType("Inlet"), kvon::ConnectorPart_Inlet);
    EXPECT_EQ(AssetEnumUtil::String2UtilityType("nothing"), kvon::Utility_NotSet);

    // The old entry shows that these getters replace the content of the vector; the second call
    // likewise drops the girder texts of the first.
    std::vector<QString> values{"old"};
    AssetEnumUtil::GetGirderContinuityTypeSupportedValues(values);
    EXPECT_EQ(values, (std::vector<QString>{"Simply Supported", "Deck Only", "Deck and Girders"}));
    AssetEnumUtil::GetPileTypeSupportedValues(values);
    EXPECT_EQ(values, (std::vector<QString>{"Steel", "Steel H", "Concrete"}));

    // This conversion appends instead, so "kept" stays in front. The new texts do not follow the
    // order written in the call: Australian comes before Eurocode UK.
    values = {"kept"};
    AssetEnumUtil::BridgeDesignStandardTypes2String({BM::Eurocode_UK, BM::Australian}, values);
    EXPECT_EQ(values, (std::vector<QString>{"kept", "Australian", "Eurocode UK"}));
}
