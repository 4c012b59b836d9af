// A bridge part's object card on the hand-worked bridge: which rows it
// edits, and a refused value, whose rule the row tells while it shows the
// stored value again and the part stays as it was.

#include "../../BridgeStructure/TextbookBridgeModel.h"

#include <Studio/AnalysisCard/BridgeGirderObjectCard.h>

#include <Oriv_Flarex/FlarexBinding.h>
#include <Oriv_ModelCore/CacheManager.h>

#include <gtest/gtest.h>

namespace {

using bridge_textbook_test::TextbookBridgeModel;
using kvon::Dom;
using kvon::FlarexBinding;

std::string flag(FlarexBinding* binding, const char* name)
{
    return binding ? binding->valueAt(name).asString() : std::string("no binding");
}

TEST(BridgeObjectCardEdit, ARefusedValueShowsItsRuleAndTheStoredValueAgain)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const auto groups = m.current()->girderGroups();
    ASSERT_EQ(groups.size(), 3u);
    kvon::BridgeGirderGroupObjectCard card(nullptr, m.ctx, groups[1]->id());
    FlarexBinding* girders = card.summary()->getBindingByName("group_card_girders");
    ASSERT_TRUE(girders);
    EXPECT_EQ(flag(girders, "value"), "3");
    EXPECT_TRUE(girders->valueAt("editable").asBool(false));
    EXPECT_TRUE(card.summary()->getBindingByName("group_card_name")->valueAt("editable").asBool(false));
    EXPECT_FALSE(card.summary()->getBindingByName("group_card_spacing")->valueAt("editable").asBool(true));

    const struct {
        const char* typed;
        const char* message;
    } refused[] = {{"0", "Enter a number of girders from 1 to 100"},
                   {"101", "Enter a number of girders from 1 to 100"},
                   {"2.5", "Enter a number of girders from 1 to 100"},
                   {"three", "Enter a number."}};
    for (const auto& c : refused) {
        girders->setValueAt("value", Dom(std::string(c.typed)), nullptr, true);
        EXPECT_EQ(flag(girders, "value"), "3") << c.typed;
        EXPECT_EQ(flag(girders, "tooltip"), c.message) << c.typed;
    }
    EXPECT_EQ(m.current()->girderGroups()[1]->girders().size(), 3u);
}

// The girder's card edits its name and offsets, the panel's own values; a
// refused offset keeps the girder's and says why.
TEST(BridgeObjectCardEdit, AGirderCardEditsItsNameAndOffsetsAndRefusesANegativeOne)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const auto girders = m.current()->girderGroups().at(0)->girders();
    ASSERT_EQ(girders.size(), 3u);
    kvon::BridgeGirderObjectCard card(nullptr, m.ctx, girders[1]->id());
    FlarexBinding* start = card.attributes()->getBindingByName("girder_card_start_offset");
    FlarexBinding* end = card.attributes()->getBindingByName("girder_card_end_offset");
    ASSERT_TRUE(start && end);
    EXPECT_EQ(flag(start, "value"), "0.00 m");
    EXPECT_TRUE(start->valueAt("editable").asBool(false));
    EXPECT_TRUE(end->valueAt("editable").asBool(false));
    EXPECT_TRUE(card.summary()->getBindingByName("girder_card_name")->valueAt("editable").asBool(false));
    EXPECT_FALSE(card.summary()->getBindingByName("girder_card_length")->valueAt("editable").asBool(true));

    const struct {
        const char* typed;
        const char* message;
    } refused[] = {{"-0.5", "Enter a value of 0 or more"},
                   {"-0.5 m", "Enter a value of 0 or more"},
                   {"half", "Enter a number."}};
    for (FlarexBinding* offset : {start, end})
        for (const auto& c : refused) {
            offset->setValueAt("value", Dom(std::string(c.typed)), nullptr, true);
            EXPECT_EQ(flag(offset, "value"), "0.00 m") << c.typed;
            EXPECT_EQ(flag(offset, "tooltip"), c.message) << c.typed;
        }
    const auto girder = kvon::ModelCore::CacheManager::Instance()->getFeatureAs<kvon::ModelCore::IBridgeGirder>(
        m.ctx, girders[1]->id());
    ASSERT_TRUE(girder);
    EXPECT_EQ(girder->startOffset(), 0.0);
    EXPECT_EQ(girder->endOffset(), 0.0);
}

} // namespace
