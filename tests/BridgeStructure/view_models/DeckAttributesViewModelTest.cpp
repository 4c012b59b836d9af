// A deck's panel view model on the hand-worked bridge (105 m, three spans,
// deck top 118.75 m over ground at 100 m): its analysis values checked and
// kept in the bridge's settings, its haunches laid out under the deck with
// the girders and piers following, the continuity over every pier, and
// what a steel plate girder bridge's deck offers.

#include "../TextbookBridgeModel.h"
#include "RefreshWords.h"

#include <BridgeStructure/view_models/DeckAttributesViewModel.h>

#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/BridgeSlices.h>
#include <Oriv_ModelCore/IBridgeModel.h>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace deckattributesviewmodeltest {

using namespace kvon;
using namespace kvon::BridgeViewModels;
namespace mc = kvon::ModelCore;
using bridge_textbook_test::TextbookBridgeModel;
using Words = bridge_view_model_test::RefreshWords;
using VM = DeckAttributesViewModel;

namespace {

std::vector<double> girderTops(const mc::IBridgeModel& bridge)
{
    std::vector<double> tops;
    for (const auto& girder : bridge.girders())
        for (const Vec3d& p : girder->points())
            tops.push_back(p.z);
    return tops;
}

std::vector<double> pierHeights(const mc::IBridgeModel& bridge)
{
    std::vector<double> heights;
    for (const auto& pier : bridge.piers())
        heights.push_back(pier->dimension(L"Height"));
    return heights;
}

} // namespace

TEST(DeckAttributesViewModel, AHaunchLowersTheGirdersAndShortensThePiers)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const auto before = m.current();
    ASSERT_TRUE(before->deck());
    VM model(m.ctx, before->deck()->id(), "Deck");
    EXPECT_EQ(model.getPropertyValue(VM::HasHaunchesName), Dom(true));
    EXPECT_EQ(model.getPropertyValue(VM::DeckNominalHaunchHeightName).asDouble(-1), 0.0);
    const std::vector<double> tops = girderTops(*before), heights = pierHeights(*before);
    ASSERT_FALSE(tops.empty());
    ASSERT_EQ(heights.size(), 2u);
    Words words(model);

    for (const double refused : {-0.01, double(NAN)})
        EXPECT_FALSE(model.setPropertyValue(VM::DeckNominalHaunchHeightName, Dom(refused))) << refused;
    EXPECT_EQ(model.lastRefusal(), "Enter a value of 0 or more");
    EXPECT_TRUE(words.take().empty());

    const ClassFeatureID oldDeck = model.activeFeature();
    ASSERT_TRUE(model.setPropertyValue(VM::DeckNominalHaunchHeightName, Dom(0.1)));
    EXPECT_EQ(words.take(), std::vector<std::string>{"ScreenWithSelect"});
    const auto after = m.current();
    // The bridge was laid out anew: the view model shows the new deck row.
    ASSERT_TRUE(after->deck());
    EXPECT_NE(model.activeFeature(), oldDeck);
    EXPECT_EQ(model.activeFeature(), after->deck()->id());
    const Dom values = after->deck()->definition()["parametricValues"];
    int keys = 0;
    for (const Dom::Member& member : values.objects())
        if (member.first.find("HaunchHeight") != std::string::npos) {
            EXPECT_DOUBLE_EQ(member.second.asDouble(0), 0.1) << member.first;
            ++keys;
        }
    EXPECT_EQ(keys, 10);
    const std::vector<double> lowered = girderTops(*after), shorter = pierHeights(*after);
    ASSERT_EQ(lowered.size(), tops.size());
    for (size_t i = 0; i < tops.size(); ++i)
        EXPECT_NEAR(tops[i] - lowered[i], 0.1, 1e-6) << i;
    ASSERT_EQ(shorter.size(), heights.size());
    for (size_t i = 0; i < heights.size(); ++i)
        EXPECT_NEAR(heights[i] - shorter[i], 0.1, 1e-6) << i;
    // The piers stay where they stood.
    EXPECT_NEAR(after->piers().front()->offset(), before->piers().front()->offset(), 1e-6);
    model.refreshFromModel();
    EXPECT_NEAR(model.getPropertyValue(VM::DeckNominalHaunchHeightName).asDouble(0), 0.1, 1e-12);

    // Haunches off: the girders are back under the deck slab, and the deck's
    // slices (one at each pier, with the deck's values) are unhaunched too.
    {
        const auto deck = m.current()->deck();
        std::vector<mc::BridgeSlice> slices;
        const int kind = mc::BridgeSliceKind(mc::FeatureType_Deck, false, false);
        const int64_t inUse = mc::NumbersInUseForBridgeSlices(m.ctx);
        std::map<std::string, double> values;
        const Dom deckValues = deck->definition()["parametricValues"];
        for (const Dom::Member& member : deckValues.objects())
            values[member.first] = member.second.asDouble(0.0);
        for (const auto& pier : m.current()->piers())
            slices.push_back(mc::NewBridgeSlice(slices, kind, pier->offset(), values, inUse));
        ASSERT_TRUE(mc::WriteBridgeSlices(*deck, slices) && deck->getFeatureUpdate()->commit());
        model.refreshFromModel();
    }
    ASSERT_TRUE(model.setPropertyValue(VM::HasHaunchesName, Dom(false)));
    const std::vector<mc::BridgeSlice> unhaunched = mc::ReadBridgeSlices(m.current()->deck()->definition());
    ASSERT_EQ(unhaunched.size(), 2u);
    for (const mc::BridgeSlice& slice : unhaunched)
        EXPECT_EQ(slice.parametricValues.at("HasHaunches"), 0.0);
    const std::vector<double> back = girderTops(*m.current());
    ASSERT_EQ(back.size(), tops.size());
    for (size_t i = 0; i < tops.size(); ++i)
        EXPECT_NEAR(back[i], tops[i], 1e-6) << i;
}

TEST(DeckAttributesViewModel, AnalysisValuesAreCheckedAndKeptWithTheBridge)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    VM model(m.ctx, m.current()->deck()->id(), "Deck");
    Words words(model);
    const struct {
        const char* key;
        double mc::BridgeDeckSection::*field;
    } rows[] = {{VM::ConcreteStrengthName, &mc::BridgeDeckSection::concreteStrength},
                {VM::SuperimposedDeadloadName, &mc::BridgeDeckSection::superimposedDeadLoad},
                {VM::WearingSurfaceThicknessName, &mc::BridgeDeckSection::wearingSurfaceThickness},
                {VM::LeftBarrierWidthName, &mc::BridgeDeckSection::leftBarrierWidth},
                {VM::RightBarrierWidthName, &mc::BridgeDeckSection::rightBarrierWidth}};
    double value = 0.5;
    for (const auto& row : rows) {
        EXPECT_FALSE(model.setPropertyValue(row.key, Dom(-1.0))) << row.key;
        EXPECT_FALSE(model.setPropertyValue(row.key, Dom(double(NAN)))) << row.key;
        EXPECT_TRUE(words.take().empty()) << row.key;
        ASSERT_TRUE(model.setPropertyValue(row.key, Dom(value))) << row.key;
        EXPECT_EQ(words.take(), std::vector<std::string>{"Screen"}) << row.key;
        EXPECT_DOUBLE_EQ(m.current()->settings().deckSection.*row.field, value) << row.key;
        value += 0.25;
    }
    // A rename alone is an undo point; the deck keeps its row.
    const ClassFeatureID deck = model.activeFeature();
    ASSERT_TRUE(model.setPropertyValue(VM::Name, Dom(std::string("Main deck"))));
    EXPECT_EQ(words.take(), std::vector<std::string>{"UndoPointOnly"});
    EXPECT_EQ(m.current()->deck()->name(), L"Main deck");
    EXPECT_EQ(model.activeFeature(), deck);
}

TEST(DeckAttributesViewModel, ContinuityReachesEveryPier)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    VM model(m.ctx, m.current()->deck()->id(), "Deck");
    EXPECT_EQ(model.getPropertyValue(VM::GirderContinuityName).asInt(-1), int64_t(mc::BridgeModel::SimplySupported));
    Words words(model);
    ASSERT_TRUE(model.setPropertyValue(VM::GirderContinuityName, Dom(int64_t(mc::BridgeModel::DeckAndGirders))));
    EXPECT_EQ(words.take(), std::vector<std::string>{"Screen"});
    for (const auto& pier : m.current()->piers())
        EXPECT_EQ(pier->girderContinuity(), mc::BridgeModel::DeckAndGirders);

    // Navigation: the road's bridges above, the deck alone beside.
    std::string key, name;
    const auto parents = model.getParentsNaviagtion(key, name, "B", "Bridge");
    ASSERT_EQ(parents.size(), 1u);
    EXPECT_EQ(parents.front().second.second, m.bridge->id());
    EXPECT_EQ(key, parents.front().first);
    const auto siblings = model.getSiblingsNaviagtion(key, name, "D", "Deck");
    ASSERT_EQ(siblings.size(), 1u);
    EXPECT_EQ(key, "D1");
    EXPECT_EQ(siblings.front().second.second, model.activeFeature());
}

TEST(DeckAttributesViewModel, ASteelPlateGirderDeckOffersOnlyItsNameAndSize)
{
    TextbookBridgeModel m(true);
    ASSERT_TRUE(m.bridge);
    const auto bridge = m.current();
    mc::BridgeModelSettings settings = bridge->settings();
    settings.girderType = mc::BridgeModel::GirderSteelPlate;
    ASSERT_TRUE(bridge->setSettings(settings) && bridge->updateSettings());
    VM model(m.ctx, m.current()->deck()->id(), "Deck");
    for (const char* absent : {VM::ConcreteStrengthName, VM::GirderContinuityName, VM::HasHaunchesName,
                               VM::DeckNominalHaunchHeightName})
        EXPECT_FALSE(model.getProperty(absent)) << absent;
    EXPECT_NEAR(model.getPropertyValue(VM::LengthName).asDouble(0), TextbookBridgeModel::Length, 1e-6);
    EXPECT_NEAR(model.getPropertyValue(VM::StartWidthName).asDouble(0), TextbookBridgeModel::DeckWidth, 1e-6);
    EXPECT_TRUE(model.getProperty(VM::LengthName)->isReadOnly());
    EXPECT_EQ(model.getPropertyValue(VM::Name).asString(), "Deck");

    // Not a deck: no rows of its own.
    VM pier(m.ctx, m.current()->piers().front()->id(), "Deck");
    EXPECT_FALSE(pier.getProperty(VM::LengthName));
}

} // namespace deckattributesviewmodeltest
