// A pier's panel view model on the hand-worked bridge (105 m, abutments at
// its ends, piers at 35 m and 70 m): the place checked by the shared rule
// and the bridge laid out around it, the diaphragm width and its end of the
// girders' continuity, the names and the navigation between the piers.

#include "../CatalogueBridgeModel.h"
#include "../TextbookBridgeModel.h"
#include "RefreshWords.h"

#include <BridgeStructure/view_models/PierAttributesViewModel.h>

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_FeatureUpdater/UpdateManager.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace pierattributesviewmodeltest {

using namespace kvon;
using namespace kvon::BridgeViewModels;
namespace mc = kvon::ModelCore;
using bridge_textbook_test::TextbookBridgeModel;
using Words = bridge_view_model_test::RefreshWords;
using VM = PierAttributesViewModel;

TEST(PierAttributesViewModel, TheOffsetKeepsItsDistancesAndTheBridgeIsLaidOutAroundIt)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const auto piers = m.current()->piers();
    ASSERT_EQ(piers.size(), 2u);
    VM model(m.ctx, piers.front()->id(), "Pier");
    EXPECT_NEAR(model.getPropertyValue(VM::OffsetName).asDouble(0), 35.0, 1e-6);
    Words words(model);

    // Near the other pier, too near an abutment, off the bridge: refused.
    for (const double refused : {69.0, 3.9, 0.0, 105.0, double(NAN)}) {
        EXPECT_FALSE(model.setPropertyValue(VM::OffsetName, Dom(refused))) << refused;
        EXPECT_EQ(model.lastRefusal(), "A pier must stay 4 m from the abutments and 2 m from other piers");
    }
    EXPECT_TRUE(words.take().empty());
    EXPECT_NEAR(m.current()->piers().front()->offset(), 35.0, 1e-6);

    // Accepted: the parts are laid out anew and the view model follows the
    // pier's new row.
    const ClassFeatureID before = model.activeFeature();
    ASSERT_TRUE(model.setPropertyValue(VM::OffsetName, Dom(50.0)));
    EXPECT_EQ(words.take(), std::vector<std::string>{"ScreenWithSelect"});
    const auto bridge = m.current();
    ASSERT_EQ(bridge->piers().size(), 2u);
    EXPECT_NE(model.activeFeature(), before);
    EXPECT_NEAR(model.pierModel()->offset(), 50.0, 1e-6);
    EXPECT_NEAR(bridge->girderGroups().front()->length(), 50.0, 1e-6);
    EXPECT_TRUE(bridge->settings().piersEdited);
}

// Skew and azimuth follow each other (azimuth = road bearing - 90 - skew);
// a turn is kept by the pier through the new layout; more than 89° is refused.
TEST(PierAttributesViewModel, ASkewOrAzimuthTurnsThePierAndTheOtherFollows)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    VM model(m.ctx, m.current()->piers().back()->id(), "Pier");
    EXPECT_DOUBLE_EQ(model.getPropertyValue(VM::SkewName).asDouble(NAN), 0.0);
    const double square = model.getPropertyValue(VM::AzimuthName).asDouble(NAN);
    ASSERT_TRUE(std::isfinite(square));
    const auto azimuthFor = [square](double skew) { return std::fmod(square - skew + 720.0, 360.0); };
    Words words(model);

    // The turn waits, marked, until the panel saves it.
    ASSERT_TRUE(model.setPropertyValue(VM::SkewName, Dom(20.0)));
    EXPECT_EQ(words.take(), std::vector<std::string>{"EditState"});
    EXPECT_EQ(model.markerProperties()->getPropertyValue(VM::SkewName).asInt(-1), 2);
    EXPECT_DOUBLE_EQ(model.pierModel()->definition()["skew"].asDouble(0.0), 0.0);
    EXPECT_NEAR(model.getPropertyValue(VM::AzimuthName).asDouble(NAN), azimuthFor(20.0), 1e-9);
    model.saveModel(false);
    EXPECT_EQ(words.take(), std::vector<std::string>{"ScreenWithSelect"});
    EXPECT_EQ(model.markerProperties()->getPropertyValue(VM::SkewName).asInt(-1), 0);
    ASSERT_EQ(m.current()->piers().size(), 2u);
    EXPECT_NEAR(model.pierModel()->offset(), 70.0, 1e-6) << "the view model follows the same pier";
    EXPECT_DOUBLE_EQ(model.pierModel()->definition()["skew"].asDouble(NAN), 20.0);
    EXPECT_DOUBLE_EQ(m.current()->piers().front()->definition()["skew"].asDouble(NAN), 0.0);

    ASSERT_TRUE(model.setPropertyValue(VM::AzimuthName, Dom(azimuthFor(-15.0))));
    EXPECT_NEAR(model.getPropertyValue(VM::SkewName).asDouble(NAN), -15.0, 1e-9);
    model.saveModel(false);
    EXPECT_NEAR(model.pierModel()->definition()["skew"].asDouble(NAN), -15.0, 1e-9);
    words.take();

    for (const auto& [key, value] : {std::pair<const char*, double>{VM::SkewName, 95.0},
                                     {VM::AzimuthName, azimuthFor(90.5)}}) {
        EXPECT_FALSE(model.setPropertyValue(key, Dom(value))) << key;
        EXPECT_EQ(model.lastRefusal(), "Enter a skew from -89° to 89°");
    }
    EXPECT_TRUE(words.take().empty());
    EXPECT_NEAR(model.pierModel()->definition()["skew"].asDouble(NAN), -15.0, 1e-9);

    // Shown again from the model as it is.
    model.refreshFromModel();
    EXPECT_NEAR(model.getPropertyValue(VM::SkewName).asDouble(NAN), -15.0, 1e-9);
    EXPECT_NEAR(model.getPropertyValue(VM::AzimuthName).asDouble(NAN), azimuthFor(-15.0), 1e-9);
    EXPECT_FALSE(model.isDirty());
}

TEST(PierAttributesViewModel, NoDiaphragmEndsTheContinuityOfEveryPier)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    ASSERT_TRUE(m.current()->setGirderContinuity(mc::BridgeModel::DeckAndGirders));
    VM model(m.ctx, m.current()->piers().back()->id(), "Pier");
    Words words(model);
    EXPECT_FALSE(model.setPropertyValue(VM::DiaphragmWidthName, Dom(0.05)));
    EXPECT_EQ(model.lastRefusal(), "Enter 0 or a width from 0.1 m to 5 m");
    ASSERT_TRUE(model.setPropertyValue(VM::DiaphragmWidthName, Dom(0.5)));
    EXPECT_FALSE(model.markerProperties()->getProperty(VM::DiaphragmWidthName));
    model.saveModel(false);
    EXPECT_EQ(words.take(), (std::vector<std::string>{"EditState", "Screen"}));
    EXPECT_EQ(m.current()->piers().back()->diaphragmWidth(), 0.5);
    ASSERT_TRUE(model.setPropertyValue(VM::DiaphragmWidthName, Dom(0.0)));
    model.saveModel(false);
    EXPECT_EQ(words.take(), (std::vector<std::string>{"EditState", "ScreenWithSelect"}));
    for (const auto& pier : m.current()->piers())
        EXPECT_EQ(pier->girderContinuity(), mc::BridgeModel::DeckOnly);
    // The groups meeting at the pier (70 m) take the default end gap there,
    // without the design standards the record's own 0.1 m; the others keep theirs.
    const auto groups = m.current()->girderGroups();
    ASSERT_EQ(groups.size(), 3u);
    const std::vector<std::pair<double, double>> gaps = {{0.0, 0.0}, {0.0, 0.1}, {0.1, 0.0}};
    for (size_t g = 0; g < groups.size(); ++g) {
        EXPECT_DOUBLE_EQ(groups[g]->startGap(), gaps[g].first) << "group " << g + 1;
        EXPECT_DOUBLE_EQ(groups[g]->endGap(), gaps[g].second) << "group " << g + 1;
    }

    // A name alone is no change of the structure: an undo point only.
    ASSERT_TRUE(model.setPropertyValue(VM::Name, Dom(std::string("River pier"))));
    model.saveModel(false);
    EXPECT_EQ(words.take(), std::vector<std::string>{"UndoPointOnly"});
    EXPECT_EQ(m.current()->piers().back()->name(), L"River pier");
}

TEST(PierAttributesViewModel, PiersAreNamedAndNavigatedByTheirPlaceInTheBridge)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const auto piers = m.current()->piers();
    ASSERT_EQ(piers.size(), 2u);
    // The generator names its piers; an unnamed one takes its number.
    ASSERT_TRUE(piers[1]->setFeatureAttribute(mc::FeatureAttribute::Name, L""));
    ASSERT_TRUE(piers[1]->getFeatureUpdate()->commit());
    VM model(m.ctx, piers[1]->id(), "Pier");
    EXPECT_EQ(model.getPropertyValue(VM::Name).asString(), "Pier 2");
    std::string key, name;
    const auto siblings = model.getSiblingsNaviagtion(key, name, "P", "Pier");
    ASSERT_EQ(siblings.size(), 2u);
    EXPECT_EQ(key, "P2");
    EXPECT_EQ(name, "Pier 2");
    EXPECT_EQ(siblings[0].second.second, piers[0]->id());
    const auto parents = model.getParentsNaviagtion(key, name, "B", "Bridge");
    ASSERT_EQ(parents.size(), 1u);
    EXPECT_EQ(parents.front().second.second, m.bridge->id());
    EXPECT_EQ(name, "Bridge " + std::to_string(m.bridge->id().featureID));

    // A feature that is no pier gets the common rows only.
    VM deck(m.ctx, m.current()->deck()->id(), "Pier");
    EXPECT_FALSE(deck.getProperty(VM::OffsetName));
}

// Two bridges on the model's other road: a pier's panel leads to both,
// its own selected.
TEST(PierAttributesViewModel, ItsParentsAreTheBridgesOfItsRoad)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const auto road = mc::CacheManager::Instance()->getFeatureAs<mc::IRoadModel>(m.ctx, m.road);
    ASSERT_TRUE(road && road->getDesignGeometry());
    road->getDesignGeometry()->getConstraintManager()->vertical() = DesignGeom::VProfile({{0, 20, 0}, {100, 20, 0}});
    LogicLayer::UpdateManager::StartStateInfo state;
    const auto west = LogicLayer::UpdateManager::createBridgeAndSave(road, L"", L"", 0.0, 45.0, state);
    const auto east = LogicLayer::UpdateManager::createBridgeAndSave(road, L"", L"", 55.0, 100.0, state);
    ASSERT_TRUE(west && east);
    const auto eastBridge = mc::CacheManager::Instance()->getFeatureAs<mc::IBridgeModel>(m.ctx, east->id());
    ASSERT_TRUE(eastBridge && !eastBridge->piers().empty());
    VM model(m.ctx, eastBridge->piers().front()->id(), "Pier");
    std::string key, name;
    const auto parents = model.getParentsNaviagtion(key, name, "B", "Bridge");
    ASSERT_EQ(parents.size(), 2u);
    EXPECT_EQ(parents[0].second.second, west->id());
    EXPECT_EQ(parents[1].second.second, east->id());
    EXPECT_EQ(key, "B" + std::to_string(east->id().featureID));
}

// A size chosen on the pier's own panel lays the bridge out again with it,
// the view model following the pier.
TEST(PierAttributesViewModel, AChosenSizeLaysThePierOutAgain)
{
    bridge_textbook_test::CatalogueBridge m;
    bridge_textbook_test::RegisteredPartSizes sizes;
    ASSERT_TRUE(m.bridge);
    const auto pier = m.current()->piers().front();
    VM model(m.ctx, pier->id(), "Pier");
    ASSERT_TRUE(model.setPropertyValue(VM::PartCatalogIdName, Dom(std::string("CP-1200"))));
    EXPECT_NE(model.activeFeature(), pier->id());
    ASSERT_TRUE(model.pierModel());
    EXPECT_EQ(model.pierModel()->partSizeId(), L"CP-1200");
    EXPECT_NEAR(model.pierModel()->offset(), pier->offset(), 1e-6);
}

} // namespace pierattributesviewmodeltest
