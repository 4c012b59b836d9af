// A deck's slices as features of the cache on the hand-worked bridge: each
// answers under the bearing class by its number (type 10, its GUID, its
// deck), numbered above the bearings; a new layout keeps them answering and
// numbers anew a slice whose number new bearing rows took.

#include "../TextbookBridgeModel.h"

#include <BridgeStructure/view_models/BridgeAttributesViewModelBase.h>

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_ModelCore/BridgeSlices.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IFeatureUpdate.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace bridgeslicefeaturetest {

using namespace kvon;
namespace mc = kvon::ModelCore;
using bridge_textbook_test::TextbookBridgeModel;

namespace {

std::shared_ptr<mc::BridgeSliceFeature> sliceFeature(const TextbookBridgeModel& m, ClassID bearings, int64_t number)
{
    mc::CacheManager::Instance()->removeFeatureFromCache(m.ctx, ClassFeatureID(bearings, number));
    return std::dynamic_pointer_cast<mc::BridgeSliceFeature>(
        mc::CacheManager::Instance()->getFeature(m.ctx, ClassFeatureID(bearings, number)));
}

// Slices at 30 % and 70 % of the deck, numbered above `inUse`.
std::vector<mc::BridgeSlice> sliceDeck(const TextbookBridgeModel& m, int64_t inUse)
{
    const auto deck = m.current()->deck();
    std::vector<mc::BridgeSlice> slices;
    const int kind = mc::BridgeSliceKind(mc::FeatureType_Deck, true, false);
    slices.push_back(mc::NewBridgeSlice(slices, kind, 30.0, {{"HasHaunches", 1.0}}, inUse));
    slices.push_back(mc::NewBridgeSlice(slices, kind, 70.0, {{"HasHaunches", 1.0}}, inUse));
    EXPECT_TRUE(mc::WriteBridgeSlices(*deck, slices) && deck->getFeatureUpdate()->commit());
    return slices;
}

std::vector<int64_t> bearingIds(const TextbookBridgeModel& m)
{
    std::vector<int64_t> ids;
    for (const auto& bearing : m.current()->bearings())
        ids.push_back(bearing->id().featureID);
    return ids;
}

} // namespace

TEST(BridgeSliceFeature, ADecksSlicesAreFeaturesNumberedAboveTheBearings)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const std::vector<ClassID> classes = m.db->GetClassIDs(ClassType_Bearing);
    ASSERT_FALSE(classes.empty());
    const ClassID bearings = classes.front();
    const std::vector<int64_t> ids = bearingIds(m);
    ASSERT_FALSE(ids.empty());
    const int64_t highest = *std::max_element(ids.begin(), ids.end());
    EXPECT_EQ(mc::NumbersInUseForBridgeSlices(m.ctx), highest);

    const std::vector<mc::BridgeSlice> slices = sliceDeck(m, mc::NumbersInUseForBridgeSlices(m.ctx));
    EXPECT_EQ(slices[0].number, highest + 1);
    EXPECT_EQ(slices[1].number, highest + 2);
    EXPECT_EQ(mc::NumbersInUseForBridgeSlices(m.ctx), highest + 2);

    const auto deck = m.current()->deck();
    for (const mc::BridgeSlice& slice : slices) {
        const auto feature = sliceFeature(m, bearings, slice.number);
        ASSERT_TRUE(feature) << slice.number;
        EXPECT_EQ(feature->featureType(), mc::FeatureType_SliceDefinition);
        EXPECT_EQ(feature->guid(), QString::fromStdString(slice.guid).toStdWString());
        EXPECT_EQ(feature->ownerId(), deck->id());
        ASSERT_TRUE(feature->ownerComponent());
        EXPECT_DOUBLE_EQ(feature->slice().offset, slice.offset);
    }
    // A bearing's own id is the bearing; a number nothing keeps is nothing.
    const auto bearing = mc::CacheManager::Instance()->getFeature(m.ctx, ClassFeatureID(bearings, ids.front()));
    ASSERT_TRUE(bearing);
    EXPECT_FALSE(std::dynamic_pointer_cast<mc::BridgeSliceFeature>(bearing));
    EXPECT_FALSE(sliceFeature(m, bearings, highest + 3));
    EXPECT_FALSE(sliceFeature(m, bearings, -1));

    // Laid out again, the deck is a new row and keeps its slices, which
    // still answer, now as slices of that row.
    ASSERT_TRUE(BridgeViewModels::layOutBridgeAgain(m.ctx, m.bridge->id()));
    const auto again = m.current()->deck();
    ASSERT_NE(again->id(), deck->id());
    for (const mc::BridgeSlice& kept : mc::ReadBridgeSlices(again->definition())) {
        const auto feature = sliceFeature(m, bearings, kept.number);
        ASSERT_TRUE(feature);
        EXPECT_EQ(feature->ownerId(), again->id());
        const std::vector<int64_t> now = bearingIds(m);
        EXPECT_EQ(std::count(now.begin(), now.end(), kept.number), 0);
    }
}

TEST(BridgeSliceFeature, ASliceWhoseNumberABearingTookIsNumberedAnew)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const ClassID bearings = m.db->GetClassIDs(ClassType_Bearing).front();
    // Slices numbered as if there were no bearings: 1 and 2, the bearings' own.
    const std::vector<mc::BridgeSlice> slices = sliceDeck(m, 0);
    ASSERT_EQ(slices[0].number, 1);

    ASSERT_TRUE(BridgeViewModels::layOutBridgeAgain(m.ctx, m.bridge->id()));
    const std::vector<int64_t> ids = bearingIds(m);
    const std::vector<mc::BridgeSlice> kept = mc::ReadBridgeSlices(m.current()->deck()->definition());
    ASSERT_EQ(kept.size(), 2u);
    for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i].guid, slices[i].guid);
        EXPECT_EQ(std::count(ids.begin(), ids.end(), kept[i].number), 0) << kept[i].number;
        const auto feature = sliceFeature(m, bearings, kept[i].number);
        ASSERT_TRUE(feature);
        EXPECT_EQ(feature->slice().guid, slices[i].guid);
    }
    EXPECT_NE(kept[0].number, kept[1].number);
}

} // namespace bridgeslicefeaturetest
